// The outputs of one card as the outputs viewer shows them: what the card's
// configuration says about each one (tag, unit, scale, alarm levels) and
// its reading in the rack's live values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cardcfg/card_config.h"
#include "rackmon/rack_link.h"
#include "rackmon/value_definition.h"

namespace rz {

struct CardOutput {
  // Kind, index and output of the value, as stored values name them; the
  // slot is the card's.
  ValueDefinition definition{};
  std::string tag;
  std::string unit;
  double scale = 0;  // the bar's top: the full scale, for a speed its highest level
  // Upper alert and danger levels in the value's unit, when enabled.
  std::optional<double> alert;
  std::optional<double> danger;
};

// The outputs in use: speed inputs with a source, then the used outputs of
// the four single and the two dual functions.
std::vector<CardOutput> CardOutputs(const CardConfig& config, int slot);

struct OutputReading {
  double value = 0;
  int alarm_state = 0;  // 0 none, else the state its flags give (1..4)
};

// The output's value and alarm state in the rack's live values.
OutputReading ReadOutput(const LiveValues& values, const CardOutput& output);

enum class LevelBand { kNormal, kAlert, kDanger };
// Above the danger level: danger; else above the alert level: alert.
LevelBand BandOf(const CardOutput& output, double value);

}  // namespace rz
