// Summary files: name rules, writing, and the file choice before it.
#include "reports/summary_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <memory>

#include "base/messages.h"
#include "reports/summary_csv.h"

namespace rz {
namespace {

// Message number shown to the user for every failure to create, write, flush or close a summary
// file.
constexpr int kCannotWrite = 399;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Logs the failing step, the path and strerror(errno) to stderr, then shows message 399. It must
// run right after the failing call, while errno still holds that call's code.
SaveResult Failed(const std::string& path, const char* what) {
  // The message is the user's; the reason goes to the diagnostics.
  std::fprintf(stderr, "summary: %s \"%s\": %s\n", what, path.c_str(), std::strerror(errno));
  ShowMessage(kZducMessages, kCannotWrite);
  return SaveResult::kFailed;
}

// Opens `path` for writing, which empties an existing file. `fill` reports whether it wrote
// everything. The unique_ptr closes the file on each early failure. The flush makes buffered write
// errors show up as "cannot write". On success, release() hands the file to an explicit fclose so
// that its result is checked and the file is not closed twice.
template <typename Fill>
SaveResult WriteFile(const std::string& path, Fill fill) {
  std::FILE* raw = std::fopen(path.c_str(), "w");
  if (raw == nullptr) return Failed(path, "cannot create");
  std::unique_ptr<std::FILE, FileCloser> file(raw);
  const bool written = fill(file.get());
  if (!written || std::fflush(file.get()) != 0) return Failed(path, "cannot write");
  if (std::fclose(file.release()) != 0) return Failed(path, "cannot close");
  return SaveResult::kSaved;
}

// Compares the last ending.size() characters without regard to case. For example, "plan.TXT" ends
// with ".txt". A name shorter than the ending is false.
bool EndsWithNoCase(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  return strncasecmp(name.c_str() + name.size() - ending.size(), ending.c_str(), ending.size()) ==
         0;
}

}  // namespace

// For example, "plan.CSV" stays as it is, "plan" becomes "plan.csv", and "plan.txt" becomes
// "plan.txt.csv".
std::string WithExtension(const std::string& name, const std::string& extension) {
  return EndsWithNoCase(name, extension) ? name : name + extension;
}

SaveResult WriteSummaryText(const ReportLines& lines, const std::string& path) {
  // Builds the whole text first, so a single fwrite must take every byte for the write to count.
  const std::string text = ReportText(lines);
  return WriteFile(path, [&](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
}

SaveResult WriteSummaryCsv(const CardConfig& config, const std::string& path,
                           const std::string& config_name) {
  return WriteFile(path,
                   [&](std::FILE* file) { return WriteCsvBody(config, file, config_name); });
}

SaveResult SaveSummaryAs(const ReportLines& lines) {
  FileChoice request;
  request.mode = FileChoice::Mode::kSave;
  request.patterns = {"*.txt"};
  const auto chosen = Ui().ChooseFile(request);
  // A cancelled dialog or an empty name returns kCancelled with no file and no message.
  if (!chosen || chosen->empty()) return SaveResult::kCancelled;
  return WriteSummaryText(lines, WithExtension(*chosen, ".txt"));
}

SaveResult ExportSummaryCsv(const CardConfig& config, const std::string& config_name) {
  FileChoice request;
  request.mode = FileChoice::Mode::kSave;
  request.patterns = {"*.csv"};
  // With a name such as "/cfg/pump.cfg", the dialog opens in "/cfg" and proposes "pump.csv". With
  // no name, the folder and name are left to the dialog.
  if (!config_name.empty()) {
    const std::filesystem::path current(config_name);
    request.folder = current.parent_path().string();
    request.name = current.stem().string() + ".csv";
  }
  const auto chosen = Ui().ChooseFile(request);
  if (!chosen || chosen->empty()) return SaveResult::kCancelled;
  return WriteSummaryCsv(config, WithExtension(*chosen, ".csv"), config_name);
}

}  // namespace rz
