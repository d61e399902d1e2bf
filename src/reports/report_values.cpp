// Values of the summary: image decoding, names and times.
#include "reports/report_values.h"

#include <array>
#include <ctime>

#include "cardcfg/code_tables.h"
#include "cardcfg/units.h"
#include "cardcfg/value_format.h"

namespace rz {

FunctionWord DecodeFunctionWord(uint16_t word) {
  // Shift binds tighter than &, so the fields are bits 0-4 kind, 8-9 input, 10-12 the first speed
  // reference and 13-15 the second. Example: 0x2503 gives kind 3, input 1 and both references 1.
  return {word & 0x1F, word >> 8 & 3, word >> 10 & 7, word >> 13 & 7};
}

// Bit 15 marks an assigned signal; its bus line is then the low six bits, 0..63.
int DiscreteLine(uint16_t word) { return (word & 0x8000) != 0 ? (word & 0x3F) : -1; }

int AnalogOutput(const ImageSignal& signal) {
  // Same scheme as DiscreteLine, with the low three bits giving the output.
  return (signal.output & 0x8000) != 0 ? (signal.output & 7) : -1;
}

std::string YesNo(bool yes) { return Zduc(yes ? 215 : 112); }

std::string NoneText() { return Zduc(114); }

std::string SpeedSourceName(int source) {
  if (source <= 0) return Zduc(112);
  if (source == 1) return Zduc(90);
  // Sources from 2 on are passed to message 629 as source minus 1, so source 3 gives 629 with 2.
  return Zduc(629, source - 1);
}

std::string TransmissionName(int transmission) {
  return Zduc(transmission == kVoltageTransmission ? 213 : 28);
}

std::string PowerSupplyName(int choice) {
  // Choices outside 0..4 give empty text rather than a neighbouring message.
  if (choice < 0 || choice > 4) return {};
  return Zduc(348 + choice);
}

std::string RevolutionChoiceName(int rpp) {
  constexpr std::array<int, 3> kTexts = {116, 217, 218};
  if (rpp < 0 || rpp > 2) return {};
  return Zduc(kTexts[static_cast<size_t>(rpp)]);
}

std::string KindLongName(int kind) {
  // Texts of the kind choices by kind index; NONE has no function to name.
  constexpr std::array<int, kProcessingKinds> kTexts = {
      0, 355, 356, 357, 358, 359, 360, 361, 362, 363,
      364, 365, 366, 459, 654, 655, 462, 463, 464, 465};
  // Kind 0 and indexes outside the table give empty text, so slot 0 of kTexts is never read.
  if (kind <= 0 || kind >= kProcessingKinds) return {};
  return Zduc(kTexts[static_cast<size_t>(kind)]);
}

std::string LocalTimeText(int32_t time) {
  const std::time_t t = time;
  std::tm local{};
  char text[32];
  // Falls back to the decimal seconds when the time cannot be converted or the text does not fit.
  // The 19-character form fits the 32-byte buffer.
  if (localtime_r(&t, &local) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0)
    return std::to_string(time);
  return text;
}

std::string CtimeText(int32_t time) {
  const std::time_t t = time;
  std::tm local{};
  char text[64];
  // asctime_r writes a 26-byte text that ends in a newline, which the 64-byte buffer holds. The
  // fallback is the decimal seconds, as in LocalTimeText.
  if (localtime_r(&t, &local) == nullptr || asctime_r(&local, text) == nullptr)
    return std::to_string(time);
  std::string out = text;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string PadRight(std::string text, size_t width) {
  // Text that is already longer than width is kept whole, not cut.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

namespace {

std::string OutputRange(int32_t low, int32_t high, const ProcOutput& out, const std::string& unit) {
  // Detection 0 passes an empty detection text to the range line.
  const std::string detection = out.detection == 0 ? std::string() : DetectionLongName(out.detection);
  std::string text = ReportRangeLine(ValueFromRaw(low, out.fsd), ValueFromRaw(high, out.fsd),
                                     out.fsd, unit, detection);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string SignalRangeText(const CardConfig& config, int signal, int32_t low, int32_t high) {
  if (signal < 0 || signal >= kSignals) return {};
  // Signals are laid out as vibration outputs (channel * kOutputsPerChannel + output), then dual
  // outputs, speeds, raw vibration inputs and raw speed inputs. Each range test below picks one
  // block and rebases the index.
  if (signal < kSignalFirstDual) {
    const int channel = signal / kOutputsPerChannel;
    const int output = signal % kOutputsPerChannel;
    return OutputRange(low, high, config.vib_proc[channel].out[output],
                       OutputUnitName(config, channel, output));
  }
  if (signal < kSignalFirstSpeed) {
    const int pair = signal - kSignalFirstDual;
    return OutputRange(low, high, config.dual_proc[pair].out[0], DualOutputUnitName(config, pair));
  }
  if (signal < kSignalFirstVibRaw) {
    return FormatSpeedRange(low, high, config.speed_text[signal - kSignalFirstSpeed].speed_unit);
  }
  if (signal < kSignalFirstSpeedRaw) {
    return FormatRawSignalRange(low, high, config.vib_input[signal - kSignalFirstVibRaw].transmission);
  }
  return FormatRawSignalRange(low, high,
                              config.speed_input[signal - kSignalFirstSpeedRaw].transmission);
}

}  // namespace rz
