// The text report: general block, speed inputs, vibration channels, dual
// functions, relays and discrete signals, in this order.
#include "reports/summary_text.h"

#include <fmt/printf.h>

#include "base/fixed_text.h"
#include "cardcfg/bus_lines.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"
#include "cardcfg/units.h"
#include "cardcfg/value_format.h"
#include "reports/report_values.h"
#include "reports/signal_names.h"

namespace rz {
namespace {

// Rules and columns that line up the report's tables. The speed and alarm rules start at the same
// column as their value headings, which are 27 and 24 characters in.
const std::string kSeparator(80, '-');
const std::string kSpeedRule = std::string(27, ' ') + std::string(36, '-');
const std::string kAlarmRule = std::string(24, ' ') + std::string(36, '-');
const std::string kRelayRule = "  ---------------";
const std::string kLogicRule = "  ------------------";
const std::string kDiscreteRule = "    " + std::string(76, '-');

constexpr size_t kSpeedColumn = 27;
constexpr size_t kAlarmColumn = 24;
constexpr size_t kValueWidth = 12;

// A label filled to its column; a longer one (a translation) keeps one
// blank before the values.
std::string Column(const std::string& label, size_t width) {
  // For example, Column("  Alarm 1", 27) pads the label to 27 characters. A 30-character label
  // comes back as 31 characters, so the value columns after it shift right.
  return label.size() < width ? PadRight(label, width) : label + " ";
}

// What the report needs to print one processing output.
struct OutputView {
  // References into the record and the image. The view lives only for the OutputBlock call it is
  // built for.
  const ProcOutput& out;
  const ImageOutput& coded;
  std::string unit;
  std::string tag;
  int signal;             // index into signal_range and the image's signals
  int speed_unit;         // of the adaptive speed source
  // Message 248 titles a channel's first output and each dual output; 249 titles every later
  // output.
  int title_message;      // 248 or 249
};

// Builds the report for one card. It reads the record for texts, tags and numeric settings, and
// the image for coded functions, filters, relays and discrete signals.
class TextReport {
 public:
  TextReport(const CardConfig& config, const CardImage& image, const std::string& name)
      : config_(config), image_(image), name_(name) {}

  // The sections are emitted in a fixed order into one writer. Take() hands over the collected
  // lines, so Build is meant to run once per object.
  ReportLines Build() {
    General();
    for (int s = 0; s < kSpeedChannels; ++s) SpeedInput(s);
    for (int v = 0; v < kVibChannels; ++v) VibChannel(v);
    for (int d = 0; d < kDualChannels; ++d) DualFunction(d);
    Relays();
    Discrete();
    return out_.Take();
  }

 private:
  void General() {
    out_.Line(Zduc(665, GetText(config_.rack_id), int{config_.slot_number}), true, 1, 1);
    out_.Line(Zduc(666, GetText(config_.machine_tag[0]), GetText(config_.machine_tag[1])));
    out_.Line(name_.empty() ? Zduc(667) : Zduc(668, name_));
    // A download time of 0 prints message 669 instead of a formatted local time.
    out_.Line(config_.download_time == 0 ? Zduc(669)
                                         : Zduc(670, LocalTimeText(config_.download_time)));
  }

  void SpeedInput(int s) {
    const SensorText& text = config_.speed_text[s];
    const rz::SpeedInput& in = config_.speed_input[s];
    const std::string tag = GetText(text.tag);
    const std::string type = GetText(text.sensor_type);
    const std::string conditioner = GetText(text.conditioner);
    const std::string ok_unit = OkLevelUnitName(in.transmission);
    out_.Line(kSeparator);
    out_.Line(tag.empty() ? Zduc(973, s + 1) : Zduc(972, s + 1, tag));
    out_.Line("  " + (conditioner.empty() ? Zduc(975, type) : Zduc(974, type, conditioner)));
    out_.Line("  " + Zduc(976, SpeedSourceName(in.source), int{in.source}));
    out_.Line("  " + Zduc(977, OkLevelValue(in.upper_ok_level), OkLevelValue(in.lower_ok_level),
                          ok_unit));
    out_.Line("  " + Zduc(978, int{in.ratio_numerator}, int{in.ratio_denominator},
                          int{in.wheel_number}));
    // "Hz " keeps the column of the RPM texts.
    const std::string unit = text.speed_unit == kSpeedUnitHz ? "Hz " : "RPM";
    // The header line of the alarm table; message 788 starts at the speed column.
    out_.Line(Column("  " + Zduc(979, unit), kSpeedColumn) + Zduc(788));
    out_.Line(kSpeedRule);
    for (int a = 0; a < kAlarmsPerSpeed; ++a) {
      const LevelAlarm& alarm = config_.speed_alarms[s].alarm[a];
      const std::string label = Column("  " + Zduc(1102, a + 1), kSpeedColumn);
      // A disabled alarm keeps its row, with message 1103 in place of level, hysteresis and delay.
      if (alarm.enable == 0) {
        out_.Line(label + Zduc(1103));
        continue;
      }
      // Level and hysteresis are each padded to 12 characters in the input's own speed unit,
      // followed by the delay and, when latching, the latch mark.
      out_.Line(label + PadRight(FormatSpeed(alarm.level, text.speed_unit), kValueWidth) +
                PadRight(FormatSpeed(alarm.hysteresis, text.speed_unit), kValueWidth) +
                FormatDelay(alarm.delay) + LatchMark(alarm));
    }
  }

