// The summary command of rzcfg.
#include "rzcfg/summary_command.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "base/message_file.h"
#include "base/message_table.h"
#include "cardcfg/cfg_file.h"
#include "platform/file_system.h"
#include "reports/summary_csv.h"
#include "reports/summary_text.h"
#include "rzcfg/commands.h"
#include "rzcfg/message_setup.h"

namespace rz {
namespace {

// Options of one summary run; `language` starts as "en", so that is the language whenever --lang
// is absent.
struct SummaryOptions {
  std::string file;
  bool csv = false;
  std::string language = "en";
};

// Walks the words once: --csv sets csv, --lang takes the next word and accepts only en, de or fr,
// and the first word not starting with '-' becomes the file. Any other word gives nullopt, such as
// a second file, an unknown option or --lang as the last word. For example, "a.cfg --lang de
// --csv" gives file a.cfg, language de and csv on.
std::optional<SummaryOptions> ParseOptions(const std::vector<std::string>& arguments) {
  SummaryOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--csv") {
      options.csv = true;
    } else if (word == "--lang" && i + 1 < arguments.size()) {
      options.language = arguments[++i];
      if (options.language != "en" && options.language != "de" && options.language != "fr")
        return std::nullopt;
    } else if (options.file.empty() && !word.empty() && word[0] != '-') {
      options.file = word;
    } else {
      return std::nullopt;
    }
  }
  // A command line without a file is a usage error as well.
  if (options.file.empty()) return std::nullopt;
  return options;
}

// Opens ZDUCMessages in `language` from the first folder that holds its file.
bool OpenLanguage(const std::vector<std::string>& folders, const std::string& language) {
  const std::string name = MessageFileName(kMsgPrefix, language);
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + name;
    // A folder without the file is skipped, but a file that is found and cannot be read ends the
    // search with false, and later folders are not tried.
    if (!FileExists(path)) continue;
    const MessageFileResult file = ReadMessageFileAt(path);
    if (!file.ok()) return false;
    // The tables are cleared only after the file has been read, so a failed read leaves whatever
    // was open before untouched.
    MessageTables::Instance().Clear();
    MessageTables::Instance().Open(kZducMessages, &file.entries);
    return true;
  }
  // Reached only when none of the folders holds the file.
  std::fprintf(stderr, "rzcfg: no message file %s\n", name.c_str());
  return false;
}

}  // namespace

int SummaryCommand(const std::string& argv0, const std::vector<std::string>& arguments) {
  const auto options = ParseOptions(arguments);
  if (!options) {
    std::fputs("usage: rzcfg summary FILE [--csv] [--lang en|de|fr]\n", stderr);
    return kExitFailure;
  }
  // The report's texts are its content: without them there is no report.
  if (!OpenLanguage(MessageFolders(argv0), options->language)) return kExitFailure;
  auto record = std::make_unique<CardConfig>();
  if (!LoadConfig(options->file, *record)) {
    std::fprintf(stderr, "rzcfg: cannot load \"%s\"\n", options->file.c_str());
    return kExitFailure;
  }
  // --csv selects the CSV body; otherwise the summary report is rendered as text. Both are given
  // the file name along with the record.
  const std::string text = options->csv ? CsvBody(*record, options->file)
                                        : ReportText(SummaryReport(*record, options->file));
  // A short write and a failed flush both count as failure, so output that cannot be delivered
  // ends with kExitFailure instead of kExitOk.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0) {
    std::perror("rzcfg: writing the report");
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace rz
