// Starts cardsim as a child process for a test and stops it again.
//
//   rz::test::CardsimProcess card({"--slot", "5"});
//   ASSERT_TRUE(card.Ok()) << card.Error();
//   setenv("RZ_COM1", card.DevicePath().c_str(), 1);   // port 1 is the card
//
// The simulator is found through RZ_CARDSIM (environment), else the
// RZ_CARDSIM_PATH compile definition, else beside the test in the build tree
// (../../tools/cardsim/cardsim).
#pragma once

#include "support/simulator_process.h"

namespace rz::test {

inline std::string CardsimPath() {
#ifdef RZ_CARDSIM_PATH
  return SimulatorPath("RZ_CARDSIM", RZ_CARDSIM_PATH, "../../tools/cardsim/cardsim");
#else
  return SimulatorPath("RZ_CARDSIM", nullptr, "../../tools/cardsim/cardsim");
#endif
}

class CardsimProcess : public SimulatorProcess {
 public:
  // Starts cardsim with `args` and waits for the device path it prints.
  explicit CardsimProcess(const std::vector<std::string>& args = {})
      : SimulatorProcess(CardsimPath(), args) {}
  // The pseudo-terminal the card answers on.
  const std::string& DevicePath() const { return FirstLine(); }
};

}  // namespace rz::test