  static std::string LatchMark(const LevelAlarm& alarm) {
    return alarm.latch != 0 ? "  " + Zduc(1104) : std::string();
  }

  // A channel prints nothing when it is neither connected nor given a function. A connected
  // channel with no function prints only its input lines. A function on an unconnected channel
  // prints only the processing lines.
  void VibChannel(int v) {
    const VibInput& in = config_.vib_input[v];
    const ImageVib& coded = image_.vib[v];
    const FunctionWord fn = DecodeFunctionWord(coded.function);
    if (in.connected == 0 && fn.kind == 0) return;
    out_.Line(kSeparator);
    if (in.connected != 0) VibInputLines(v);
    if (fn.kind == 0) return;
    out_.Line(Zduc(822, v + 1, KindName(fn.kind)), true);
    // The detection named here is always the first output's.
    out_.Line("  " + Zduc(823, DetectionLongName(config_.vib_proc[v].out[0].detection)));
    SpeedReferences(fn);
    out_.Line("  " + KindLongName(fn.kind));
    ParameterLines(fn.kind, coded.filter, v);
    for (int o = 0; o < kOutputsPerChannel; ++o) {
      const ProcOutput& out = config_.vib_proc[v].out[o];
      // Output tags and signals use OutputIndex with 1-based channel and output numbers. For
      // example, channel v=0, output o=1 uses OutputIndex(1, 2).
      OutputBlock({out, coded.out[o], OutputUnitName(config_, v, o),
                   GetText(config_.out_tag[OutputIndex(v + 1, o + 1)]), OutputIndex(v + 1, o + 1),
                   AdaptiveSpeedUnit(out), o == 0 ? 248 : 249});
    }
  }

  void VibInputLines(int v) {
    const SensorText& text = config_.vib_text[v];
    const VibInput& in = config_.vib_input[v];
    const std::string tag = GetText(text.tag);
    const std::string type = GetText(text.sensor_type);
    const std::string conditioner = GetText(text.conditioner);
    const std::string unit = VibInputUnitName(config_, v);
    const std::string electrical = SensitivityUnitName(in.transmission);
    const std::string ok_unit = OkLevelUnitName(in.transmission);
    out_.Line(tag.empty() ? Zduc(816, v + 1) : Zduc(815, v + 1, tag), true, 1, 1);
    out_.Line("  " + (conditioner.empty() ? Zduc(818, type) : Zduc(817, type, conditioner)));
    const double sensitivity =
        DecodeSensitivity(in.sens_mantissa, in.sens_exponent, in.transmission);
    out_.Line("  " + Zduc(819, sensitivity, electrical, unit, int{in.signal_dynamic}, unit));
    out_.Line("  " + Zduc(820, PowerSupplyName(in.power_supply)));
    out_.Line("  " + Zduc(821, OkLevelValue(in.upper_ok_level), ok_unit,
                          OkLevelValue(in.lower_ok_level), ok_unit));
  }

  void SpeedReferences(const FunctionWord& fn) {
    SpeedReference(fn.speed_ref1, 824, 825);
    SpeedReference(fn.speed_ref2, 826, 827);
  }

  void SpeedReference(int reference, int with_tag, int without_tag) {
    // References outside 1..kSpeedChannels, such as 0 for no reference, print no line.
    if (reference < 1 || reference > kSpeedChannels) return;
    const std::string tag = GetText(config_.speed_text[reference - 1].tag);
    out_.Line("  " + (tag.empty() ? Zduc(without_tag, reference)
                                  : Zduc(with_tag, reference, tag)));
  }

  // The speed unit of the input an output's adaptive monitoring follows:
  // modes 2 and 3 choose speed inputs 1 and 2; RPM otherwise.
  int AdaptiveSpeedUnit(const ProcOutput& out) const {
    const int input = out.adaptive_mode - 2;
    if (input < 0 || input >= kSpeedChannels) return kSpeedUnitRpm;
    return config_.speed_text[input].speed_unit;
  }

