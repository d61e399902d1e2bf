// The status window's text file.
#include "shell/status_window_text.h"

#include <cstdio>

#include "base/messages.h"
#include "base/user_interface.h"
#include "platform/file_system.h"

namespace rz {

std::string StatusText(const std::string& title, const std::vector<std::string>& lines) {
  // For example, title "T" with lines {"a", "b"} gives "T\n\na\nb\n". With no lines, the result is
  // "T\n\n".
  std::string text = title + "\n\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

SaveResult SaveStatusText(const std::string& title, const std::vector<std::string>& lines) {
  FileChoice request;
  request.mode = FileChoice::Mode::kSave;
  request.patterns = {"*.txt"};
  const auto chosen = Ui().ChooseFile(request);
  // Both a cancelled dialog and an empty name return kCancelled, and nothing is written.
  if (!chosen || chosen->empty()) return SaveResult::kCancelled;
  const std::string path = WithExtension(*chosen, ".txt");
  const std::string text = StatusText(title, lines);
  const FileResult written = WriteFileAtomically(path, text.data(), text.size());
  if (!written.ok()) {
    // The system's error text goes to stderr only, while the user sees message 399.
    std::fprintf(stderr, "status window: cannot write \"%s\": %s\n", path.c_str(),
                 written.error.c_str());
    ShowMessage(kZducMessages, kMsgListNotWritten);
    return SaveResult::kFailed;
  }
  return SaveResult::kSaved;
}

}  // namespace rz
