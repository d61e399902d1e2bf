// Davudar's window: configuration read once, then one poll a second.
#include "outputs_window.h"

#include <ctime>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/message_table.h"
#include "base/messages.h"
#include "comms/card_image.h"
#include "comms/card_status.h"
#include "comms/download.h"
#include "comms/serial_route.h"
#include "output_bar.h"
#include "rackmon/card_outputs.h"
#include "rackmon/network_route.h"
#include "rackmon/rpc_rack_link.h"
#include "ui/help_system.h"

namespace rz {
namespace {

constexpr int kPollMs = 1000;
constexpr int kBarsPerRow = 6;

QString Cpuc(int number, const std::string& fallback, auto... args) {
  return QString::fromStdString(MessageOr(kCpucMessages, number, fallback, args...));
}

// Gives the local time of day, such as 14:05:09, for the "last reading" label.
std::string LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// The slot the card's image names, as the upload checks it.
int UploadedSlot(const Words& answer) {
  // Reads only the first `1 + kImageFixedWords` words of the answer. ReadConfiguration checks the
  // answer's size before calling this.
  const CardImage image = ImageFromWords(
      std::span<const uint16_t, 1 + kImageFixedWords>(answer.data(), 1 + kImageFixedWords));
  return static_cast<int16_t>(image.slot_number);
}

}  // namespace

// A networked card gets a network route and an RPC link for live values. A serial card gets no
// link, so Poll uses PollSerial, and only that case has the status text box.
OutputsWindow::OutputsWindow(DavudarArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)) {
  setObjectName("Davudar");
  setWindowTitle(Cpuc(1372, "Outputs of slot %d in rack %s", args_.slot, args_.rack_name));
  if (args_.Networked()) {
    route_ = std::make_unique<NetworkRoute>(args_.host, args_.slot);
    link_ = std::make_unique<RpcRackLink>(args_.host);
  } else {
    route_ = std::make_unique<SerialRoute>(args_.serial_port);
  }
  auto* layout = new QVBoxLayout(this);
  state_ = new QLabel(this);
  state_->setObjectName("CardState");
  layout->addWidget(state_);
  empty_ = new QLabel(Cpuc(1373, "No output of this card is in use."), this);
  empty_->setObjectName("NoOutputs");
  empty_->hide();
  layout->addWidget(empty_);
  bar_grid_ = new QGridLayout;
  layout->addLayout(bar_grid_, 1);
  if (!args_.Networked()) {
    status_lines_ = new QPlainTextEdit(this);
    status_lines_->setObjectName("StatusLines");
    status_lines_->setReadOnly(true);
    layout->addWidget(status_lines_, 1);
  }
  resize(760, args_.Networked() ? 360 : 620);
  // The timer is set up here but only started by Start.
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, &OutputsWindow::Poll);
}

OutputsWindow::~OutputsWindow() = default;

void OutputsWindow::Start() {
  // The first read shows the upload's messages. An immediate Poll fills the window before the
  // first tick. If this read fails, `config_` stays empty and every tick retries quietly.
  ReadConfiguration(true);
  Poll();
  timer_.start();
}

// The first attempt goes through the upload of the main program, with its
// messages; later attempts ask quietly first, so that a card that stays
// away does not open a message window every second.
bool OutputsWindow::ReadConfiguration(bool first) {
  // The quiet probe returns false if any step fails: connecting, uploading, an answer that is too
  // short, or a different slot. In that case UploadConfig is not tried.
  if (!first) {
    if (link_ && !link_->Connect()) return false;
    Words probe;
    if (route_->Upload(probe) != 0 || probe.size() < kUploadAnswerWords) return false;
    if (UploadedSlot(probe) != args_.slot) return false;
  }
  CardConfig config{};
  if (!UploadConfig(config, *route_, args_.slot, UploadOptions{})) return false;
  // `config_` is set only after a full upload, so Poll keeps retrying until one succeeds.
  config_ = config;
  BuildBars();
  return true;
}

void OutputsWindow::BuildBars() {
  // The old bars are deleted before new ones take the same grid cells.
  for (OutputBar* bar : bars_) delete bar;
  bars_.clear();
  const std::vector<CardOutput> outputs = CardOutputs(*config_, args_.slot);
  for (const CardOutput& output : outputs) {
    auto* bar = new OutputBar(output, this);
    const int n = static_cast<int>(bars_.size());
    // Bar n goes to row n / 6 and column n % 6, so n = 7 lands in row 1, column 1.
    bar_grid_->addWidget(bar, n / kBarsPerRow, n % kBarsPerRow);
    bar->show();  // made after the window was shown
    bars_.push_back(bar);
  }
  empty_->setVisible(outputs.empty());
}

void OutputsWindow::Poll() {
  // Without a configuration, each tick tries the quiet read. A failure only marks the card as
  // unreached.
  if (!config_ && !ReadConfiguration(false)) {
    ShowReached(false);
    return;
  }
  if (link_) {
    PollNetwork();
  } else {
    PollSerial();
  }
}

void OutputsWindow::PollNetwork() {
  LiveValues values{};
  const bool polled = link_->PollLiveValues(values);
  for (OutputBar* bar : bars_) {
    // A failed poll clears every bar, which then shows grey with "---".
    bar->SetReading(polled ? std::optional(ReadOutput(values, bar->Output())) : std::nullopt);
  }
  ShowReached(polled);
}

// The serial link carries no live values: the card's status words are
// what it can show, beside the bars with their levels.
void OutputsWindow::PollSerial() {
  Words answer;
  const auto status = route_->ReadStatus(answer) == 0 ? DecodeStatus(answer) : std::nullopt;
  // A failed status read keeps the last status lines, and only the header turns red.
  if (status) {
    QStringList lines;
    for (const std::string& line : StatusLines(*status)) lines << QString::fromStdString(line);
    status_lines_->setPlainText(lines.join('\n'));
  }
  ShowReached(status.has_value());
}

void OutputsWindow::ShowReached(bool reached) {
  reached_ = reached;
  if (reached) {
    state_->setStyleSheet({});
    state_->setText(Cpuc(1374, "Last reading %s", LocalTimeNow()));
  } else {
    state_->setStyleSheet("color: red; font-weight: bold");
    state_->setText(Cpuc(1371, "The card in slot %d of rack %s cannot be reached.", args_.slot,
                         args_.rack_name));
  }
}

void OutputsWindow::keyPressEvent(QKeyEvent* event) {
  // F1 opens this viewer's help. Every other key goes on to QWidget.
  if (event->key() == Qt::Key_F1) {
    HelpSystem::Instance().Show("HELP_DAVUDAR");
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace rz