  // Same 1-based rule as SpeedReference; a reference outside the range falls back to RPM.
  int SpeedUnitOf(int reference) const {
    if (reference < 1 || reference > kSpeedChannels) return kSpeedUnitRpm;
    return config_.speed_text[reference - 1].speed_unit;
  }

  // The settings of a function in the units the editor shows them in.
  void ParameterLines(int kind, const uint16_t (&filter)[kFilterWords], int v) {
    // Reads a filter word as signed 16-bit, so 0xFFFF prints as -1.
    const auto word = [&](int i) { return static_cast<int>(static_cast<int16_t>(filter[i])); };
    switch (kind) {
      case kKindBABB:
      case kKindBBP:
        out_.Line("  " + Zduc(1105, FirstFilterWordValue(filter[0]),
                              FirstFilterWordValue(filter[1]), word(2), word(3)));
        break;
      case kKindEC:
        out_.Line("  " + Zduc(1106, FirstFilterWordValue(filter[1]), word(3)));
        break;
      case kKindNB: {
        // The speed range is shown in the unit of the function's first speed reference, read again
        // from the coded function word. Only the low three bits of filter[0] are printed.
        const int ref = DecodeFunctionWord(image_.vib[v].function).speed_ref1;
        const int unit = SpeedUnitOf(ref);
        out_.Line("  " + Zduc(1107, FormatSpeedRange(filter[1], filter[2], unit), filter[0] & 7));
        break;
      }
      case kKindNBFS:
        out_.Line("  " + Zduc(1108, FormatSpeed(word(0), kSpeedUnitRpm)));
        break;
      default:
        out_.Line("  " + Zduc(1109, word(0), word(1), word(2), word(3)));
        break;
    }
  }

  void OutputBlock(const OutputView& view) {
    // Outputs the coded image marks as unused print no block at all, not even a title.
    if (!OutputUsed(view.coded)) return;
    const ProcOutput& out = view.out;
    const std::string detection = DetectionLongName(out.detection);
    out_.Line("  " + Zduc(view.title_message));
    // The detection name is appended only for a nonzero detection.
    out_.Line(out.detection == 0
                  ? fmt::sprintf("    FSD = %d %s", int{out.fsd}, view.unit)
                  : fmt::sprintf("    FSD = %d %s _ %s", int{out.fsd}, view.unit, detection));
    TimeSettings(out, view.tag);
    AnalogOutputLine(view);
    AlarmTable(out);
    AdaptiveLines(out, view.speed_unit);
    out_.Empty();
  }

  // The detection decides which time setting the card uses.
  void TimeSettings(const ProcOutput& out, const std::string& tag) {
    // Detection 0 prints no time line. Detections 1 and 2 print rdt through FromTenths. Detection
    // 8 prints the rpp choice name. Any other detection prints rrt as an integer. A tag line
    // follows whenever the tag is non-empty.
    switch (out.detection) {
      case 0:
        break;
      case 1:
      case 2:
        out_.Line("    " + Zduc(943, FromTenths(out.rdt)));
        break;
      case 8:
        out_.Line("    " + Zduc(944, RevolutionChoiceName(out.rpp)));
        break;
      default:
        out_.Line("    " + Zduc(942, int{out.rrt}));
        break;
    }
    if (!tag.empty()) out_.Line("    " + Zduc(945, tag));
  }

  void AnalogOutputLine(const OutputView& view) {
    // A negative result means the signal drives no analog output. The printed output number is
    // 1-based.
    const int output = AnalogOutput(image_.signal[view.signal]);
    if (output < 0) return;
    const SignalRange& range = config_.signal_range[view.signal];
    out_.Line("    " + Zduc(1101, output + 1,
                            SignalRangeText(config_, view.signal, range.low, range.high)));
  }

  void AlarmTable(const ProcOutput& out) {
    out_.Line(std::string(kAlarmColumn, ' ') + Zduc(788));
    out_.Line(kAlarmRule);
    // Danger before alert, high before low, as the card ranks them.
    constexpr int kOrder[] = {kDangerHigh, kAlertHigh, kAlertLow, kDangerLow};
    for (int a : kOrder) {
      const LevelAlarm& alarm = out.alarm[a];
      if (alarm.enable == 0) continue;
      // Each alarm's label message is its index a added to 782 for a latching alarm or to 771
      // otherwise. Disabled alarms are left out of the table.
      const int label = (alarm.latch != 0 ? 782 : 771) + a;
      out_.Line(Column("    " + Zduc(label), kAlarmColumn) +
                PadRight(FormatOutputValue(ValueFromRaw(alarm.level, out.fsd), out.fsd),
                         kValueWidth) +
                PadRight(FormatOutputValue(ValueFromRaw(alarm.hysteresis, out.fsd), out.fsd),
                         kValueWidth) +
                FormatDelay(alarm.delay));
    }
  }

