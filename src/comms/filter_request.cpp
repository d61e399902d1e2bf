// Filter coefficients: request file, generator run, result file and the
// coefficient item of the download word list.
#include "comms/filter_request.h"

#include <filesystem>
#include <memory>

#include "base/messages.h"
#include "base/search_path.h"
#include "cardcfg/code_tables.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace rz {
namespace {

// Each unit of a cutoff word is 0.2 Hz, so a word of 500 gives 100 Hz.
constexpr double kCutoffStepHz = 0.2;
using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Only the low 16 bits of the word count, read as unsigned, so a word of 0x10064 still gives 100,
// which is 20 Hz.
double CutoffHz(int32_t word) { return static_cast<uint16_t>(word) * kCutoffStepHz; }

// fgets stores at most 511 characters and the terminator, so a longer line continues in the next
// call.
bool NextLine(FILE* file, char (&line)[512]) {
  return std::fgets(line, sizeof line, file) != nullptr;
}

// Reads "number of <name>   : n" and the n lines " <name>[i]=v" after it.
bool ReadSet(FILE* file, const char* count_format, const char* item_format,
             std::vector<int16_t>& set) {
  char line[512];
  int count = -1;
  if (!NextLine(file, line) || std::sscanf(line, count_format, &count) != 1 ||
      count < 0 || count > kMaxCoefficients) {
    return false;
  }
  set.assign(static_cast<size_t>(count), 0);
  std::vector<bool> seen(static_cast<size_t>(count), false);
  // Indices may come in any order. Count lines with distinct in-range indices cover each of
  // 0..count-1 exactly once. A count of 0 reads no item lines, and values are cut to int16_t.
  for (int i = 0; i < count; ++i) {
    int index = -1, value = 0;
    if (!NextLine(file, line) || std::sscanf(line, item_format, &index, &value) != 2 ||
        index < 0 || index >= count || seen[static_cast<size_t>(index)]) {
      return false;
    }
    seen[static_cast<size_t>(index)] = true;
    set[static_cast<size_t>(index)] = static_cast<int16_t>(value);
  }
  return true;
}

// Writes the count word, then each value reinterpreted as unsigned 16 bits, so -3 goes out as
// 0xFFFD.
void AppendSet(Words& list, const std::vector<int16_t>& set) {
  list.push_back(static_cast<uint16_t>(set.size()));
  for (int16_t value : set) list.push_back(static_cast<uint16_t>(value));
}

// Three zero words form an empty item for every kind: a zero first word and two zero counts.
void AppendZeroItem(Words& list) { list.insert(list.end(), {0, 0, 0}); }

}  // namespace

RequestPlan BuildFilterRequest(const VibProcessing& function) {
  RequestPlan plan;
  const int kind = KindIndexOfSingle(function.kind);
  const uint16_t low = static_cast<uint16_t>(function.filter[0]);
  const uint16_t high = static_cast<uint16_t>(function.filter[1]);
  FilterRequest& request = plan.request;
  // EC uses only the high cutoff and slope words, filter[1] and filter[3]. It has no low edge, so
  // the generator is started with NO_MR.
  if (kind == kKindEC) {
    request.dc_coupled = true;
    request.has_low_edge = false;
    request.high_hz = CutoffHz(function.filter[1]);
    request.high_slope = function.filter[3];
    plan.status = RequestPlan::Status::kReady;
    return plan;
  }
  // Any kind other than EC, BABB and BBP keeps the default status kNoFilter.
  if (kind != kKindBABB && kind != kKindBBP) return plan;
  // The status is set to refused before the tests, so each early return below keeps it.
  plan.status = RequestPlan::Status::kRefused;
  if (low == 0 && high == 0) {
    plan.refusal = "Both cutoff frequencies are zero";
  } else if (low == 0 && function.filter[3] == 0) {
    plan.refusal = "Low pass slope must be defined";
  }
  if (!plan.refusal.empty()) {
    ShowError(plan.refusal);
    return plan;
  }
  plan.status = RequestPlan::Status::kReady;
  request.has_low_edge = low != 0;
  if (low != 0) {
    request.low_hz = CutoffHz(low);
    request.low_slope = function.filter[2];
  }
  // A zero high cutoff leaves high_hz and high_slope at 0. For example, low 250 and high 0 give
  // only a low edge at 50 Hz.
  if (high != 0) {
    request.high_hz = CutoffHz(high);
    request.high_slope = function.filter[3];
  }
  return plan;
}

std::string FilterParameterText(const FilterRequest& request) {
  // Each %lf prints six decimals, so an edge that is absent is written as 0.000000.
  return fmt::sprintf(
      "passband frequency low    [Hz] = %lf\n"
      "slope low                      = %lf [db/octave]\n"
      "passband frequency high   [Hz] = %lf\n"
      "slope high                     = %lf[db/octave]\n"
      "channel                        = %s\n",
      request.low_hz, request.low_slope, request.high_hz, request.high_slope,
      request.dc_coupled ? "DC" : "AC");
}

bool WriteFilterParameters(const std::string& path, const FilterRequest& request) {
  File file(std::fopen(path.c_str(), "w"), &std::fclose);
  if (!file) return false;
  const std::string text = FilterParameterText(request);
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  // fclose is called through release so that its result counts. A failed flush at close fails the
  // write even when fwrite took every byte.
  return std::fclose(file.release()) == 0 && written;
}

std::vector<std::string> CoefficientProgramArguments(const FilterRequest& request) {
  if (request.has_low_edge) return {};
  return {"NO_MR"};
}

