// The status latch window.
#include "editors/status_latch_window.h"

#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "editors/help_key.h"
#include "ui/form_loader.h"

namespace rz {
namespace {
// Privilege levels 0 and 1 get the read-only window.
constexpr int kReadOnlyBelow = 2;
constexpr const char* kPages[] = {"StatusLatch1", "StatusLatch2", "StatusLatch3"};
}  // namespace

// Masking with 15 keeps any index inside the table: 17 shows as index 1, and -1 as index 15.
QColor PaletteColour(int index) {
  static const QColor kPalette[16] = {
      {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
      {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
      {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
      {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255}};
  return kPalette[index & 15];
}

// Returns nullptr only when the outer form fails to load. The window deletes itself on close
// (WA_DeleteOnClose), so the caller keeps no ownership. The level is applied before the window is
// shown.
StatusLatchWindow* StatusLatchWindow::Open(const LatchWords& words, QWidget* parent) {
  QWidget* form = LoadForm("StatusLatchWindow");
  if (!form) return nullptr;
  auto* window = new StatusLatchWindow(form, words, parent);
  window->ApplyLevel(CurrentPrivilegeLevel());
  window->show();
  return window;
}

// The three pages become tabs of E_NOTE before Fill runs, because Fill finds labels by searching
// the whole form tree, pages included. A page that fails to load is left out, and its indicators
// are then skipped by Fill.
StatusLatchWindow::StatusLatchWindow(QWidget* form, const LatchWords& words, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form) {
  setObjectName("StatusLatchWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(form->windowTitle());
  form_->setObjectName("StatusLatchForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form_);
  if (auto* note = form_->findChild<QTabWidget*>("E_NOTE")) {
    for (const char* name : kPages) {
      if (QWidget* page = LoadForm(name)) note->addTab(page, page->windowTitle());
    }
  }
  Fill(words);
  AddHelpKey(this, "HELP_STATUS_LATCH");
}

void StatusLatchWindow::Fill(const LatchWords& words) {
  const LatchView view = FillLatches(words);
  const auto& indicators = LatchIndicators();
  for (size_t i = 0; i < indicators.size(); ++i) {
    // i indexes both lists alike, since view.colours follows LatchIndicators() order. An indicator
    // whose label is not found keeps no colour, and the loop moves on.
    auto* label = form_->findChild<QLabel*>(QString::fromStdString(indicators[i].Id()));
    if (!label) continue;
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                             .arg(PaletteColour(view.colours[i]).name()));
    // Keeps the palette index on the label, so it can be read back without parsing the style
    // sheet.
    label->setProperty("rzColour", view.colours[i]);
  }
  // The counters are shown once every page is filled.
  if (auto* counts = form_->findChild<QListWidget*>("E_COUNTS")) {
    // Cleared first, so that filling again replaces the five rows instead of appending more.
    counts->clear();
    for (int c = 0; c < kLatchCounters; ++c) {
      auto* item = new QListWidgetItem(QString::fromStdString(FormatMessage("%d", view.counts[c])));
      item->setForeground(PaletteColour(view.count_colours[c]));
      item->setBackground(Qt::black);  // white and yellow need a dark ground
      item->setData(Qt::UserRole, view.count_colours[c]);
      counts->addItem(item);
    }
  }
}

void StatusLatchWindow::ApplyLevel(int level) {
  // Nothing here is editable; below the threshold the notebook and the list
  // still turn and scroll but accept no selection.
  const bool read_only = level < kReadOnlyBelow;
  if (auto* counts = form_->findChild<QListWidget*>("E_COUNTS"))
    counts->setSelectionMode(read_only ? QAbstractItemView::NoSelection
                                       : QAbstractItemView::SingleSelection);
  // Records the read-only state on the window as a property; nothing else here is editable.
  setProperty("rzReadOnly", read_only);
}

}  // namespace rz
