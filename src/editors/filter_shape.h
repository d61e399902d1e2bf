// The shape of a band filter: the sketch drawn from its cutoffs and slopes,
// and the gain curve the coefficient generator reports for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rz {

// The band choices of a filter.
enum class Band { kPass = 0, kLowPass = 1, kHighPass = 2 };

struct CurvePoint {
  double hz;
  double gain_db;
};

// The band of a cutoff pair: both set or both zero is a pass band, only the
// high cutoff a low-pass, only the low cutoff a high-pass.
Band BandOfCutoffs(double low_hz, double high_hz);

// Points of the sketch, in rising frequency: flat at 0 dB inside the band,
// -3 dB at each cutoff and falling by the slope (dB per octave; 0 draws a
// nominal slope) over three octaves beyond it. Empty when the cutoffs the
// band needs are missing or out of order.
std::vector<CurvePoint> BandSketch(Band band, double low_hz, double high_hz,
                                   double low_slope, double high_slope);

// Frequencies at which to ask the generator for the gain: `count`
// logarithmically spaced points from three octaves below the lowest cutoff to
// three octaves above the highest (a missing cutoff counts as a decade from
// the other).
std::vector<double> ResponseFrequencies(double low_hz, double high_hz, int count);
// "F1,F2,..." for the generator's --response option.
std::string ResponseArgument(const std::vector<double>& hz);

struct ResponseCurve {
  std::vector<CurvePoint> points;
  double peak_db = 0;
  // Where the gain crosses 3 dB below its peak, interpolated on a
  // logarithmic frequency scale; unset when the curve does not cross there
  // (a low-pass has no lower crossing).
  std::optional<double> low_3db_hz;
  std::optional<double> high_3db_hz;
};

// Parses the generator's "F G" lines (other lines, such as "radius R", are
// skipped). nullopt when a line starting with a number is malformed, the
// frequencies do not rise, or no point was read.
std::optional<ResponseCurve> ParseResponse(const std::string& text);

}  // namespace rz
