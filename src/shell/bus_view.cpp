// The bus view pages bound to the rack being edited.
#include "shell/bus_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "base/messages.h"
#include "database/bus_assignment.h"
#include "database/jumper_list.h"
#include "shell/bus_view_rules.h"
#include "shell/rack_window_rules.h"
#include "shell/status_window.h"
#include "ui/find_control.h"

namespace rz {
namespace {

// Top of the channel spin box while a discrete signal is chosen.
inline constexpr int kMaxDiscreteSignal = 99;

// Tab titles of the pages after the general page, in their order.
struct PageTitle {
  const char* page;
  int message;
  const char* fallback;
};
// A page the form lacks keeps its own tab text. A message that is missing falls back to the
// English text.
constexpr PageTitle kPageTitles[] = {
    {"BusViewTree", 1193, "Bus"},
    {"BusInfoTree", 1194, "Cards"},
    {"InfoViewNoteCfg", 1184, "Assignment"},
    {"InfoViewNoteJUC", 1195, "JUC jumpers"},
    {"InfoViewNoteHBQ", 1196, "HBQ jumpers"},
};

// Builds two levels only: the top nodes and their direct children. Any deeper children are not
// shown. The items are owned by the tree, and clear() deletes them.
void FillTree(QTreeWidget* tree, const std::vector<BusNode>& nodes) {
  tree->clear();
  for (const BusNode& node : nodes) {
    auto* item = new QTreeWidgetItem(tree, {QString::fromStdString(node.text)});
    for (const BusNode& child : node.children)
      new QTreeWidgetItem(item, {QString::fromStdString(child.text)});
  }
  tree->expandAll();
}

void FillList(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) list->addItem(QString::fromStdString(line));
}

}  // namespace

// Returns null when any required control is missing. No view then exists, so no connection can
// call into a destroyed object.
std::unique_ptr<BusView> BusView::Bind(QWidget* form, RackEdit& edit) {
  std::unique_ptr<BusView> view(new BusView(form, edit));
  if (!view->Find()) return nullptr;
  return view;
}

BusView::BusView(QWidget* form, RackEdit& edit) : form_(form), edit_(edit) {}

bool BusView::Find() {
  bus_tree_ = FindControl<QTreeWidget>(form_, "BUS_TREE");
  card_tree_ = FindControl<QTreeWidget>(form_, "CARD_TREE");
  raw_ = FindControl<QRadioButton>(form_, "E_RAW_SIGNAL_ATTRIB");
  discrete_ = FindControl<QRadioButton>(form_, "E_DISCRETE_ATTRIB");
  slot_ = FindControl<QComboBox>(form_, "E_BUS_SLOT");
  channel_ = FindControl<QSpinBox>(form_, "E_BUS_CHANNEL");
  line_ = FindControl<QSpinBox>(form_, "E_BUS_LINE");
  polarity_ = FindControl<QCheckBox>(form_, "E_POLARITY");
  assignment_ = FindControl<QLabel>(form_, "E_ASSIGNMENT");
  apply_ = FindControl<QPushButton>(form_, "B_APPLY");
  remove_ = FindControl<QPushButton>(form_, "B_REMOVE");
  juc_slot_ = FindControl<QComboBox>(form_, "E_JUC_SLOT");
  juc_list_ = FindControl<QListWidget>(form_, "JUC_LIST");
  hbq_entry_ = FindControl<QComboBox>(form_, "E_HBQ_ENTRY");
  hbq_list_ = FindControl<QListWidget>(form_, "HBQ_LIST");
  auto* note = FindControl<QTabWidget>(form_, "RackNotebook");
  // Every required control is checked before any combo is filled or any signal is connected.
  if (!bus_tree_ || !card_tree_ || !raw_ || !discrete_ || !slot_ || !channel_ || !line_ ||
      !polarity_ || !assignment_ || !apply_ || !remove_ || !juc_slot_ || !juc_list_ ||
      !hbq_entry_ || !hbq_list_ || !note)
    return false;
  for (const PageTitle& title : kPageTitles) {
    if (auto* page = FindControl<QWidget>(form_, title.page))
      note->setTabText(note->indexOf(page),
                       QString::fromStdString(MessageOr(kCpucMessages, title.message, title.fallback)));
  }
  for (int slot : edit_.CardSlots()) {
    // The item data of both slot combos is the slot number. The HBQ combo's data is the entry
    // index, while its text shows that entry's slot.
    slot_->addItem(QString::number(slot), slot);
    juc_slot_->addItem(QString::number(slot), slot);
  }
  for (int entry = 0; entry < kRelaySlotEntries; ++entry)
    hbq_entry_->addItem(QString::number(RelayEntrySlot(entry)), entry);
  QObject::connect(raw_, &QRadioButton::toggled, form_, [this] { ChoiceChanged(); });
  QObject::connect(slot_, &QComboBox::currentIndexChanged, form_, [this] { ChoiceChanged(); });
  QObject::connect(channel_, &QSpinBox::valueChanged, form_, [this] { ChoiceChanged(); });
  QObject::connect(juc_slot_, &QComboBox::currentIndexChanged, form_, [this] { Refresh(); });
  QObject::connect(hbq_entry_, &QComboBox::currentIndexChanged, form_, [this] { Refresh(); });
  // The jumper buttons are optional; a page without one gets no connection.
  for (const bool juc : {true, false}) {
    auto* page = FindControl<QWidget>(form_, juc ? "InfoViewNoteJUC" : "InfoViewNoteHBQ");
    if (auto* button = FindControl<QPushButton>(page, "B_JUMPER_INFO"))
      QObject::connect(button, &QPushButton::clicked, form_, [this, juc] { ShowJumperList(juc); });
  }
  QObject::connect(apply_, &QPushButton::clicked, form_, [this] { Apply(); });
  QObject::connect(remove_, &QPushButton::clicked, form_, [this] { Remove(); });
  return true;
}

