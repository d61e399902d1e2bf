// The toolkit's own language data (i18n.znc): Qt's translations of its
// standard buttons and dialogs, installed for the chosen language.
#pragma once

#include <memory>
#include <string>

class QTranslator;

namespace rz {

class ResourceFile;

class ToolkitLanguage {
 public:
  static ToolkitLanguage& Instance();
  // Opens i18n.znc along the search path; false when it is missing.
  bool Open();
  void Close();
  // Installs the translation of `code` ("en" removes any); false when the
  // file holds none for it.
  bool SetLanguage(const std::string& code);
  const std::string& Code() const { return code_; }

 private:
  ToolkitLanguage();
  ~ToolkitLanguage();
  std::unique_ptr<ResourceFile> file_;
  std::unique_ptr<QTranslator> translator_;
  std::string code_ = "en";
};

}  // namespace rz
