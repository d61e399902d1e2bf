// Filter coefficients of the band and envelope filters: the request file
// "filpara.tmp", the run of the coefficient generator, its result file
// "out.txt" and the coefficient item of the download word list.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cardcfg/card_config.h"
#include "comms/card_image.h"
#include "comms/diagnostics.h"

namespace rz {

inline constexpr char kFilterParameterFile[] = "filpara.tmp";
inline constexpr char kCoefficientFile[] = "out.txt";
inline constexpr char kCoefficientProgram[] = "coefmill";
inline constexpr int kMaxCoefficients = 1023;  // per set
// The generator gets this long; a run that has not ended by then is stopped
// (with everything it started) and counts as failed.
inline constexpr std::chrono::milliseconds kCoefficientTimeLimit{60'000};

// How the generator is found and run.
struct GeneratorOptions {
  // Its full path; empty: looked up along the program's search path.
  std::string program;
  std::chrono::milliseconds time_limit = kCoefficientTimeLimit;
  DiagnosticSink diagnostics = WriteDiagnosticToStdout;
};

struct FilterRequest {
  bool dc_coupled = false;
  bool has_low_edge = true;  // false: the generator runs with "NO_MR"
  double low_hz = 0;
  double low_slope = 0;   // dB per octave
  double high_hz = 0;
  double high_slope = 0;  // dB per octave
};

// What a channel's function asks for.
struct RequestPlan {
  enum class Status { kNoFilter, kReady, kRefused };
  Status status = Status::kNoFilter;
  FilterRequest request;
  std::string refusal;  // the message shown when refused
};

// The request of a single-channel function: BABB and BBP from their cutoff
// and slope words (refusing, with its message shown, a filter without
// cutoffs or a low-pass without slope), EC as a DC low-pass; kNoFilter for
// every other kind.
RequestPlan BuildFilterRequest(const VibProcessing& function);

// The five lines of "filpara.tmp".
std::string FilterParameterText(const FilterRequest& request);
bool WriteFilterParameters(const std::string& path, const FilterRequest& request);
// Arguments after the program's own path: "NO_MR" without a low edge.
std::vector<std::string> CoefficientProgramArguments(const FilterRequest& request);

struct Coefficients {
  int sampling_hz = 0;
  int decimation = 0;
  std::vector<int16_t> first;
  std::vector<int16_t> second;
};

// Reads a result file; false when a line is missing or malformed, a count
// is outside 0..1023, or an index is outside its set or repeated. Values
// are cut to 16 bits.
bool ReadCoefficientFile(const std::string& path, Coefficients& result);

// Writes the request, runs the generator, waits for it (at most its time
// limit) and reads (then deletes) its result. Returns the sum of both
// counts, or -1 with a diagnostic line (or the "unable to find file" message
// when the generator is missing) and the reason in `reason`.
int GenerateCoefficients(const FilterRequest& request, Coefficients& result,
                         const GeneratorOptions& options = {}, std::string* reason = nullptr);

// Appends channel `channel`'s (0-based) coefficient item to `list`:
// BABB, BBP: decimation, count, first set, count, second set; EC: 0,
// count, first set, 0; other kinds 0, 0, 0. A refused or failed generation
// appends an item with zero counts, so the items of the following channels
// keep their places. On success the sampling frequency goes into the
// function's fifth filter word and into word 11 of the channel's image
// block. nullopt when the item is complete, else why the generation was
// refused or failed.
std::optional<std::string> AppendCoefficientItem(CardConfig& config, Words& list,
                                                 CardImage& image, int channel,
                                                 const GeneratorOptions& options = {});

}  // namespace rz
