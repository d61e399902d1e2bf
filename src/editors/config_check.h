// The check of a whole configuration as the editors would see it: every
// page of every editor loaded from the record and confirmed, the analog
// output ranges, then the consistency check a download runs.
#pragma once

#include <string>
#include <vector>

#include "base/user_interface.h"
#include "cardcfg/card_config.h"
#include "cardcfg/sensor_library.h"

namespace rz {

// While it lives, keeps the texts of the message windows instead of showing
// them; a question gets its default answer.
class MessageCapture : public UserInterface {
 public:
  MessageCapture() : previous_(SetUi(this)) {}
  ~MessageCapture() override { SetUi(previous_); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;
  void ShowError(const std::string& text, const std::string&, WindowKind) override {
    texts_.push_back(text);
  }
  void ShowInformation(const std::string& text, const std::string&) override {
    texts_.push_back(text);
  }
  Button Prompt(const std::string& text, const std::string&, ButtonSet,
                Button default_button) override {
    texts_.push_back(text);
    return default_button;
  }
  void SetStatusLine(const std::string&) override {}
  std::optional<std::string> ChooseFile(const FileChoice&) override { return std::nullopt; }
  // The texts kept since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> texts;
    texts.swap(texts_);
    return texts;
  }

 private:
  UserInterface* previous_;
  std::vector<std::string> texts_;
};

struct CheckFinding {
  std::string page;     // "vib_proc/0/out/1/alarm", "speed_input/1", "download"
  std::string control;  // the field the message is about, or "-" for the page
  std::string message;  // the text the editor would show
};

struct CheckReport {
  std::vector<CheckFinding> findings;
  bool failed = false;  // a page refused its values or the consistency check failed
};

// Runs on copies of `config`, which stays as it is. The messages the pages
// and the check show are captured, not shown; a question one of them asks
// gets its default answer.
CheckReport CheckConfiguration(const CardConfig& config, const SensorLibrary& sensors);

}  // namespace rz