bool ReadCoefficientFile(const std::string& path, Coefficients& result) {
  File file(std::fopen(path.c_str(), "r"), &std::fclose);
  if (!file) return false;
  Coefficients read;
  char line[512];
  // The && chain stops at the first failure. result is assigned only after every part has been
  // read, so a failed read leaves it as it was.
  return NextLine(file.get(), line) &&
         std::sscanf(line, "Sampling Frequency : %d", &read.sampling_hz) == 1 &&
         NextLine(file.get(), line) &&
         std::sscanf(line, "Decimation Factor  : %d", &read.decimation) == 1 &&
         ReadSet(file.get(), "number of coeff1   : %d", " coeff1[%d]=%d", read.first) &&
         ReadSet(file.get(), "number of coeff2   : %d", " coeff2[%d]=%d", read.second) &&
         (result = std::move(read), true);
}

namespace {

int Fail(const GeneratorOptions& options, std::string* reason, const std::string& why,
         const std::string& diagnostic) {
  // Sends the diagnostic only when it is not empty and a sink is set, stores the reason when
  // asked, and always returns -1, so callers can return the result directly.
  if (!diagnostic.empty() && options.diagnostics) options.diagnostics(diagnostic);
  if (reason) *reason = why;
  return -1;
}

// A timeout or a start error uses the process's error text; otherwise the exit status is named.
std::string RunFailure(const ProcessResult& run) {
  if (run.timed_out) return "coefmill " + run.error;
  if (!run.error.empty()) return "coefmill " + run.error;
  return "coefmill ended with exit status " + std::to_string(run.exit_status);
}

}  // namespace

int GenerateCoefficients(const FilterRequest& request, Coefficients& result,
                         const GeneratorOptions& options, std::string* reason) {
  // The request file is written under its fixed relative name before the program is looked up.
  if (!WriteFilterParameters(kFilterParameterFile, request)) {
    return Fail(options, reason, std::string("cannot write ") + kFilterParameterFile,
                std::string("...error opening \"") + kFilterParameterFile + "\"");
  }
  std::optional<std::string> program;
  if (!options.program.empty()) {
    // A given path that does not exist shows the message and fails without a diagnostic line. The
    // search path is not tried in that case.
    if (FileExists(options.program)) program = options.program;
    else ShowError(FormatMessage("Unable to find file: \"%s\"", options.program));
  } else {
    program = FindFile(kCoefficientProgram);
  }
  if (!program) return Fail(options, reason, "coefmill not found", "");
  // A result left over from an earlier run must never pass for this one.
  RemoveFile(kCoefficientFile);
  // The program is started by its absolute path, without the environment, and is stopped after
  // options.time_limit.
  const std::string path = std::filesystem::absolute(*program).string();
  const ProcessResult run = RunAndWait(path, CoefficientProgramArguments(request),
                                       /*pass_environment=*/false, options.time_limit);
  if (!run.ok()) {
    // Any partial result of a failed run is deleted as well.
    RemoveFile(kCoefficientFile);
    const std::string why = RunFailure(run);
    return Fail(options, reason, why, "...error running \"" + path + "\": " + why);
  }
  if (!FileExists(kCoefficientFile)) {
    return Fail(options, reason, std::string("coefmill left no ") + kCoefficientFile,
                std::string("...error opening \"") + kCoefficientFile + "\"");
  }
  const bool read = ReadCoefficientFile(kCoefficientFile, result);
  // The result file is deleted whether or not it could be parsed.
  RemoveFile(kCoefficientFile);
  if (!read) {
    return Fail(options, reason, std::string("bad ") + kCoefficientFile,
                std::string("...error reading \"") + kCoefficientFile + "\"");
  }
  // For example, 31 and 15 coefficients return 46. Two empty sets return 0, which still counts as
  // success.
  return static_cast<int>(result.first.size() + result.second.size());
}

std::optional<std::string> AppendCoefficientItem(CardConfig& config, Words& list,
                                                 CardImage& image, int channel,
                                                 const GeneratorOptions& options) {
  VibProcessing& function = config.vib_proc[channel];
  const RequestPlan plan = BuildFilterRequest(function);
  if (plan.status == RequestPlan::Status::kNoFilter) {
    AppendZeroItem(list);
    return std::nullopt;
  }
  // The refusal message was already shown by BuildFilterRequest; its text becomes the reason for
  // the failure.
  if (plan.status == RequestPlan::Status::kRefused) {
    AppendZeroItem(list);
    return plan.refusal;
  }
  Coefficients coefficients;
  std::string reason;
  if (GenerateCoefficients(plan.request, coefficients, options, &reason) < 0) {
    AppendZeroItem(list);
    return reason;
  }
  // EC sends its single set between two zero words, with no decimation and no second set. BABB and
  // BBP send the decimation and both sets.
  if (KindIndexOfSingle(function.kind) == kKindEC) {
    list.push_back(0);
    AppendSet(list, coefficients.first);
    list.push_back(0);
  } else {
    list.push_back(static_cast<uint16_t>(coefficients.decimation));
    AppendSet(list, coefficients.first);
    AppendSet(list, coefficients.second);
  }
  // filter[4] is written only on success. DownloadConfig keeps these words in its stamp so that a
  // failed send can put them back.
  function.filter[4] = coefficients.sampling_hz;
  image.vib[channel].filter[4] = static_cast<uint16_t>(coefficients.sampling_hz);
  return std::nullopt;
}

}  // namespace rz
