// The rack window of the work area: the general page of a rack, its bus view
// pages, and the rack-level save, send, receive and export.
#pragma once

#include <QPointer>

#include <array>
#include <memory>
#include <string>

#include "database/rack_settings2.h"
#include "shell/rack_window_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace rz {

class BusView;
class NetworkRoute;
class SerialRoute;

class RackWindow {
 public:
  // Loads "RackWindow" into `work_area` for rack `rack` of `database`.
  // nullptr when the form or the rack record cannot be read.
  static std::unique_ptr<RackWindow> Open(QWidget* work_area, const std::string& area,
                                          const std::string& database, const std::string& rack);
  ~RackWindow();

  QWidget* Widget() const { return widget_; }
  // The rack's name and description as last saved.
  const std::string& Name() const { return edit_.Name(); }
  std::string Description() const;
  RackEdit& Edit() { return edit_; }

  // Editing and the bus view's buttons need level 2 or above.
  void SetLevel(int level);
  // Command 10097: the tag must not be empty (message 46).
  bool Validate();
  // Command 11010.
  bool Save();
  // Command 11009 when the rack item is left: unchanged, or a "no" to
  // message 36, leaves without saving; a failed save keeps the selection.
  bool SaveOnLeave();
  bool Changed();

  // Commands 11018, 11019 through the serial port choice `port` (0: the
  // local simulation), and 11020.
  void SendAll(int port);
  void ReceiveAll(int port);
  void Export();

 private:
  explicit RackWindow(QWidget* widget);
  bool Bind();
  void Fill();
  void ReadPage();
  void CpuToggled();
  void RelaySlotToggled(int entry);
  SerialRoute& Route(int port);
  // The routes of a send or receive: through the rack CPU when the rack's
  // settings name one on the network, else the serial line of `port`.
  RackEdit::SlotRoute Routes(int port);
  bool ThroughRackCpu() const;

  QPointer<QWidget> widget_;
  QLineEdit* tag_ = nullptr;
  QLineEdit* desc_ = nullptr;
  QLineEdit* location_ = nullptr;
  QCheckBox* cpu_ = nullptr;
  QComboBox* host_ = nullptr;
  std::array<QCheckBox*, kRelaySlotEntries> relay_slots_{};
  RackEdit edit_;
  std::unique_ptr<BusView> bus_view_;
  std::unique_ptr<SerialRoute> route_;
  std::unique_ptr<NetworkRoute> network_route_;
  int level_ = 0;
};

}  // namespace rz
