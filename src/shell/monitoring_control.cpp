// Acquisition started and stopped from the main window, and the event log
// of the open database.
#include "shell/monitoring_control.h"

#include <chrono>

#include "base/messages.h"
#include "base/privilege_level.h"
#include "database/database_operations.h"
#include "database/names.h"

namespace rz {
namespace {

// The command that tells the user-interface thread a status text waits.
constexpr int kStatusPosted = 1;

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The privilege level as monitoring drops and restores it, shown by the
// main window at every change.
class MonitoringControl::LevelHooks : public LevelControl {
 public:
  explicit LevelHooks(const MonitoringHooks& hooks) : hooks_(hooks) {}
  int Level() const override { return hooks_.level ? hooks_.level() : CurrentPrivilegeLevel(); }
  void SetLevel(int level) override {
    if (hooks_.set_level) hooks_.set_level(level);
  }

 private:
  const MonitoringHooks& hooks_;
};

MonitoringControl::MonitoringControl(std::string area, MonitoringHooks hooks,
                                     RackLinkFactory links)
    : area_(std::move(area)),
      hooks_(std::move(hooks)),
      links_(std::move(links)),
      queue_([this](const CommandEvent& event) {
        if (event.code == kStatusPosted) ShowPostedStatus();
      }),
      log_(std::make_unique<EventLog>([this](const std::string& text) { PostStatus(text); },
                                      NowSeconds)),
      level_(std::make_unique<LevelHooks>(hooks_)) {}

MonitoringControl::~MonitoringControl() {
  // The threads end before the log and the queue they report to go.
  Stop();
  monitoring_.reset();
  CloseLog();
}

void MonitoringControl::OpenLog(const std::string& database, bool reopen) {
  if (database.empty()) return;
  const bool same = log_->IsOpen() && SameName(database, log_database_);
  if (same && (!reopen || Running())) return;
  log_database_.clear();
  if (log_->Open(area_, database)) log_database_ = database;
}

void MonitoringControl::CloseLog() {
  log_->Close();
  log_database_.clear();
}

bool MonitoringControl::Start(const std::string& database) {
  if (Running()) return true;
  if (database.empty() || level_->Level() < kMaster) {
    ShowMessage(kCpucMessages, kMsgPrivilegeTooLow);
    return false;
  }
  // Events 6 and 7 belong to the log of the database being monitored.
  OpenLog(database);
  MonitoringDeps deps;
  deps.clock = &clock_;
  deps.links = links_;
  deps.status = [this](const std::string& text) { PostStatus(text); };
  deps.event_log = log_.get();
  deps.level = level_.get();
  monitoring_ = std::make_unique<Monitoring>(std::move(deps));
  running_database_ = database;
  if (hooks_.running_changed) hooks_.running_changed(true);
  if (!monitoring_->Start(area_, database)) {
    monitoring_.reset();
    running_database_.clear();
    if (hooks_.running_changed) hooks_.running_changed(false);
    return false;
  }
  return true;
}

bool MonitoringControl::Stop() {
  if (!Running()) return true;
  const bool in_time = monitoring_->Stop();
  monitoring_.reset();
  running_database_.clear();
  if (hooks_.running_changed) hooks_.running_changed(false);
  return in_time;
}

void MonitoringControl::PostStatus(const std::string& text) {
  {
    std::lock_guard lock(status_mutex_);
    posted_status_ = text;
  }
  // A full queue already holds a wake-up that will show this text.
  queue_.Post({kStatusPosted, 0});
}

void MonitoringControl::ShowPostedStatus() {
  std::string text;
  {
    std::lock_guard lock(status_mutex_);
    text.swap(posted_status_);
  }
  if (!text.empty() && hooks_.status) hooks_.status(text, true);
}

}  // namespace rz