// Returns 0 when nothing is chosen. Apply, Remove and ChoiceChanged treat 0 as "no slot".
int BusView::ChosenSlot() const { return slot_->currentIndex() < 0 ? 0 : slot_->currentData().toInt(); }

void BusView::ChoiceChanged() {
  // A raw signal is a channel on a line pair; a discrete signal goes on any
  // one line.
  const bool raw = raw_->isChecked();
  // For a raw signal, the line spin box selects a line pair from 0 to kBusPairs − 1. For a
  // discrete signal, it selects a single line from 0 to kBusLines − 1, and the polarity box
  // applies.
  channel_->setMaximum(raw ? kRawChannelsPerSlot : kMaxDiscreteSignal);
  line_->setMaximum(raw ? kBusPairs - 1 : kBusLines - 1);
  polarity_->setVisible(!raw);
  const int slot = ChosenSlot();
  const RackSettings2& settings = edit_.Settings2();
  std::string text;
  if (slot != 0)
    text = raw ? RawAssignmentText(settings, slot, channel_->value())
               : DiscreteAssignmentText(settings, slot, channel_->value());
  assignment_->setText(QString::fromStdString(text));
}

// Rebuilds every page from the current settings. It ends with ChoiceChanged so that the assignment
// text reflects any change just applied or removed.
void BusView::Refresh() {
  const RackSettings2& settings = edit_.Settings2();
  FillTree(bus_tree_, BusTree(settings));
  FillTree(card_tree_, CardTree(settings, edit_.CardSlots()));
  if (juc_slot_->currentIndex() >= 0)
    FillList(juc_list_, JucJumperList(settings, juc_slot_->currentData().toInt()));
  else
    juc_list_->clear();
  if (hbq_entry_->currentIndex() >= 0)
    FillList(hbq_list_, HbqJumperList(settings, hbq_entry_->currentData().toInt()));
  ChoiceChanged();
}

void BusView::SetEditable(bool editable) {
  apply_->setEnabled(editable);
  remove_->setEnabled(editable);
}

// Edits through EditSettings2, then refreshes so every page shows the result.
void BusView::Apply() {
  const int slot = ChosenSlot();
  if (slot == 0) return;
  RackSettings2& settings = edit_.EditSettings2();
  if (raw_->isChecked()) {
    AssignRawSignal(settings, slot, channel_->value(), line_->value());
  } else {
    const int line = line_->value();
    // Bitmask of the marked relay-card slots, with bit n for entry n. For example, if entries 0
    // and 2 are marked, entries = 0b101 = 5.
    uint32_t entries = 0;
    for (int entry = 0; entry < kRelaySlotEntries; ++entry)
      if (settings.relay_slot[entry]) entries |= 1u << entry;
    // The rule shows message 124 when no relay-card slot is marked.
    if (AssignDiscrete(settings, line, slot, channel_->value(), entries) == AssignResult::kDone) {
      // When the line drives a relay, the polarity is set on every entry that the line's
      // relay_entries mask selects.
      if (const int relay = RelayOfLine(line); relay != 0) {
        for (int entry = 0; entry < kRelaySlotEntries; ++entry)
          if (settings.lines[line].relay_entries & (1u << entry))
            SetPolarity(settings, entry, relay, polarity_->isChecked());
      }
    }
  }
  Refresh();
}

void BusView::Remove() {
  const int slot = ChosenSlot();
  if (slot == 0) return;
  RackSettings2& settings = edit_.EditSettings2();
  if (raw_->isChecked()) {
    RemoveRawSignal(settings, slot, channel_->value());
  } else if (const int line = DiscreteLineOf(settings, slot, channel_->value()); line >= 0) {
    RemoveDiscrete(settings, line);
  }
  Refresh();
}

}  // namespace rz

namespace rz {

// Returns the status window, or null when no slot or entry is chosen. For an HBQ list, the slot in
// the title is the entry's slot, for example "HBQ jumpers, Card slot 7".
QWidget* BusView::ShowJumperList(bool juc) {
  QComboBox* choice = juc ? juc_slot_ : hbq_entry_;
  if (choice->currentIndex() < 0) return nullptr;
  const int chosen = choice->currentData().toInt();
  const RackSettings2& settings = edit_.Settings2();
  const int slot = juc ? chosen : RelayEntrySlot(chosen);
  const std::string title =
      MessageOr(kCpucMessages, juc ? 1195 : 1196, juc ? "JUC jumpers" : "HBQ jumpers") + ", " +
      MessageOr(kCpucMessages, kMsgCardSlotLabel, "Card slot") + " " + std::to_string(slot);
  return ShowStatusWindow(form_, title, juc ? JucJumperList(settings, chosen)
                                            : HbqJumperList(settings, chosen));
}

}  // namespace rz
