// The help system: one page per help context per language, read from
// help_<code>.znc and shown in the help window.
#pragma once

#include <QPointer>

#include <memory>
#include <string>

class QTextBrowser;
class QWidget;

namespace rz {

class ResourceFile;

class HelpSystem {
 public:
  static HelpSystem& Instance();

  // Opens help_<code>.znc found along the search path (`report`: show
  // "Unable to find file" on a miss). On success the old file is closed and
  // the open help window follows the new language; on failure the old help
  // stays. Returns whether the file was found.
  bool Open(const std::string& code, bool report);
  // The same with the file already found at `path`.
  bool OpenPath(const std::string& code, const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Code() const { return code_; }

  // Shows the page of `context` (e.g. "HELP_PASSWORD") in the help window,
  // object name "HelpWindow". False when there is no page for it.
  bool Show(const std::string& context);
  // The help window, when one is open.
  QWidget* Window() const;

 private:
  HelpSystem();
  ~HelpSystem();
  std::unique_ptr<ResourceFile> file_;
  std::string code_;
  std::string context_;
  QPointer<QWidget> window_;
  QPointer<QTextBrowser> browser_;
};

}  // namespace rz
