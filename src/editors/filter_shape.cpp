// The shape of a band filter: sketch and reported gain curve.
#include "editors/filter_shape.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include <fmt/format.h>

namespace rz {
namespace {

constexpr double kEdgeDb = -3.0;
constexpr double kNominalSlope = 24.0;  // dB per octave when none is set
// Three octaves make a span factor of 2^3 = 8.
constexpr double kOctavesShown = 3.0;

// A slope of zero or less counts as unset and draws 24 dB per octave.
double Slope(double slope) { return slope > 0 ? slope : kNominalSlope; }

// Log-frequency interpolation of the crossing of `level` between a and b.
double Crossing(const CurvePoint& a, const CurvePoint& b, double level) {
  // Equal gains have no crossing to interpolate. Returning a's frequency also avoids dividing by
  // zero.
  if (a.gain_db == b.gain_db) return a.hz;
  // For example, with a at (100 Hz, -6 dB), b at (200 Hz, 0 dB) and a level of -3, t is 0.5 and
  // the result is about 141.4 Hz, the geometric mean.
  const double t = (level - a.gain_db) / (b.gain_db - a.gain_db);
  return std::exp(std::log(a.hz) + t * (std::log(b.hz) - std::log(a.hz)));
}

}  // namespace

Band BandOfCutoffs(double low_hz, double high_hz) {
  // Both cutoffs zero also gives kPass, which BandSketch then rejects as empty.
  if (low_hz == 0 && high_hz != 0) return Band::kLowPass;
  if (low_hz != 0 && high_hz == 0) return Band::kHighPass;
  return Band::kPass;
}

std::vector<CurvePoint> BandSketch(Band band, double low_hz, double high_hz,
                                   double low_slope, double high_slope) {
  const double span = std::pow(2.0, kOctavesShown);
  std::vector<CurvePoint> points;
  const bool low_edge = band != Band::kLowPass;
  const bool high_edge = band != Band::kHighPass;
  // For example, kPass with a low cutoff of 0 returns no points.
  if ((low_edge && low_hz <= 0) || (high_edge && high_hz <= 0)) return points;
  if (low_edge && high_edge && low_hz >= high_hz) return points;
  if (low_edge) {
    // With a low cutoff of 100 Hz and slope 0, the first point is 12.5 Hz at -3 - 72 = -75 dB.
    points.push_back({low_hz / span, kEdgeDb - kOctavesShown * Slope(low_slope)});
    points.push_back({low_hz, kEdgeDb});
    // The flat part starts an octave above the low cutoff, or at the geometric mean when the band
    // is narrower. For 100 and 300 Hz this is min(200, 173.2) = 173.2 Hz.
    points.push_back({low_edge && high_edge ? std::min(low_hz * 2, std::sqrt(low_hz * high_hz))
                                            : low_hz * 2,
                      0.0});
  } else {
    // A low-pass starts flat five octaves (a factor of 32) below its high cutoff.
    points.push_back({high_hz / (span * 4), 0.0});
  }
  if (high_edge) {
    const double flat_end =
        low_edge ? std::max(high_hz / 2, std::sqrt(low_hz * high_hz)) : high_hz / 2;
    // The flat end is added only above the previous point, keeping frequencies rising. For 100 and
    // 300 Hz both points are 173.2 Hz, so the second is skipped.
    if (flat_end > points.back().hz) points.push_back({flat_end, 0.0});
    points.push_back({high_hz, kEdgeDb});
    points.push_back({high_hz * span, kEdgeDb - kOctavesShown * Slope(high_slope)});
  } else {
    // A high-pass stays flat up to 32 times its low cutoff.
    points.push_back({low_hz * span * 4, 0.0});
  }
  return points;
}

std::vector<double> ResponseFrequencies(double low_hz, double high_hz, int count) {
  std::vector<double> hz;
  // A count below 2 would divide by zero at count - 1.
  if (count < 2 || (low_hz <= 0 && high_hz <= 0)) return hz;
  const double span = std::pow(2.0, kOctavesShown);
  // With low 0 and high 1000, the range runs from 100/8 = 12.5 Hz to 8000 Hz.
  const double low = low_hz > 0 ? low_hz : high_hz / 10.0;
  const double high = high_hz > 0 ? high_hz : low_hz * 10.0;
  const double first = std::log(low / span);
  const double last = std::log(high * span);
  for (int i = 0; i < count; ++i) {
    // Each point's logarithm lies an equal step from the previous one, so the points are evenly
    // spaced on a log scale.
    hz.push_back(std::exp(first + (last - first) * i / (count - 1)));
  }
  return hz;
}

std::string ResponseArgument(const std::vector<double>& hz) {
  std::string text;
  for (double f : hz) {
    if (!text.empty()) text += ',';
    text += fmt::format("{:.6g}", f);
  }
  return text;
}

std::optional<ResponseCurve> ParseResponse(const std::string& text) {
  ResponseCurve curve;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const char* start = line.c_str();
    while (*start == ' ' || *start == '\t') ++start;
    if (*start == '\0' || *start == '\r') continue;
    // Lines starting with anything but a digit or '.' are skipped, including lines with a leading
    // minus sign.
    if (!(std::isdigit(static_cast<unsigned char>(*start)) || *start == '.')) continue;
    char* end = nullptr;
    const double hz = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    char* gain_end = nullptr;
    const double gain = std::strtod(end, &gain_end);
    if (gain_end == end) return std::nullopt;
    // Any text after the gain other than blanks rejects the whole output.
    for (const char* rest = gain_end; *rest; ++rest) {
      if (*rest != ' ' && *rest != '\t' && *rest != '\r') return std::nullopt;
    }
    // A repeated or falling frequency rejects the whole output.
    if (!curve.points.empty() && hz <= curve.points.back().hz) return std::nullopt;
    curve.points.push_back({hz, gain});
  }
  if (curve.points.empty()) return std::nullopt;
  // On a tie, the first point with the highest gain is taken as the peak.
  const auto peak = std::max_element(
      curve.points.begin(), curve.points.end(),
      [](const CurvePoint& a, const CurvePoint& b) { return a.gain_db < b.gain_db; });
  curve.peak_db = peak->gain_db;
  const double level = curve.peak_db + kEdgeDb;
  // The last rise through the level before the peak, the first fall after it.
  for (auto it = peak; it != curve.points.begin(); --it) {
    if ((it - 1)->gain_db < level && it->gain_db >= level) {
      curve.low_3db_hz = Crossing(*(it - 1), *it, level);
      break;
    }
  }
  for (auto it = peak; it + 1 != curve.points.end(); ++it) {
    if (it->gain_db >= level && (it + 1)->gain_db < level) {
      curve.high_3db_hz = Crossing(*it, *(it + 1), level);
      break;
    }
  }
  return curve;
}

}  // namespace rz
