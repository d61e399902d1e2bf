// Davudar's window: the outputs of one card as bars with their levels,
// polled once a second over the rack network (live values) or the serial
// link (the card's status words).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "cardcfg/card_config.h"
#include "comms/card_route.h"
#include "rackmon/davudar_args.h"
#include "rackmon/rack_link.h"

class QLabel;
class QGridLayout;
class QPlainTextEdit;

namespace rz {

class OutputBar;

class OutputsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit OutputsWindow(DavudarArgs args, QWidget* parent = nullptr);
  ~OutputsWindow() override;

  // Reads the card's configuration (a failure shows message 197 or 1074
  // once) and starts polling.
  void Start();
  // One poll; the timer calls it every second.
  void Poll();

  bool ConfigurationRead() const { return config_.has_value(); }
  bool Reached() const { return reached_; }
  const std::vector<OutputBar*>& Bars() const { return bars_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool ReadConfiguration(bool first);
  void BuildBars();
  void PollNetwork();
  void PollSerial();
  void ShowReached(bool reached);

  DavudarArgs args_;
  std::unique_ptr<CardRoute> route_;
  std::unique_ptr<RackLink> link_;  // networked racks only
  std::optional<CardConfig> config_;
  bool reached_ = false;
  QTimer timer_;
  QLabel* state_ = nullptr;
  QLabel* empty_ = nullptr;
  QGridLayout* bar_grid_ = nullptr;
  QPlainTextEdit* status_lines_ = nullptr;  // serial link only
  std::vector<OutputBar*> bars_;
};

}  // namespace rz
