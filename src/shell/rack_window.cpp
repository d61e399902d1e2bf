// The rack window and its commands.
#include "shell/rack_window.h"

#include "rackmon/network_route.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QTabWidget>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "base/privilege_level.h"
#include "comms/serial_route.h"
#include "database/hosts_file.h"
#include "database/names.h"
#include "database/rack_settings.h"
#include "database/rack_settings_checks.h"
#include "shell/bus_view.h"
#include "shell/byte_limit_validator.h"
#include "ui/find_control.h"
#include "ui/form_loader.h"

namespace rz {
namespace {

// Message numbers of CPUCMessages: 36 is the question SaveOnLeave asks, 74 the caption put on the
// notebook's first tab.
inline constexpr int kMsgValuesChanged = 36;
inline constexpr int kMsgGeneralTab = 74;
// Colour 12 of the toolkit's 16-colour palette: the relay-card entries of
// slots that hold a protection card.
const QColor kCardSlotColour(0xFF, 0x55, 0x55);

}  // namespace

// The form is loaded and bound before it joins the work area's layout. On any failure the window
// is destroyed, which also deletes the loaded widget. Fill runs before SetLevel because SetLevel
// reads the CPU box to decide whether the host combo is enabled.
std::unique_ptr<RackWindow> RackWindow::Open(QWidget* work_area, const std::string& area,
                                             const std::string& database,
                                             const std::string& rack) {
  QWidget* widget = LoadForm("RackWindow", work_area);
  if (!widget) return nullptr;
  std::unique_ptr<RackWindow> window(new RackWindow(widget));
  if (!window->edit_.Open(area, database, rack) || !window->Bind()) return nullptr;
  if (work_area->layout()) work_area->layout()->addWidget(widget);
  window->Fill();
  window->SetLevel(CurrentPrivilegeLevel());
  widget->show();
  return window;
}

RackWindow::RackWindow(QWidget* widget) : widget_(widget) {}

// The bus view goes first because it was bound to controls of this widget. The QPointer yields
// null if the widget is already gone, and deleting null does nothing.
RackWindow::~RackWindow() {
  bus_view_.reset();
  delete widget_.data();
}

// Every control except the notebook must exist, or Open fails. The relay boxes are numbered from
// 1, so entry 0 is "E_HBQ_SLOT_1".
bool RackWindow::Bind() {
  QWidget* widget = widget_;
  tag_ = FindControl<QLineEdit>(widget, "TAG");
  desc_ = FindControl<QLineEdit>(widget, "DESC");
  location_ = FindControl<QLineEdit>(widget, "LOCATION");
  cpu_ = FindControl<QCheckBox>(widget, "E_CPU_PRESENT");
  host_ = FindControl<QComboBox>(widget, "E_HOSTNAME");
  if (!tag_ || !desc_ || !location_ || !cpu_ || !host_) return false;
  for (int entry = 0; entry < kRelaySlotEntries; ++entry) {
    relay_slots_[entry] =
        FindControl<QCheckBox>(widget, ("E_HBQ_SLOT_" + std::to_string(entry + 1)).c_str());
    if (!relay_slots_[entry]) return false;
  }
  if (auto* note = FindControl<QTabWidget>(widget, "RackNotebook"))
    note->setTabText(0, QString::fromStdString(MessageOr(kCpucMessages, kMsgGeneralTab, "General")));
  LimitStoredBytes(tag_, kMaxNameLength);
  LimitStoredBytes(desc_, kMaxNameLength);
  LimitStoredBytes(location_, kMaxNameLength);
  // The host name is held to one byte less than kHostNameSize.
  LimitStoredBytes(host_->lineEdit(), kHostNameSize - 1);
  QObject::connect(cpu_, &QCheckBox::toggled, widget, [this] { CpuToggled(); });
  // These connect to clicked rather than toggled. Qt emits clicked only for user clicks, so the
  // setChecked calls in Fill and RelaySlotToggled do not run the rules again.
  for (int entry = 0; entry < kRelaySlotEntries; ++entry)
    QObject::connect(relay_slots_[entry], &QCheckBox::clicked, widget,
                     [this, entry] { RelaySlotToggled(entry); });
  bus_view_ = BusView::Bind(widget, edit_);
  return bus_view_ != nullptr;
}

void RackWindow::Fill() {
  const RackPage page = edit_.Page();
  tag_->setText(QString::fromStdString(page.tag));
  desc_->setText(QString::fromStdString(page.description));
  location_->setText(QString::fromStdString(page.location));
  host_->clear();
  for (const std::string& name : ReadHostNames()) host_->addItem(QString::fromStdString(name));
  host_->setEditText(QString::fromStdString(page.host_name));
  {
    // Blocked so that CpuToggled does not run while filling. SetLevel sets the host combo's state
    // afterwards.
    const QSignalBlocker block(cpu_);
    cpu_->setChecked(page.cpu_present);
  }
  for (int entry = 0; entry < kRelaySlotEntries; ++entry) {
    relay_slots_[entry]->setChecked(page.relay_slots[entry]);
    // RelayEntrySlot maps the entry to its rack slot. Only entries whose slot holds a protection
    // card are recoloured.
    if (HoldsProtectionCard(edit_.Working(), RelayEntrySlot(entry))) {
      QPalette palette = relay_slots_[entry]->palette();
      palette.setColor(QPalette::WindowText, kCardSlotColour);
      palette.setColor(QPalette::ButtonText, kCardSlotColour);
      relay_slots_[entry]->setPalette(palette);
    }
  }
  // Without a rack CPU the cards are reached through the serial port; the
  // connection to a rack CPU is made by the network layer.
  if (!page.cpu_present)
    SetStatusLine(MessageOr(kCpucMessages, kMsgRackNoCpu, "No rack CPU."));
  bus_view_->Refresh();
}

std::string RackWindow::Description() const {
  // The description as the file has it: the saved record's.
  return edit_.SavedDescription();
}

void RackWindow::SetLevel(int level) {
  level_ = level;
  // The host combo also needs the CPU box checked, the same rule as in CpuToggled.
  const bool editable = level >= kMaster;
  tag_->setReadOnly(!editable);
  desc_->setReadOnly(!editable);
  location_->setReadOnly(!editable);
  cpu_->setEnabled(editable);
  host_->setEnabled(editable && cpu_->isChecked());
  for (QCheckBox* box : relay_slots_) box->setEnabled(editable);
  bus_view_->SetEditable(editable);
}

void RackWindow::CpuToggled() { host_->setEnabled(level_ >= kMaster && cpu_->isChecked()); }

void RackWindow::RelaySlotToggled(int entry) {
  // The rules may refuse the change (a slot with a card, a slot still fed
  // by a discrete line); the box then shows what the settings hold.
  edit_.SetRelaySlot(entry, relay_slots_[entry]->isChecked());
  // The box is read back from the settings. For example, a click that checks a refused slot leaves
  // it unchecked.
  relay_slots_[entry]->setChecked(edit_.Settings2().relay_slot[entry] != 0);
  bus_view_->Refresh();
}

void RackWindow::ReadPage() {
  // Starts from the working page, so the relay flags already match and Apply passes none of them
  // through the rules again.
  RackPage page = edit_.Page();
  page.tag = tag_->text().toStdString();
  page.description = desc_->text().toStdString();
  page.location = location_->text().toStdString();
  page.cpu_present = cpu_->isChecked();
  page.host_name = host_->currentText().toStdString();
  // The relay-card flags are applied as they are clicked.
  edit_.Apply(page);
}

bool RackWindow::Changed() {
  // The widgets are read first, so typing that has not been applied still counts as a change.
  ReadPage();
  return edit_.Changed();
}

bool RackWindow::Validate() {
  if (tag_->text().trimmed().isEmpty()) {
    ShowMessage(kCpucMessages, kMsgEmptyName);
    return false;
  }
  return true;
}

bool RackWindow::Save() {
  // The tag is checked for emptiness before it is read into the record.
  if (!Validate()) return false;
  ReadPage();
  if (!edit_.Save()) return false;
  // The field shows the tag as saved in the record's name field.
  tag_->setText(QString::fromStdString(edit_.Name()));
  return true;
}

bool RackWindow::SaveOnLeave() {
  if (!Changed()) return true;
  const std::string question = MessageOr(kCpucMessages, kMsgValuesChanged, "");
  // Yes is the default button. Any other answer leaves without saving.
  if (Prompt(question, std::nullopt, ButtonSet::kYesNo, Button::kYes) != Button::kYes) return true;
  return Save();
}

SerialRoute& RackWindow::Route(int port) {
  // One route per port, kept while the choice holds: with port 0 it is the
  // simulated rack's memory.
  if (!route_ || route_->Port() != port) route_ = std::make_unique<SerialRoute>(port);
  // A new route replaces the kept one only when the port choice changes.
  return *route_;
}

bool RackWindow::ThroughRackCpu() const {
  const RackGeneral general = ReadRackGeneral(edit_.Working());
  // Both a CPU and a non-empty host name are needed before routes go over the network.
  return general.cpu_present && !general.host_name.empty();
}

RackEdit::SlotRoute RackWindow::Routes(int port) {
  if (!ThroughRackCpu()) return RackEdit::OneRoute(Route(port));
  const std::string host = ReadRackGeneral(edit_.Working()).host_name;
  // Each call builds a new route for the slot and replaces the previous one. The host is captured
  // by value, as read when the send or receive started.
  return [this, host](int slot) -> CardRoute& {
    network_route_ = std::make_unique<NetworkRoute>(host, slot);
    return *network_route_;
  };
}

// A real card is meant unless the send uses serial port 0, the simulation.
void RackWindow::SendAll(int port) { edit_.SendAll(Routes(port), ThroughRackCpu() || port != 0); }

void RackWindow::ReceiveAll(int port) {
  edit_.ReceiveAll(Routes(port), ThroughRackCpu() || port != 0);
  // Received cards may change what the bus view shows.
  bus_view_->Refresh();
}

void RackWindow::Export() {
  FileChoice choice;
  choice.mode = FileChoice::Mode::kSave;
  choice.name = edit_.ExportName();
  choice.patterns = {"*.csv"};
  const auto chosen = Ui().ChooseFile(choice);
  // A cancelled choice ends here. ExportCsv shows its own message if writing fails.
  if (!chosen) return;
  edit_.ExportCsv(*chosen);
}

}  // namespace rz
