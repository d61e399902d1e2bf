// Rules of the adaptive monitoring page (AdaptiveWindow) of a processing
// output: the mode, the fixed factor, the speed source and nine speed bands
// with their factors; the checks and the store of the band table; and the
// points of the chart that plots factor against speed.
//
// Controls: E_OPTION (mode), E_FIXED_FACTOR, E_SPEED_SOURCE, B_CHART, and per
// band n = 1..9: ROWn, FROMn, FROM_UNITn, TOn, TO_UNITn, AMn, DISABLEn.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"
#include "editors/number_entry.h"
#include "editors/output_ref.h"

namespace rz {

inline constexpr int kAdaptiveRows = 9;
// The chart library's hole value: a point at this height breaks the line.
inline constexpr double kChartHole = 1e308;

// One band as the chart sees it, speeds in the shown unit.
struct ChartBand {
  double from = 0;
  double to = 0;
  double factor = 1.0;
  bool active = true;
};
struct ChartPoints {
  std::vector<double> x;
  std::vector<double> y;  // kChartHole where the line has a gap
  double y_max = 0;       // top of the factor axis
};
// The step line of the bands that span some speed: each active band
// from its lower to its upper speed at its factor, a band that is off as a
// gap, then the factor 1.0 that applies above the last band, drawn on to
// 1.2 x the last speed. The factor axis ends at 1.1 x the largest factor.
ChartPoints AdaptiveChartPoints(const std::vector<ChartBand>& bands);

class AdaptiveRules {
 public:
  // Entries of E_OPTION.
  enum Choice { kOff = 0, kFixed = 1, kBySpeed = 2 };

  AdaptiveRules(CardConfig& config, int function, int output, bool dual);

  void Load();
  FieldList Fields() const;
  void Change(const FieldChange& change);
  // Checks (1161, 612, 613), limits the factors by the output's
  // measurable range (539, 540: the fields show the lowered factors and
  // nothing is stored), then writes the table. False when nothing was
  // written.
  bool Store();

  ChartPoints Chart() const;
  // "Hz" or "RPM", the unit of the chosen speed input.
  std::string SpeedUnit() const;

 private:
  struct Band {
    NumberEntry to;
    NumberEntry factor;
    bool active = true;
    double saved = 1.0;  // the factor of a band that is off
  };
  bool ShowsHz() const;
  bool ShowsHzFor(int source) const;
  double From(int row) const;
  bool Check() const;

  OutputRef ref_;
  Choice choice_ = kOff;
  int source_ = 0;  // entry of the speed source list, 0..5
  NumberEntry fixed_;
  std::array<Band, kAdaptiveRows> bands_;
};

}  // namespace rz
