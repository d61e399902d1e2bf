// The machine notebook: its pages bound to the machine rules.
#include "shell/machine_notebook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "database/names.h"
#include "shell/byte_limit_validator.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

inline constexpr int kMsgValuesChanged = 36;
inline constexpr int kMsgGeneralTab = 74;
inline constexpr int kMsgStorageTab = 1156;
inline constexpr int kMsgPointsTab = 1157;
inline constexpr int kMsgVibrationInput = 1161;
inline constexpr int kMsgSpeedInput = 1162;
inline constexpr int kMsgChannel = 1163;
inline constexpr int kMsgNoRack = 1164;
inline constexpr int kMsgPointText = 1165;      // tag, slot, input
inline constexpr int kMsgFollowedText = 1166;   // point text, machine

// The list item's entry: kind, slot and channel.
constexpr int kEntryRole = Qt::UserRole;

// Message `number` of CPUCMessages as a QString, or `fallback` when the message cannot be read.
QString Text(int number, const char* fallback) {
  return QString::fromStdString(MessageOr(kCpucMessages, number, fallback));
}

std::string InputText(const MachinePointEntry& entry) {
  // Vibration and speed points count their inputs from 1, channels of the
  // 16-channel board too.
  switch (entry.kind) {
    case kPointVibration: return MessageOr(kCpucMessages, kMsgVibrationInput, "Vibration input %d", entry.channel + 1);
    case kPointSpeed: return MessageOr(kCpucMessages, kMsgSpeedInput, "Speed input %d", entry.channel + 1);
    // Any kind other than vibration and speed is shown as a channel. For example, channel 0 shows
    // as "Channel 1".
    default: return MessageOr(kCpucMessages, kMsgChannel, "Channel %d", entry.channel + 1);
  }
}

}  // namespace

// Also returns nullptr when a control named in Bind is missing from the form. The notebook built
// here is then destroyed, and its destructor deletes the widget that was already added to the work
// area's layout.
std::unique_ptr<MachineNotebook> MachineNotebook::Open(QWidget* work_area, MachineRules rules,
                                                       Post post) {
  QWidget* widget = LoadForm("MachineWindow", work_area);
  if (!widget) return nullptr;
  if (work_area->layout()) work_area->layout()->addWidget(widget);
  std::unique_ptr<MachineNotebook> notebook(
      new MachineNotebook(widget, std::move(rules), std::move(post)));
  if (!notebook->Bind()) return nullptr;
  widget->show();
  return notebook;
}

MachineNotebook::MachineNotebook(QWidget* widget, MachineRules rules, Post post)
    : widget_(widget), rules_(std::move(rules)), post_(std::move(post)) {}

// The notebook owns its form. Through the QPointer, data() is null if Qt has already destroyed the
// widget, and deleting null does nothing.
MachineNotebook::~MachineNotebook() { delete widget_.data(); }