  void AdaptiveLines(const ProcOutput& out, int speed_unit) {
    // Mode 0 prints message 760 and no bands. Mode 7 prints a single factor, the first one. Any
    // other mode prints message 762 with mode − 1 and then one line per band.
    if (out.adaptive_mode == 0) {
      out_.Line("    " + Zduc(760));
      return;
    }
    if (out.adaptive_mode == 7) {
      out_.Line("    " + Zduc(761, FromTenths(out.adaptive_factor[0])));
      return;
    }
    out_.Line("    " + Zduc(762, out.adaptive_mode - 1));
    // Band b spans adaptive_speed[b] to adaptive_speed[b+1], so the loop stops one short of
    // kAdaptiveBands. A factor of 0 skips the band. A factor of 1000 or more prints message 764
    // with no factor value; a smaller factor prints message 763 with FromTenths(factor).
    for (int band = 0; band + 1 < kAdaptiveBands; ++band) {
      const int factor = out.adaptive_factor[band];
      if (factor == 0) continue;
      const std::string range = FormatSpeedRange(out.adaptive_speed[band],
                                                 out.adaptive_speed[band + 1], speed_unit);
      out_.Line("      " + (factor >= 1000 ? Zduc(764, band + 1, range)
                                            : Zduc(763, band + 1, range, FromTenths(factor))));
    }
  }

  void DualFunction(int d) {
    const ImageDual& coded = image_.dual[d];
    const FunctionWord fn = DecodeFunctionWord(coded.function);
    if (fn.kind == 0) return;
    const DualProcessing& proc = config_.dual_proc[d];
    out_.Line(kSeparator);
    // Each dual function joins two channels: d = 0 is channels 1 and 2, and d = 1 is channels 3
    // and 4.
    out_.Line(Zduc(795, 2 * d + 1, 2 * d + 2, KindName(fn.kind)));
    out_.Line("  " + KindLongName(fn.kind));
    // A dual has one output. Its signal index comes after the channel outputs, at kSignalFirstDual
    // + d.
    OutputBlock({proc.out[0], coded.out, DualOutputUnitName(config_, d),
                 GetText(config_.dual_out_tag[d]), kSignalFirstDual + d,
                 AdaptiveSpeedUnit(proc.out[0]), 248});
  }

  void Relays() {
    out_.Line(kSeparator);
    out_.Line(Zduc(296), true, 1, 1);
    out_.Line("  " + Zduc(293));
    out_.Line(kRelayRule);
    for (int r = 0; r < kRelays; ++r) {
      const std::string description = RelayDescription(image_.relay[r]);
      // A relay with an empty description is left out. Every logic word gets a line, with the
      // "none" text when its description is empty.
      if (!description.empty()) out_.ListLine(fmt::sprintf("    BF%d: %s", r + 1, description));
    }
    out_.Line("  " + Zduc(294));
    out_.Line(kLogicRule);
    for (int w = 0; w < kLogicWords; ++w) {
      const std::string description = LogicWordDescription(image_.logic_word[w]);
      out_.ListLine(fmt::sprintf("    AF%d: %s", w + 1,
                                 description.empty() ? NoneText() : description));
    }
  }

  void Discrete() {
    bool any = false;
    // The whole section, separator included, is skipped unless at least one discrete word is on a
    // bus line (DiscreteLine ≥ 0).
    for (uint16_t word : image_.discrete) any = any || DiscreteLine(word) >= 0;
    if (!any) return;
    out_.Line(kSeparator);
    out_.Line(Zduc(151), true, 1, 1);
    out_.Line("    " + Zduc(971));
    out_.Line(kDiscreteRule);
    // Rows are sorted by bus line, then by signal index. Each row is the line number in 15
    // columns, the line name cut or padded to 30, then the signal name.
    for (int line = 0; line < kBusLines; ++line) {
      for (int signal = 0; signal < kDiscreteSignals; ++signal) {
        if (DiscreteLine(image_.discrete[signal]) != line) continue;
        out_.Line(fmt::sprintf("    %-15d%-30.30s%s", line, BusLineName(line),
                               DiscreteSignalName(signal)));
      }
    }
  }

  // The references must outlive the object. SummaryReport builds and uses the object within one
  // expression, so the caller's arguments stay valid throughout.
  const CardConfig& config_;
  const CardImage& image_;
  const std::string& name_;
  ReportWriter out_;
};

}  // namespace

ReportLines SummaryReport(const CardConfig& config, const CardImage& image,
                          const std::string& config_name) {
  return TextReport(config, image, config_name).Build();
}

// Builds a fresh image from the record on each call.
ReportLines SummaryReport(const CardConfig& config, const std::string& config_name) {
  return SummaryReport(config, BuildCardImage(config), config_name);
}

}  // namespace rz
