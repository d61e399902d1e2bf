// The pages of the input channel editor: one vibration or speed input each,
// with what the editor window needs beyond any editor page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cardcfg/card_config.h"
#include "cardcfg/sensor_library.h"
#include "editors/editor_page.h"

namespace rz {

class InputPage : public EditorPage {
 public:
  // The user changed something since the page was last loaded.
  virtual bool Edited() const = 0;
  // "Input 2 (FAN)" with the tag as shown now and the mnemonic marked.
  virtual std::string Caption() const = 0;
  // Heard after each change the user makes, so the tab caption can follow.
  std::function<void()> on_change;
};

// Editable from level 3.
inline constexpr int kInputPageLevel = 3;
// The speed alarm pane is editable from level 2.
inline constexpr int kSpeedAlarmLevel = 2;

// `input` 0-based; the library must outlive the page.
std::unique_ptr<InputPage> MakeVibInputPage(CardConfig& config, int input,
                                            const SensorLibrary& sensors);
std::unique_ptr<InputPage> MakeSpeedInputPage(CardConfig& config, int input,
                                              const SensorLibrary& sensors);

}  // namespace rz