// Each of the nine controls is required, because the other methods use these pointers without
// checking them.
bool MachineNotebook::Bind() {
  QWidget* w = widget_;
  note_ = FindControl<QTabWidget>(w, "MachineNote");
  tag_ = FindControl<QLineEdit>(w, "TAG");
  desc_ = FindControl<QLineEdit>(w, "DESC");
  store_ = FindControl<QCheckBox>(w, "E_STORE");
  interval_ = FindControl<QSpinBox>(w, "E_INTERVAL");
  alarm_interval_ = FindControl<QSpinBox>(w, "E_ALARM_INTERVAL");
  average_ = FindControl<QSpinBox>(w, "E_AVERAGE");
  rack_ = FindControl<QComboBox>(w, "E_RACK");
  points_list_ = FindControl<QListWidget>(w, "E_POINTS");
  if (!note_ || !tag_ || !desc_ || !store_ || !interval_ || !alarm_interval_ || !average_ ||
      !rack_ || !points_list_)
    return false;
  note_->setTabText(0, Text(kMsgGeneralTab, "General"));
  note_->setTabText(1, Text(kMsgStorageTab, "Storage"));
  note_->setTabText(2, Text(kMsgPointsTab, "Points"));
  LimitStoredBytes(tag_, kMaxNameLength);
  LimitStoredBytes(desc_, kMaxNameLength);
  // The ranges are set before any signal is connected, so a value clamped here does not reach the
  // rules. LoadStorage later writes the shown values into the rules on purpose.
  for (QSpinBox* box : {interval_, alarm_interval_, average_})
    box->setRange(kShortestPeriod, kLongestPeriod);

  // Each user edit goes straight into the rules' edited record. filling_ keeps the code's own
  // setText, setChecked and setValue calls from being taken as edits.
  QObject::connect(tag_, &QLineEdit::textChanged, w, [this](const QString& text) {
    if (!filling_) rules_.SetName(text.toStdString());
  });
  QObject::connect(desc_, &QLineEdit::textChanged, w, [this](const QString& text) {
    if (!filling_) rules_.SetDescription(text.toStdString());
  });
  QObject::connect(store_, &QCheckBox::toggled, w, [this](bool on) {
    if (!filling_) rules_.SetStorage(on);
  });
  QObject::connect(interval_, &QSpinBox::valueChanged, w, [this](int value) {
    if (!filling_) rules_.SetNormalInterval(value);
  });
  QObject::connect(alarm_interval_, &QSpinBox::valueChanged, w, [this](int value) {
    if (!filling_) rules_.SetAlarmInterval(value);
  });
  QObject::connect(average_, &QSpinBox::valueChanged, w, [this](int value) {
    if (!filling_) rules_.SetAveragingPeriod(value);
  });
  // activated is emitted only for a user's choice, so FillRacks' setCurrentIndex never calls
  // RackChosen.
  QObject::connect(rack_, &QComboBox::activated, w, [this](int index) { RackChosen(index); });
  QObject::connect(points_list_, &QListWidget::itemChanged, w,
                   [this](QListWidgetItem* item) { ClaimChanged(item); });
  QObject::connect(note_, &QTabWidget::currentChanged, w, [this](int index) { PageTurned(index); });

  // points_ is still empty here. The points page gets its content when page event 12010 arrives
  // through PageEvent.
  LoadGeneral();
  LoadStorage();
  FillRacks();
  // SetLevel comes last because it also builds the points list and reads editable_.
  SetLevel(CurrentPrivilegeLevel());
  return true;
}

void MachineNotebook::LoadGeneral() {
  filling_ = true;
  // Also runs after a successful Save, so the fields show the name and description the rules hold
  // then.
  tag_->setText(QString::fromStdString(GetText(rules_.Edited().record.name)));
  desc_->setText(QString::fromStdString(GetText(rules_.Edited().record.description)));
  filling_ = false;
}

void MachineNotebook::LoadStorage() {
  const MachineRecord& record = rules_.Edited().record;
  filling_ = true;
  // Any nonzero setting_a shows storage as on.
  store_->setChecked(record.setting_a != 0);
  // setValue clamps a file value outside kShortestPeriod to kLongestPeriod. A value above
  // kLongestPeriod therefore shows as kLongestPeriod, and the writes below put that into the
  // rules.
  interval_->setValue(record.setting_b);
  alarm_interval_->setValue(record.setting_c);
  average_->setValue(record.setting_d);
  filling_ = false;
  // A file may hold a period the box cannot show; the box's value is then
  // what the user sees and what is saved.
  rules_.SetNormalInterval(interval_->value());
  rules_.SetAlarmInterval(alarm_interval_->value());
  rules_.SetAveragingPeriod(average_->value());
}

void MachineNotebook::FillRacks() {
  filling_ = true;
  rack_->clear();
  // Entry 0 is the no-rack choice. Its data is an empty string, so choosing it hands an empty rack
  // name to ChooseRack.
  rack_->addItem(Text(kMsgNoRack, "(no rack)"), QString());
  for (const std::string& rack : rules_.Racks())
    rack_->addItem(QString::fromStdString(rack), QString::fromStdString(rack));
  // A rack deleted since keeps its name shown, so that its claims are seen.
  const QString current = QString::fromStdString(rules_.Rack());
  if (!current.isEmpty() && rack_->findData(current) < 0) rack_->addItem(current, current);
  // When findData finds nothing, it returns -1 and max selects entry 0, the no-rack entry.
  rack_->setCurrentIndex(std::max(0, rack_->findData(current)));
  filling_ = false;
}

