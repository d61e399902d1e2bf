// Runs every editor page and the consistency check over a configuration.
#include "editors/config_check.h"

#include <fmt/format.h>

#include <functional>
#include <memory>

#include "comms/check_config.h"
#include "editors/adaptive_rules.h"
#include "editors/alarm_rules.h"
#include "editors/analog_output_rules.h"
#include "editors/general_rules.h"
#include "editors/processing_rules.h"
#include "editors/speed_input_rules.h"
#include "editors/vib_input_rules.h"

namespace rz {
namespace {

// The number field a message quotes with its range ("x" is not a number
// within 0.0..3276.7), or "-" when the message is about the page.
std::string ControlOf(const FieldList& fields, const std::string& message) {
  for (const EditorField& field : fields) {
    // Fields with an empty range or text are skipped, since an empty string is found in every
    // message.
    if (field.kind != FieldKind::kNumber || field.range.empty() || field.text.empty()) continue;
    if (message.find(field.range) != std::string::npos &&
        message.find(field.text) != std::string::npos)
      return field.id;
  }
  return "-";
}

// Holds one MessageCapture for its whole life, so every message shown by any page goes into the
// report instead of to the user.
class Runner {
 public:
  Runner(const CardConfig& config, CheckReport& report) : config_(config), report_(report) {}

  // Loads a page's rules on a fresh copy of the record and confirms them.
  template <typename Rules, typename... Args>
  void Page(const std::string& page, Args&&... args) {
    // A fresh copy for each page, so a clamp or store done by one page never changes what the next
    // page loads.
    auto copy = std::make_unique<CardConfig>(config_);
    Rules rules(*copy, std::forward<Args>(args)...);
    // Load, then Store with no change, as if the page were opened and confirmed unchanged.
    rules.Load();
    const FieldList fields = rules.Fields();
    const bool stored = rules.Store();
    Record(page, fields, stored);
  }
  void Record(const std::string& page, const FieldList& fields, bool passed) {
    // Take empties the captured texts, so each message is filed under the page that produced it.
    for (const std::string& text : ui_.Take())
      report_.findings.push_back({page, ControlOf(fields, text), text});
    if (!passed) report_.failed = true;
  }
  const CardConfig& Config() const { return config_; }

 private:
  const CardConfig& config_;
  CheckReport& report_;
  MessageCapture ui_;
};

void CheckOutputs(Runner& run, int function, bool dual) {
  auto copy = std::make_unique<CardConfig>(run.Config());
  ProcessingRules processing(*copy, function, dual);
  processing.Load();
  // A processing page on its own copy supplies the output count and the DMF unit class that the
  // general pages need.
  const std::optional<int> dmf_unit_class = processing.DmfUnitClass();
  // Page names look like "vib_proc/2/out/1/general".
  const std::string base = fmt::format("{}/{}/out/", dual ? "dual_proc" : "vib_proc", function);
  for (int output = 0; output < processing.OutputCount(); ++output) {
    const std::string prefix = base + std::to_string(output);
    run.Page<GeneralRules>(prefix + "/general", function, output, dual, dmf_unit_class);
    run.Page<AlarmRules>(prefix + "/alarm", function, output, dual);
    run.Page<AdaptiveRules>(prefix + "/adaptive", function, output, dual);
  }
}

// Every routed signal through its dialog: the range must not be reversed.
void CheckAnalogOutputs(Runner& run) {
  auto copy = std::make_unique<CardConfig>(run.Config());
  AnalogOutputRules window(*copy);
  for (int signal = 0; signal < kSignals; ++signal) {
    // Rows with a negative output are not checked; the window is never stored, since its copy is
    // discarded afterwards.
    if (window.Table()[signal].output < 0) continue;
    AnalogSignalRules dialog(window, signal);
    const FieldList fields = dialog.Fields();
    const bool passed = dialog.Confirm();
    run.Record(fmt::format("signal_range/{}", signal), fields, passed);
  }
}

}  // namespace

CheckReport CheckConfiguration(const CardConfig& config, const SensorLibrary& sensors) {
  CheckReport report;
  {
    Runner run(config, report);
    for (int input = 0; input < kVibChannels; ++input)
      run.Page<VibInputRules>(fmt::format("vib_input/{}", input), input, sensors);
    for (int input = 0; input < kSpeedChannels; ++input)
      run.Page<SpeedInputRules>(fmt::format("speed_input/{}", input), input, sensors);
    for (int function = 0; function < kVibChannels; ++function) {
      run.Page<ProcessingRules>(fmt::format("vib_proc/{}", function), function, false);
      CheckOutputs(run, function, false);
    }
    for (int function = 0; function < kDualChannels; ++function) {
      run.Page<ProcessingRules>(fmt::format("dual_proc/{}", function), function, true);
      CheckOutputs(run, function, true);
    }
    CheckAnalogOutputs(run);
    auto copy = std::make_unique<CardConfig>(config);
    // The consistency check gets its own copy; 0 counts as consistent. Its messages are filed
    // under "download" with no fields, so their control is "-".
    const bool consistent = CheckConfig(*copy) == 0;
    run.Record("download", {}, consistent);
  }
  return report;
}

}  // namespace rz
