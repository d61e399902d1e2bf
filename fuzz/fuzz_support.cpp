// The harnesses' quiet user interface and scratch folder.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/user_interface.h"

namespace rz::fuzz {
namespace {

// Every report is dropped: a reader's messages are part of what it does
// with bad bytes, not a finding. Prompts take their default answer.
class QuietUi : public UserInterface {
 public:
  void ShowError(const std::string&, const std::string&, WindowKind) override {}
  void ShowInformation(const std::string&, const std::string&) override {}
  Button Prompt(const std::string&, const std::string&, ButtonSet,
                Button default_button) override {
    return default_button;
  }
  void SetStatusLine(const std::string&) override {}
  std::optional<std::string> ChooseFile(const FileChoice&) override { return std::nullopt; }
};

struct Scratch {
  std::string path;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rzfuzz.XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    path = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

void InstallQuietUi() {
  static QuietUi ui;
  static const bool installed = (SetUi(&ui), true);
  (void)installed;
}

const std::string& ScratchDir() {
  static Scratch scratch;
  return scratch.path;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchDir() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::perror(path.c_str());
    std::abort();
  }
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

}  // namespace rz::fuzz