void MachineNotebook::FillPoints() {
  filling_ = true;
  points_list_->clear();
  // One line per point of the chosen rack. The fallback for tag T1, slot 3, speed channel 0 reads
  // "T1 - slot 3, Speed input 1".
  for (const RackPoint& point : rules_.PointsOfRack(points_)) {
    std::string text = MessageOr(kCpucMessages, kMsgPointText, "%s - slot %d, %s", point.tag,
                                 point.entry.slot, InputText(point.entry));
    // A point that another machine follows is listed but never made checkable, so this machine
    // cannot claim it from the list.
    const bool other = !point.other_machine.empty();
    if (other) text = MessageOr(kCpucMessages, kMsgFollowedText, "%s (followed by %s)", text, point.other_machine);
    auto* item = new QListWidgetItem(QString::fromStdString(text), points_list_);
    // The entry is kept on the item as the list kind, slot, channel, so that ClaimChanged can
    // rebuild it from the clicked item.
    item->setData(kEntryRole, QList<QVariant>{point.entry.kind, point.entry.slot, point.entry.channel});
    // Below the edit level no item is checkable, but the check state still shows which points are
    // claimed.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (editable_ && !other) flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    // setCheckState emits itemChanged. ClaimChanged returns at once because filling_ is set.
    item->setCheckState(point.claimed ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

void MachineNotebook::RackChosen(int index) {
  if (filling_) return;
  // The item data is the rack's name, empty for the no-rack entry. The points list is then rebuilt
  // for the chosen rack.
  rules_.ChooseRack(rack_->itemData(index).toString().toStdString());
  FillPoints();
}

void MachineNotebook::ClaimChanged(QListWidgetItem* item) {
  if (filling_) return;
  const QList<QVariant> data = item->data(kEntryRole).toList();
  // Items without the three-value entry are ignored.
  if (data.size() != 3) return;
  const MachinePointEntry entry{data[0].toInt(), data[1].toInt(), data[2].toInt()};
  // The rules get the monitored points along with the claim. Whatever the user clicked, the item
  // is then set to Claims(entry).
  rules_.SetClaim(entry, item->checkState() == Qt::Checked, points_);
  // A refused claim shows the state the rules hold.
  filling_ = true;
  // filling_ stops this setCheckState from calling ClaimChanged again through itemChanged.
  item->setCheckState(rules_.Claims(entry) ? Qt::Checked : Qt::Unchecked);
  filling_ = false;
}

// Turning to page 1 or 2 posts an event instead of loading directly. The main window answers
// through PageEvent, and for page 2 it passes the monitored points it holds. Page 0 posts nothing,
// and nothing is posted without a Post function.
void MachineNotebook::PageTurned(int index) {
  if (!post_) return;
  if (index == 1) post_(kCmdMachinePage1);
  if (index == 2) post_(kCmdMachinePage2);
}

void MachineNotebook::PageEvent(int command, const std::vector<MonitoredPoint>& points) {
  if (command == kCmdMachinePage1) LoadStorage();
  if (command == kCmdMachinePage2) {
    // The copy is kept for later rebuilds of the list, after a rack choice or a level change.
    points_ = points;
    // The racks are listed again before the points, as FillPoints reads the rack the rules hold.
    FillRacks();
    FillPoints();
  }
}

void MachineNotebook::SetLevel(int level) {
  // Level 1 is read-only and level 2 is editable, since kNotebookEditLevel is 2.
  editable_ = level >= kNotebookEditLevel;
  tag_->setReadOnly(!editable_);
  desc_->setReadOnly(!editable_);
  store_->setEnabled(editable_);
  for (QSpinBox* box : {interval_, alarm_interval_, average_}) box->setReadOnly(!editable_);
  rack_->setEnabled(editable_);
  // The list is rebuilt because whether its items can be checked depends on editable_.
  FillPoints();
}

// Name and Description come from Stored(), so the tree shows the last saved values, never unsaved
// edits.
std::string MachineNotebook::Name() const { return GetText(rules_.Stored().record.name); }

std::string MachineNotebook::Description() const {
  return GetText(rules_.Stored().record.description);
}

bool MachineNotebook::Validate() {
  // The check uses trimmed text, so a name of spaces only counts as empty and shows kMsgEmptyName.
  // Otherwise the rules decide.
  if (tag_->text().trimmed().isEmpty()) {
    ShowMessage(kCpucMessages, kMsgEmptyName);
    return false;
  }
  return rules_.Validate();
}

bool MachineNotebook::Save() {
  if (!Validate()) return false;
  // After a failed save of the rules, the fields keep what the user typed.
  if (!rules_.Save()) return false;
  LoadGeneral();
  return true;
}

bool MachineNotebook::SaveOnLeave() {
  if (!Changed()) return true;
  // The fallback is empty, so without message 36 the prompt has no question text.
  const std::string question = MessageOr(kCpucMessages, kMsgValuesChanged, "");
  // Any answer other than yes leaves without saving and returns true.
  if (Prompt(question, std::nullopt, ButtonSet::kYesNo, Button::kYes) != Button::kYes) return true;
  return Save();
}

}  // namespace rz
