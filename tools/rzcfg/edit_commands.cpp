// rzcfg check and set.
#include "rzcfg/edit_commands.h"

#include <memory>

#include "cardcfg/cfg_file.h"
#include "cardcfg/sensor_library.h"
#include "editors/config_check.h"
#include "editors/config_set.h"
#include "rzcfg/commands.h"

namespace rz {
namespace {

// Exit status for a refused value or a failed check, kept apart from kExitFailure, which the
// commands here return for usage errors and files that cannot be loaded or saved.
constexpr int kExitRefused = 1;

// Reports a failed load on standard error itself, so each caller only has to return kExitFailure.
bool LoadRecord(const std::string& path, CardConfig& record) {
  if (LoadConfig(path, record)) return true;
  std::fprintf(stderr, "rzcfg: cannot load \"%s\"\n", path.c_str());
  return false;
}

}  // namespace

void PrintEditUsage(std::FILE* stream) {
  std::fputs(
      "  check FILE       run every editor page and the download check over FILE;\n"
      "                   prints PAGE CONTROL: MESSAGE, exit 1 when one failed\n"
      "  set FILE PATH=VALUE ...\n"
      "                   change fields as their editor pages would (PATH as dump\n"
      "                   names it, VALUE as the editor shows it, a list entry by\n"
      "                   its index); FILE is saved only when all are accepted\n",
      stream);
}

// Takes exactly one argument, the file. Every finding is printed whether or not it failed; only
// report.failed decides between kExitRefused and kExitOk.
int CheckCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) {
    PrintEditUsage(stderr);
    return kExitFailure;
  }
  auto record = std::make_unique<CardConfig>();
  if (!LoadRecord(arguments[0], *record)) return kExitFailure;
  // The input pages check without a sensor library: its lists only offer
  // choices and never refuse a stored value.
  const SensorLibrary sensors;
  const CheckReport report = CheckConfiguration(*record, sensors);
  for (const CheckFinding& finding : report.findings) {
    std::printf("%s %s: %s\n", finding.page.c_str(), finding.control.c_str(),
                finding.message.c_str());
  }
  // Output is flushed before the status is returned, so the printed findings are out before the
  // exit status is decided.
  std::fflush(stdout);
  return report.failed ? kExitRefused : kExitOk;
}

// The assignments are applied in order to the in-memory record. The first unknown path, malformed
// word or refusal returns before SaveConfig, so changes accepted before it are dropped and FILE
// stays as it was.
int SetCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) {
    PrintEditUsage(stderr);
    return kExitFailure;
  }
  auto record = std::make_unique<CardConfig>();
  if (!LoadRecord(arguments[0], *record)) return kExitFailure;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& assignment = arguments[i];
    // The word is split at the first '=', so the value may hold more '=' signs or be empty:
    // "a.b=x=y" gives path "a.b" and value "x=y". A word starting with '=' has an empty path and
    // is rejected.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
      std::fprintf(stderr, "rzcfg: \"%s\" is not PATH=VALUE\n", assignment.c_str());
      return kExitFailure;
    }
    const std::string path = assignment.substr(0, equals);
    const SetResult result = SetConfigField(*record, path, assignment.substr(equals + 1));
    if (result.status == SetResult::Status::kUnknownPath) {
      std::fprintf(stderr, "rzcfg: no editor field \"%s\"\n", path.c_str());
      return kExitFailure;
    }
    if (result.status == SetResult::Status::kRefused) {
      for (const std::string& message : result.messages)
        std::fprintf(stderr, "%s: %s\n", path.c_str(), message.c_str());
      return kExitRefused;
    }
  }
  // Reached only when every assignment was accepted, so the file is written once with all changes
  // together.
  if (!SaveConfig(arguments[0], *record)) {
    std::fprintf(stderr, "rzcfg: cannot save \"%s\"\n", arguments[0].c_str());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace rz
