// The card main window's last-download line and the status latch lines,
// without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/fixed_text.h"
#include "shell/card_level_rules.h"
#include "shell/card_main_window_texts.h"

namespace rz {
namespace {

TEST(CardWindowTexts, LastDownloadPrefersTheTextThenTheTime) {
  const struct {
    const char* text;
    int32_t time;
    const char* line;
  } cases[] = {
      {"", 0, "Last Download:"},
      {"", 86400 + 3723, "Last Download:  1970-01-02 01:02:03"},  // the tests run in UTC
      {"by hand, shift 2", 86400, "Last Download:  by hand, shift 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto config = std::make_unique<CardConfig>();
    std::memset(config.get(), 0, sizeof(CardConfig));
    SetText(config->last_download_text, c.text);
    config->download_time = c.time;
    EXPECT_EQ(LastDownloadLine("Last Download", *config), c.line);
  }
}

}  // namespace
}  // namespace rz
