// CardLevel: the card level of the main window. It opens the card of a
// selected tree item into the work area, runs the card commands (send, read,
// status, identification, serial port, save, export, import, summary,
// viewer) and holds the leaving check. The main window owns one and calls
// the handful of functions below.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "database/card_session.h"
#include "rackmon/network_route.h"
#include "shell/card_editors.h"
#include "shell/menu_model.h"

class QTabWidget;
class QWidget;

namespace rz {

// Shows the outcome of a background rack connection (commands 11025 and
// 11026) in the status line: messages 168 and 170.
void ShowRackConnectionCommand(int command);

class CardMainWindow;
class SerialRoute;
struct PrivilegeRecord;
struct TreeItem;

// Object name of the notebook that the card level puts into the work area.
inline constexpr const char* kCardWorkAreaName = "CardWorkArea";

class CardLevel : public QObject {
  Q_OBJECT
 public:
  // `record` is the privilege record (the serial port choice lives in it);
  // `language` the code given to the viewer program. `menus_changed` is
  // called when what the menus show changed inside the card level (the
  // serial port choice, a read configuration), so the main window renders
  // Menus() again.
  CardLevel(PrivilegeRecord& record, std::string language,
            std::function<void()> menus_changed = {});
  ~CardLevel() override;

  // Opens the card of `card` (a card item) in `rack` of `database` and
  // fills `work_area` with its card main window. Opening the card already
  // open keeps it as it is; opening another runs the open one's leaving
  // check first. False when that check keeps the open card, when the card
  // cannot be read (the reason has been shown) or `card` is no card item
  // (the consistency error).
  bool Open(const std::string& area, const TreeItem& database, const TreeItem& rack,
            const TreeItem& card, QWidget* work_area);
  bool IsOpen() const { return session_.IsOpen(); }

  // An editor entry or group of the open card was chosen.
  void Entry(int command);
  // The privilege level changed: the open editors follow it.
  void ApplyLevel(int level) { editors_.ApplyLevel(level); }
  CardEditors& Editors() { return editors_; }

  // The leaving check; false keeps the selection where it is. After a true
  // the card is closed and its windows leave the work area.
  bool Leave();
  // The leaving check alone: the changes are stored or put back and the
  // card stays open, for a check that may not be followed by a move (the
  // tree refilled, an import refused). False when the user keeps them.
  bool CheckLeave();
  // Closes the card without a check: its tree item is gone.
  void Close();

  // Carries out a card command (CardLevelHandles(command)).
  void Dispatch(int command);
  static bool Handles(int command);

  // The card-level menu bar and tool bar. `context` is the main window's
  // (level, acquisition, the commands it carries out itself); the card
  // level fills in the selection, the serial port choice and whether the
  // rack is reached over the network, and adds its own commands.
  MenuBarModel Menus(MenuContext context) const;

  // For the tests and the benchmark: the card's state and windows.
  CardSession& Session() { return session_; }
  QTabWidget* WorkArea() const;
  CardMainWindow* Window() const { return window_.get(); }
  // Pushes the configuration into the card main window again.
  void Refill();

 private:
  CardRoute& Route();
  // The card's rack has its CPU on the network, with a host name.
  bool RackCpuRoute() const;
  void ConnectRackInBackground(const std::string& host);
  void ClearWorkArea();
  void ShowPage(int command, QWidget* page, const std::string& title);
  void Save();
  void Send();
  void Read();
  void Status(int command);
  // Reads the latch words through the card's route into StatusLatchWindow.
  void ShowLatches();
  void ChooseSerialPort(int port);
  void ExportCard();
  void ImportCard();
  void StartOutputsViewer();
  std::string NetworkAddress() const;

  PrivilegeRecord& record_;
  std::string language_;
  std::function<void()> menus_changed_;
  CardSession session_;
  std::string area_;
  std::string database_;
  std::string card_title_;
  QPointer<QWidget> work_area_;
  QPointer<QTabWidget> notebook_;
  std::unique_ptr<CardMainWindow> window_;
  std::unique_ptr<SerialRoute> route_;
  std::unique_ptr<NetworkRoute> network_route_;
  int last_work_command_ = 0;  // repeated by Refresh
  CardEditors editors_;
};

}  // namespace rz
