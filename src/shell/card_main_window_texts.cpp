// Last-download line and picture names of the card main window.
#include "shell/card_main_window_texts.h"

#include <ctime>

#include "base/fixed_text.h"
#include "base/messages.h"

namespace rz {

std::string LastDownloadLine(const std::string& label, const CardConfig& config) {
  std::string when = GetText(config.last_download_text);
  if (when.empty() && config.download_time != 0) {
    const std::time_t seconds = config.download_time;
    char text[32] = {};
    // Only the user interface thread formats times, so the shared result of
    // localtime is safe here.
    if (const std::tm* local = std::localtime(&seconds))
      if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) > 0) when = text;
  }
  if (when.empty()) return FormatMessage("%s:", label);
  return FormatMessage("%s:  %s", label, when);
}

std::vector<std::string> CardPictureNames(const std::string& rack, int slot) {
  return {FormatMessage("image_%s_%d.bmp", rack, slot), "Zdu4.bmp"};
}

}  // namespace rz
