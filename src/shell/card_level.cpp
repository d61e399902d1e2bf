// The card level: the open card in the work area and its commands.
#include "shell/card_level.h"

#include "rackmon/connection_table.h"
#include "rackmon/network_route.h"
#include "shell/command_codes.h"

#include <QApplication>

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "comms/card_operations.h"
#include "comms/download.h"
#include "comms/serial_route.h"
#include "database/database_paths.h"
#include "database/database_tree.h"
#include "database/point_names.h"
#include "shell/card_level_rules.h"
#include "shell/card_main_window.h"
#include "shell/card_status_window.h"
#include "shell/command_codes.h"
#include "shell/privilege_record.h"
#include "shell/summary_window.h"
#include "shell/system_identification_window.h"
#include "shell/viewer_launch.h"
#include "ui/command_queue.h"

namespace rz {
namespace {

// Messages of CPUCMessages.
constexpr int kMsgLevelTooLow = 140;
constexpr int kMsgSending = 158;       // slot
constexpr int kMsgReading = 159;       // slot
constexpr int kMsgReadFailed = 160;
constexpr int kMsgExportCardTitle = 55;
constexpr int kMsgImportCardTitle = 83;
// Messages of ZDUCMessages.
constexpr int kMsgInvalidItem = 132;
constexpr int kMsgInvalidItemTitle = 193;
constexpr int kMsgCommunicationFailed = 197;
constexpr int kMsgSent = 453;
constexpr int kMsgRead = 454;
constexpr int kMsgSendFailed = 513;
constexpr int kMsgStatusTitle = 146;
constexpr int kMsgIdentificationTitle = 145;

// The card's page of the notebook: it stays while the card is open.
constexpr int kCardPage = 0;

}  // namespace

CardLevel::CardLevel(PrivilegeRecord& record, std::string language,
                     std::function<void()> menus_changed)
    : record_(record), language_(std::move(language)), menus_changed_(std::move(menus_changed)) {}

CardLevel::~CardLevel() { ClearWorkArea(); }

bool CardLevel::Handles(int command) { return CardLevelHandles(command); }

bool CardLevel::Open(const std::string& area, const TreeItem& database, const TreeItem& rack,
                     const TreeItem& card, QWidget* work_area) {
  if (card.kind != ItemKind::kCard || rack.kind != ItemKind::kRack) {
    ShowError(kTextCardItemNotFound);
    return false;
  }
  const std::string path = RackPath(area, database.text, rack.text);
  if (session_.IsOpen() && session_.RackPath() == path && session_.Slot() == card.slot &&
      notebook_ && work_area_ == work_area)
    return true;
  // Another card's changes are never dropped on the way: its leaving check
  // runs first, and a cancel keeps it open.
  if (session_.IsOpen() && !Leave()) return false;
  if (!session_.Open(path, card.slot)) return false;
  area_ = area;
  database_ = database.text;
  card_title_ = card.text;
  last_work_command_ = 0;
  ClearWorkArea();
  work_area_ = work_area;
  window_ = std::make_unique<CardMainWindow>();
  notebook_ = new QTabWidget;
  notebook_->setObjectName(kCardWorkAreaName);
  notebook_->setTabsClosable(true);
  // The pages read from the card may be closed; the card's own may not.
  connect(notebook_, &QTabWidget::tabCloseRequested, notebook_, [this](int index) {
    if (index == kCardPage) return;
    QWidget* page = notebook_->widget(index);
    notebook_->removeTab(index);
    delete page;
  });
  if (window_->Widget()) notebook_->addTab(window_->Widget(), QString::fromStdString(card_title_));
  if (QTabBar* bar = notebook_->tabBar()) bar->setTabButton(kCardPage, QTabBar::RightSide, nullptr);
  if (work_area_) {
    if (!work_area_->layout()) new QVBoxLayout(work_area_);
    work_area_->layout()->addWidget(notebook_);
  }
  Refill();
  if (RackCpuRoute()) ConnectRackInBackground(session_.NetworkAddress());
  return true;
}

// The rack CPU is connected while the user looks at the card; the outcome
// arrives on the connect thread and is shown on the user-interface thread,
// as the rack-connected (11025) and rack-not-connected (11026) commands.
namespace {

// The rack-connection commands pass through the program's bounded command
// queue, a child of the application so that it lives as long as any connect
// thread may post to it. Made, and the table's event sink set, on first use
// on the user-interface thread.
CommandQueue& RackEventQueue() {
  constexpr const char* kName = "RackEventQueue";
  if (auto* queue = qApp->findChild<CommandQueue*>(kName, Qt::FindDirectChildrenOnly)) return *queue;
  auto* queue = new CommandQueue(
      [](const CommandEvent& event) { ShowRackConnectionCommand(event.code); }, qApp);
  queue->setObjectName(kName);
  ConnectionTable::Instance().SetEventSink([queue](RackEvent event, const std::string&) {
    queue->Post({event == RackEvent::kConnected ? kCmdRackConnected : kCmdRackNotConnected, 0});
  });
  return *queue;
}

}  // namespace

void CardLevel::ConnectRackInBackground(const std::string& host) {
  RackEventQueue();
  if (const auto handle = ConnectionTable::Instance().ConnectRack(host, true)) {
    ConnectionTable::Instance().ReleaseRack(*handle);  // already connected: nothing to report
  }
}

void ShowRackConnectionCommand(int command) {
  if (command == kCmdRackConnected) SetStatusLine(MessageOr(kCpucMessages, 168, "Connected to the rack."));
  if (command == kCmdRackNotConnected) {
    Ui().SetStatusLine(MessageOr(kCpucMessages, 170, "The connection to the rack failed."));
  }
}

QTabWidget* CardLevel::WorkArea() const { return notebook_; }

void CardLevel::ClearWorkArea() {
  // The notebook owns the card main window's form; the window object goes
  // with it.
  if (notebook_) delete notebook_.data();
  window_.reset();
}

void CardLevel::Refill() {
  if (!session_.IsOpen() || !window_) return;
  CardWindowContent content;
  content.location = session_.Location();
  content.rack = session_.RackName();
  content.config = &session_.Config();
  content.rows = CardPointNames(area_, database_, session_.RackName(), session_.Slot(),
                                session_.Config());
  window_->Fill(content);
}

void CardLevel::Entry(int command) {
  if (!session_.IsOpen()) {
    ShowError(kTextCardItemNotFound);
    return;
  }
  Dispatch(command);
}

bool CardLevel::Leave() {
  if (!CheckLeave()) return false;
  Close();
  return true;
}

bool CardLevel::CheckLeave() {
  if (!session_.IsOpen()) return true;
  // An open editor first keeps or drops its changes, so that the check
  // below compares what the user decided.
  if (!editors_.CloseAll()) return false;
  if (!session_.Leave()) return false;
  // An answer of no put the stored copy back: the window shows it again.
  Refill();
  return true;
}

void CardLevel::Close() {
  editors_.Discard();
  session_.Close();
  ClearWorkArea();
  last_work_command_ = 0;
}

CardRoute& CardLevel::Route() {
  // A card of a rack whose CPU is on the network is reached through it.
  if (RackCpuRoute()) {
    const std::string host = session_.NetworkAddress();
    if (!network_route_ || network_route_->Host() != host || network_route_->Slot() != session_.Slot()) {
      network_route_ = std::make_unique<NetworkRoute>(host, session_.Slot());
    }
    return *network_route_;
  }
  // One route per port for as long as the choice holds: it keeps the link's
  // state, and with port 0 the simulated card's memory.
  const int port = record_.serial_port;
  if (!route_ || route_->Port() != port) route_ = std::make_unique<SerialRoute>(port);
  return *route_;
}

bool CardLevel::RackCpuRoute() const {
  return session_.IsOpen() && session_.RackNetworked() && !session_.NetworkAddress().empty();
}

void CardLevel::Dispatch(int command) {
  if (!session_.IsOpen()) {
    ShowError(kTextCardItemNotFound);
    return;
  }
  if (CurrentPrivilegeLevel() < LevelNeeded(command)) {
    ShowMessage(kCpucMessages, kMsgLevelTooLow);
    return;
  }
  if (command >= kCmdSerialNone && command <= kCmdSerialCom4) {
    ChooseSerialPort(command - kCmdSerialNone);
    return;
  }
  if (IsWorkAreaCommand(command)) {
    Status(command);
    return;
  }
  if (auto code = CardCommandOf(command)) {
    SendCardCommand(Route(), *code);
    return;
  }
  switch (command) {
    case kCmdSave: Save(); break;
    case kCmdSendCfg: Send(); break;
    case kCmdReadCfg: Read(); break;
    case kCmdRefresh:
      if (last_work_command_ != 0) Status(last_work_command_);
      break;
    case kCmdDebugRead: OpenDebugWindow(DebugWindow::kRead, notebook_); break;
    case kCmdDebugWrite: OpenDebugWindow(DebugWindow::kWrite, notebook_); break;
    case kCmdDavudar: StartOutputsViewer(); break;
    case kCmdSummary: ShowSummary(notebook_, session_.Config(), std::string()); break;
    case kCmdSummaryToFile: ExportSummaryCsvFile(session_.Config(), std::string()); break;
    case kCmdExportCard: ExportCard(); break;
    case kCmdImportCard: ImportCard(); break;
    case kCmdInvalidItem:
      ShowError(MessageOr(kZducMessages, kMsgInvalidItem, "This item cannot be opened."),
                MessageOr(kZducMessages, kMsgInvalidItemTitle, "Invalid Item"));
      break;
    default:
      if (CardEditors::Opens(command)) {
        editors_.Open(command, session_.Config(), work_area_ ? work_area_->window() : nullptr,
                      [this] { Refill(); });
      }
      break;
  }
}

void CardLevel::Save() {
  SetStatusLine("");
  // The card main window has no field of its own to check, so the card is
  // valid as it stands; it is stored as its slot's block.
  session_.Store();
}

void CardLevel::Send() {
  CardConfig& config = session_.Config();
  SetStatusLine(MessageOr(kCpucMessages, kMsgSending, "Sending to slot %d", config.slot_number));
  DownloadOptions options;
  options.real_card = record_.serial_port != 0 || RackCpuRoute();
  const DownloadResult result = DownloadConfig(config, Route(), options);
  if (!result) {
    SetStatusLine("");
    ShowMessage(kZducMessages, kMsgSendFailed);
    return;
  }
  // The new download time is a change of the card like any other: the
  // leaving check asks whether to store it.
  SetStatusLine(MessageOr(kZducMessages, kMsgSent, "The configuration was sent."));
  Refill();
}

void CardLevel::Read() {
  // The record is about to be replaced under any open editor.
  if (!editors_.CloseAll()) return;
  CardConfig& config = session_.Config();
  SetStatusLine(MessageOr(kCpucMessages, kMsgReading, "Reading slot %d", config.slot_number));
  UploadOptions options;
  options.real_card = record_.serial_port != 0 || RackCpuRoute();
  // Unsaved changes go to the card's slot block, not to a file: the upload
  // asks here and is told there are none.
  if (session_.Changed()) {
    const std::string question = MessageOr(kZducMessages, kMsgAskSaveCard, "Save the changes?");
    switch (Prompt(question, std::nullopt, ButtonSet::kYesNoCancel, Button::kCancel)) {
      case Button::kYes:
        if (!session_.Store()) {
          SetStatusLine("");
          return;
        }
        break;
      case Button::kNo:
        break;
      default:
        SetStatusLine("");
        return;
    }
  }
  if (!UploadConfig(config, Route(), session_.Slot(), options)) {
    SetStatusLine("");
    ShowMessage(kCpucMessages, kMsgReadFailed);
    return;
  }
  SetStatusLine(MessageOr(kZducMessages, kMsgRead, "The configuration was read."));
  Refill();
  if (menus_changed_) menus_changed_();
}

void CardLevel::Status(int command) {
  last_work_command_ = command;
  QWidget* page = nullptr;
  std::string title;
  if (command == kCmdGlobalStatus) {
    page = ReadCardStatusList(Route());
    title = MessageOr(kZducMessages, kMsgStatusTitle, "Global Status");
  } else if (command == kCmdSystemIdentification) {
    page = ReadSystemIdentification(Route());
    title = MessageOr(kZducMessages, kMsgIdentificationTitle, "System Identification");
  } else {
    ShowLatches();
    return;
  }
  if (page) ShowPage(command, page, title);
}

void CardLevel::ShowLatches() {
  SetStatusLine("");
  Words answer;
  std::optional<LatchWords> words;
  if (Route().ReadLatches(answer) == 0) words = LatchWordsOf(answer);
  if (!words) {
    ShowMessage(kZducMessages, kMsgCommunicationFailed);
    return;
  }
  editors_.ShowLatches(*words, work_area_ ? work_area_->window() : nullptr);
}

void CardLevel::ShowPage(int command, QWidget* page, const std::string& title) {
  if (!notebook_) {
    delete page;
    return;
  }
  // One page per kind: a repeated read replaces the page it read before.
  for (int index = notebook_->count() - 1; index > kCardPage; --index) {
    QWidget* old = notebook_->widget(index);
    if (old->property("rzCommand").toInt() == command) {
      notebook_->removeTab(index);
      delete old;
    }
  }
  page->setProperty("rzCommand", command);
  // A form keeps its fields together at the top instead of spreading them
  // over the whole work area; lists fill it.
  if (!qobject_cast<QAbstractScrollArea*>(page) && page->layout())
    page->layout()->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  const int index = notebook_->addTab(page, QString::fromStdString(title));
  notebook_->setCurrentIndex(index);
}

void CardLevel::ChooseSerialPort(int port) {
  record_.serial_port = port;
  route_.reset();
  if (menus_changed_) menus_changed_();
}

void CardLevel::ExportCard() {
  FileChoice choice;
  choice.mode = FileChoice::Mode::kSave;
  choice.title = MessageOr(kCpucMessages, kMsgExportCardTitle, "Export Card Configuration");
  choice.patterns = {"*.cfg"};
  const auto path = Ui().ChooseFile(choice);
  if (!path) return;
  session_.Export(*path);
}

void CardLevel::ImportCard() {
  // The record is about to be replaced under any open editor.
  if (!editors_.CloseAll()) return;
  FileChoice choice;
  choice.mode = FileChoice::Mode::kOpen;
  choice.title = MessageOr(kCpucMessages, kMsgImportCardTitle, "Import Card Configuration");
  choice.patterns = {"*.cfg"};
  const auto path = Ui().ChooseFile(choice);
  if (!path) return;
  if (session_.Import(*path)) Refill();
}

void CardLevel::StartOutputsViewer() {
  OutputsViewerRequest request;
  request.rack_networked = session_.RackNetworked();
  request.network_address = session_.NetworkAddress();
  request.rack_name = session_.RackName();
  request.serial_port = record_.serial_port;
  request.slot_number = session_.Config().slot_number;
  request.language = language_;
  StartViewer(OutputsViewerCommand(request));
}

MenuBarModel CardLevel::Menus(MenuContext context) const {
  if (!IsCardLevel(context.selection)) context.selection = SelectionKind::kCard;
  context.serial_port = record_.serial_port;
  context.rack_networked = session_.IsOpen() && session_.RackNetworked();
  auto main_window = context.is_implemented ? context.is_implemented : ShellImplementsCommand;
  context.is_implemented = [main_window](int command) {
    return CardLevelHandles(command) || main_window(command);
  };
  return BuildMenuBar(context);
}

}  // namespace rz
