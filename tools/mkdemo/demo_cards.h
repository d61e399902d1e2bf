// The card configurations of the demo plant.
#pragma once

#include <string>

#include "cardcfg/card_config.h"

namespace rz {

// What a demo card watches: a machine's bearings and its shaft speed.
struct DemoCardPlan {
  int slot = 2;
  std::string rack;        // rack_id text
  std::string location;
  std::string machine_tag;  // machine the card watches
  std::string second_machine_tag;  // the machine coupled to it, if any
  std::string tag_prefix;   // prefix of every point tag, e.g. "T1"
  bool with_speed = true;
  int narrow_channels = 2;  // channels filtered 10 Hz to 1 kHz, the others 5 Hz to 2 kHz
};

// A configured card from the new-card defaults: four vibration inputs with
// tags, speed input 1 with its tag, band-pass filtered functions with alert
// and danger alarms, and relays 1 and 2 on those alarms.
CardConfig MakeDemoCard(const DemoCardPlan& plan);

}  // namespace rz
