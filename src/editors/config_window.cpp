// The input channel editor window.
#include "editors/config_window.h"
#include "editors/editor_buttons_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "base/message_table.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "editors/editor_notebook.h"
#include "editors/input_page.h"
#include "editors/smax_pairing.h"
#include "ui/help_system.h"

namespace rz {
namespace {

// Number of the question asked by RequestClose when the record or a page has changed.
constexpr int kMsgKeepChanges = 155;
constexpr int kMsgVibrationTitle = 211;
constexpr int kMsgSpeedTitle = 181;

// Turns a message table text into a QString; `fallback` is handed to MessageOr for use when the
// table has no text for `number`.
QString Text(int number, const char* fallback) {
  return QString::fromStdString(MessageOr(kZducMessages, number, fallback));
}

using Key = std::pair<const CardConfig*, ConfigMode>;
// At most one editor per record address and mode. A window closed with WA_DeleteOnClose leaves its
// QPointer null, so the entry stays and is filled again by the next Open.
std::map<Key, QPointer<ConfigWindow>>& OpenWindows() {
  static std::map<Key, QPointer<ConfigWindow>> windows;
  return windows;
}

// Empty library with static lifetime, so that a window opened without a library still has a
// reference that outlives it.
const SensorLibrary& NoLibrary() {
  static const SensorLibrary empty;
  return empty;
}

}  // namespace

ConfigWindow* ConfigWindow::Open(CardConfig& config, ConfigMode mode, int first_page,
                                 QWidget* parent, const SensorLibrary* sensors) {
  // operator[] inserts a null slot on the first Open for this record and mode.
  QPointer<ConfigWindow>& slot = OpenWindows()[{&config, mode}];
  if (!slot) {
    slot = new ConfigWindow(config, mode, sensors ? *sensors : NoLibrary(), parent);
    // Only a newly built window takes the current level here; an existing one keeps the level it
    // was last given through ApplyLevel.
    slot->ApplyLevel(CurrentPrivilegeLevel());
  }
  // A negative or too large page, e.g. -1, leaves the notebook where it is and only brings the
  // window forward.
  if (first_page >= 0 && first_page < slot->notebook_->PageCount()) {
    // Turning the notebook stores the page left, as the user's turn would.
    slot->notebook_->setCurrentIndex(first_page);
  }
  slot->show();
  slot->raise();
  slot->activateWindow();
  return slot;
}

ConfigWindow::ConfigWindow(CardConfig& config, ConfigMode mode, const SensorLibrary& sensors,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), config_(config), copy_(config), mode_(mode) {
  setObjectName("ConfigWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  const bool vibration = mode == ConfigMode::kVibration;
  setWindowTitle(vibration ? Text(kMsgVibrationTitle, "Vibration Channels")
                           : Text(kMsgSpeedTitle, "Speed Channels"));

  auto* layout = new QVBoxLayout(this);
  notebook_ = new EditorNotebook(this);
  layout->addWidget(notebook_);
  // One notebook page per input channel of the chosen kind, added in channel order so tab index
  // and channel index agree.
  const int count = vibration ? kVibChannels : kSpeedChannels;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<InputPage> page = vibration ? MakeVibInputPage(config_, i, sensors)
                                                : MakeSpeedInputPage(config_, i, sensors);
    // The notebook takes ownership of the page; pages_ keeps non-owning pointers for captions and
    // Changed.
    InputPage* added = page.get();
    const QString caption = QString::fromStdString(added->Caption());
    notebook_->AddPage(std::move(page), caption);
    pages_.push_back(added);
    added->on_change = [this, i] { UpdateCaption(i); };
  }

  AddEditorButtons(this, layout, [this] { Confirm(); }, [this] { RequestClose(); },
                   vibration ? "HELP_CFG_VIB" : "HELP_CFG_SPD");
  // Wide enough for every channel's tab with its tag, so none hides behind
  // the tab bar's scroll buttons.
  const int tabs_width = notebook_->tabBar()->sizeHint().width() + 2 * layout->contentsMargins().left();
  resize(std::max(sizeHint().width(), tabs_width), sizeHint().height());
}

void ConfigWindow::ApplyLevel(int level) { notebook_->ApplyLevel(level); }

void ConfigWindow::UpdateCaption(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  notebook_->setTabText(index, QString::fromStdString(pages_[index]->Caption()));
}

bool ConfigWindow::Changed() const {
  // Byte comparison with the snapshot catches pages already stored by turning the notebook; the
  // loop then catches edits not yet stored.
  if (std::memcmp(&config_, &copy_, sizeof config_) != 0) return true;
  for (const InputPage* page : pages_) {
    if (page->Edited()) return true;
  }
  return false;
}

void ConfigWindow::Confirm() {
  // The first page that refuses keeps the editor open, in front, with its message.
  if (!notebook_->StoreAll()) return;
  Finish(true);
}

void ConfigWindow::RequestClose() {
  // Without changes the window closes at once, still running the pair check.
  if (!Changed()) {
    Finish(true);
    return;
  }
  const Button answer =
      Prompt(MessageOr(kZducMessages, kMsgKeepChanges, "Keep the changes?"), std::nullopt,
             ButtonSet::kYesNoCancel, Button::kYes);
  // Yes goes through Confirm, which may be refused and keep the window open; Cancel does nothing,
  // so inside closeEvent the close stays refused.
  if (answer == Button::kYes) {
    Confirm();
  } else if (answer == Button::kNo) {
    // Pages left earlier have stored already: the record goes back whole.
    std::memcpy(&config_, &copy_, sizeof config_);
    // No pair check after a No answer, as the record is back to its snapshot.
    Finish(false);
  }
}

void ConfigWindow::Finish(bool check_pairs) {
  // The pair check runs before the comparison, so changes it makes to the record count as changed.
  if (check_pairs && mode_ == ConfigMode::kVibration) CheckSmaxPairsOnClose(config_);
  const bool changed = std::memcmp(&config_, &copy_, sizeof config_) != 0;
  // The window deletes itself once closed; the callback is taken first.
  const std::function<void()> stored = on_stored;
  // Makes the closeEvent raised by close() accept directly instead of asking again.
  finishing_ = true;
  if (in_close_event_) {
    close_accepted_ = true;  // a nested close() would be ignored
  } else {
    close();
  }
  // The callback runs after the close, only when the record differs from the snapshot.
  if (changed && stored) stored();
}

void ConfigWindow::closeEvent(QCloseEvent* event) {
  if (finishing_) {
    event->accept();
    return;
  }
  // These flags let Finish answer through close_accepted_; when RequestClose does not finish, e.g.
  // on Cancel, the event is ignored and the window stays.
  in_close_event_ = true;
  close_accepted_ = false;
  RequestClose();
  in_close_event_ = false;
  event->setAccepted(close_accepted_);
}

}  // namespace rz
