// The relay logic editor window.
#include "editors/relay_logic_window.h"
#include "editors/editor_buttons_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <map>
#include <utility>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "editors/editor_notebook.h"
#include "editors/relay_logic_draw.h"
#include "editors/relay_logic_page.h"
#include "ui/help_system.h"

namespace rz {
namespace {

constexpr int kMsgKeepChanges = 155;
constexpr int kMsgTitle = 320;
constexpr int kPageTitles[] = {608, 211, 609, 610};
const char* const kPageFallbacks[] = {"Function", "Vibration Channels", "Speed and dual",
                                      "Card signals"};

QString Text(int number, const char* fallback) {
  return QString::fromStdString(MessageOr(kZducMessages, number, fallback));
}

using Key = std::pair<const CardConfig*, int>;
// The map keeps one window per record and relay. A QPointer turns null once its window is deleted,
// so the next Open makes a new one. Entries are never removed.
std::map<Key, QPointer<RelayLogicWindow>>& OpenWindows() {
  static std::map<Key, QPointer<RelayLogicWindow>> windows;
  return windows;
}

// The blocks are compared byte by byte, so a difference in any field counts as a change.
bool SameBlock(const Relay& a, const Relay& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

RelayLogicWindow* RelayLogicWindow::Open(CardConfig& config, int relay, QWidget* parent) {
  // An out-of-range relay opens no window and returns nullptr.
  if (relay < 0 || relay >= kRelays) return nullptr;
  QPointer<RelayLogicWindow>& slot = OpenWindows()[{&config, relay}];
  if (!slot) {
    slot = new RelayLogicWindow(config, relay, parent);
    // The level is applied only when a window is created; an open window that is raised again
    // keeps the level it had.
    slot->ApplyLevel(CurrentPrivilegeLevel());
  }
  slot->show();
  slot->raise();
  slot->activateWindow();
  return slot;
}

RelayLogicWindow::RelayLogicWindow(CardConfig& config, int relay, QWidget* parent)
    : QWidget(parent, Qt::Window), config_(config), relay_(relay), rules_(config.relay[relay]) {
  setObjectName("RelayLogicWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(MessageOr(kZducMessages, kMsgTitle, "Relay %d", relay + 1)));
  // The baseline is the block as the rules would store it unchanged, not the record itself, so
  // bits the rules drop on loading do not count as a change in Changed.
  rules_.Store(baseline_);

  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  notebook_ = new EditorNotebook(this);
  for (int page = 1; page <= 4; ++page) {
    auto made = std::make_unique<RelayLogicPage>(rules_, page);
    // Each change the user makes redraws the drawing from the rules' current state.
    made->on_change = [this] { Redraw(); };
    notebook_->AddPage(std::move(made), Text(kPageTitles[page - 1], kPageFallbacks[page - 1]));
  }
  body->addWidget(notebook_, 2);
  drawing_ = new RelayLogicDraw(this);
  body->addWidget(drawing_, 1);
  layout->addLayout(body);

  AddEditorButtons(this, layout, [this] { Confirm(); }, [this] { RequestClose(); },
                   "HELP_RELAY_LOGIC");
  Redraw();
}

void RelayLogicWindow::ApplyLevel(int level) { notebook_->ApplyLevel(level); }

void RelayLogicWindow::Redraw() {
  Relay shown;
  // The block is stored into a local Relay, so the drawing follows unconfirmed ticks while the
  // record stays as it was.
  rules_.Store(shown);
  drawing_->SetDrawing(DrawRelay(shown, relay_ + 1));
}

bool RelayLogicWindow::Changed() const {
  Relay shown;
  rules_.Store(shown);
  return !SameBlock(shown, baseline_);
}

void RelayLogicWindow::Confirm() {
  // A refused page (a majority out of range) keeps the editor open.
  if (!notebook_->StoreAll()) return;
  // The block before storing decides whether on_stored is called, so confirming with no difference
  // is heard as no change.
  const Relay before = config_.relay[relay_];
  rules_.Store(config_.relay[relay_]);
  Finish(!SameBlock(before, config_.relay[relay_]));
}

void RelayLogicWindow::RequestClose() {
  if (!Changed()) {
    Finish(false);
    return;
  }
  const Button answer =
      Prompt(MessageOr(kZducMessages, kMsgKeepChanges, "Keep the changes?"), std::nullopt,
             ButtonSet::kYesNoCancel, Button::kYes);
  // Yes confirms, which stays open if a page refuses. No closes without storing. Any other answer,
  // such as Cancel, leaves the window open.
  if (answer == Button::kYes) {
    Confirm();
  } else if (answer == Button::kNo) {
    Finish(false);
  }
}

void RelayLogicWindow::Finish(bool stored) {
  // on_stored is copied before the window closes and is called only after the close.
  const std::function<void()> heard = on_stored;
  finishing_ = true;
  // Inside closeEvent, close() is not called again; the acceptance is recorded instead, and
  // closeEvent applies it.
  if (in_close_event_) {
    close_accepted_ = true;
  } else {
    close();
  }
  if (stored && heard) heard();
}

void RelayLogicWindow::closeEvent(QCloseEvent* event) {
  // A close that Finish started is accepted without asking again.
  if (finishing_) {
    event->accept();
    return;
  }
  // A close from the window frame goes through RequestClose. The event is accepted only if that
  // call reached Finish; after Cancel or a refused page, close_accepted_ stays false and the
  // window stays open.
  in_close_event_ = true;
  close_accepted_ = false;
  RequestClose();
  in_close_event_ = false;
  event->setAccepted(close_accepted_);
}

}  // namespace rz
