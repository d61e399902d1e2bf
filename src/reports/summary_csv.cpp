// The CSV summary: identification, inputs, processing, relays, analog
// outputs and bus lines, one numbered message per line.
#include "reports/summary_csv.h"

#include <fmt/printf.h>

#include <array>
#include <functional>

#include "base/fixed_text.h"
#include "cardcfg/bus_lines.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/sensitivity.h"
#include "cardcfg/units.h"
#include "cardcfg/value_format.h"
#include "comms/card_image.h"
#include "reports/report_values.h"
#include "reports/signal_names.h"

namespace rz {
namespace {

using Value = std::function<std::string(int)>;

std::string Int(int value) { return fmt::sprintf("%d", value); }
// Tenths prints the value converted by FromTenths with one decimal. OkLevel adds the unit that
// goes with the transmission.
std::string Tenths(int value) { return fmt::sprintf("%.1lf", FromTenths(value)); }
std::string OkLevel(int value, int transmission) {
  return fmt::sprintf("%.3lf %s", OkLevelValue(value), OkLevelUnitName(transmission));
}

// Builds the CSV summary into out_ one section at a time. Each section appends finished lines,
// reading config_ for settings and image_ for the coded words built from it.
class CsvReport {
 public:
  // The image is built once here, so every section reads the same coded words.
  CsvReport(const CardConfig& config, const std::string& name)
      : config_(config), image_(BuildCardImage(config)), name_(name) {}

  // The call order here is the section order in the file. out_ is moved out at the end, so each
  // report serves one Build.
  std::string Build() {
    General();
    VibInputs();
    SpeedInputs();
    Functions();
    Outputs();
    OutputAlarms(0);
    OutputAlarms(1);
    Relays();
    AnalogAndBus();
    return std::move(out_);
  }

 private:
  void Line(const std::string& text) {
    out_ += text;
    out_ += '\n';
  }
  // The leading and trailing newline, plus the newline that Line adds, put an empty line before
  // and after the heading text.
  void Heading(int number) { Line(fmt::sprintf("\n%s\n", Zduc(number))); }

  // A line of message `number` with one value per vibration channel.
  void Four(int number, const Value& value) {
    // Each value is CSV-escaped before it is placed in the message; the separators between values
    // come from the message text.
    Line(Zduc(number, CsvField(value(0)), CsvField(value(1)), CsvField(value(2)),
              CsvField(value(3))));
  }
  void Two(int number, const Value& value) {
    Line(Zduc(number, CsvField(value(0)), CsvField(value(1))));
  }
  void Six(int number, const Value& value) {
    Line(Zduc(number, CsvField(value(0)), CsvField(value(1)), CsvField(value(2)),
              CsvField(value(3)), CsvField(value(4)), CsvField(value(5))));
  }

  void General() {
    Line(Zduc(671));
    Line(Zduc(672, CsvField(GetText(config_.machine_type[0]))));
    Line(Zduc(673, CsvField(GetText(config_.machine_type[1]))));
    Line(Zduc(674, CsvField(GetText(config_.machine_model[0]))));
    Line(Zduc(675, CsvField(GetText(config_.machine_model[1]))));
    Line(Zduc(676, CsvField(GetText(config_.machine_tag[0]))));
    Line(Zduc(677, CsvField(GetText(config_.machine_tag[1]))));
    Line(Zduc(678, CsvField(GetText(config_.location))));
    Line(Zduc(679, CsvField(GetText(config_.rack_id))));
    Line(Zduc(680, int{config_.slot_number}));
    Line(Zduc(681, CsvField(name_)));
    // The ctime text's own newline ends the line.
    Line(Zduc(682, config_.download_time == 0 ? Zduc(683) : CtimeText(config_.download_time)));
  }

  void VibInputs() {
    const auto& text = config_.vib_text;
    const auto& in = config_.vib_input;
    Heading(684);
    Line(Zduc(685));
    Four(686, [&](int v) { return SensorFamilyName(text[v].family); });
    Four(687, [&](int v) { return GetText(text[v].sensor_type); });
    Four(688, [&](int v) { return GetText(text[v].conditioner); });
    Four(689, [&](int v) { return GetText(text[v].tag); });
    Four(690, [&](int v) { return YesNo(in[v].connected != 0); });
    Four(691, [&](int v) { return VibInputUnitName(config_, v); });
    // Each channel has three fields: the sensitivity printed with %g, its unit and the input's
    // unit. The message below takes them channel by channel, twelve arguments in all.
    const auto field = [&](int v, int part) {
      switch (part) {
        case 0:
          return CsvField(fmt::sprintf("%g", DecodeSensitivity(in[v].sens_mantissa,
                                                               in[v].sens_exponent,
                                                               in[v].transmission)));
        case 1: return CsvField(SensitivityUnitName(in[v].transmission));
        default: return CsvField(VibInputUnitName(config_, v));
      }
    };
    Line(Zduc(692, field(0, 0), field(0, 1), field(0, 2), field(1, 0), field(1, 1), field(1, 2),
              field(2, 0), field(2, 1), field(2, 2), field(3, 0), field(3, 1), field(3, 2)));
    Four(693, [&](int v) {
      // Value and unit form one field and are escaped together.
      return fmt::sprintf("%d %s", int{in[v].signal_dynamic}, VibInputUnitName(config_, v));
    });
    Four(694, [&](int v) { return PowerSupplyName(in[v].power_supply); });
    Four(695, [&](int v) { return TransmissionName(in[v].transmission); });
    Four(696, [&](int v) { return OkLevel(in[v].upper_ok_level, in[v].transmission); });
    Four(697, [&](int v) { return OkLevel(in[v].lower_ok_level, in[v].transmission); });
  }

  void SpeedInputs() {
    const auto& text = config_.speed_text;
    const auto& in = config_.speed_input;
    Heading(698);
    Line(Zduc(699));
    Two(700, [&](int s) { return GetText(text[s].tag); });
    Two(701, [&](int s) { return GetText(text[s].sensor_type); });
    Two(702, [&](int s) { return GetText(text[s].conditioner); });
    Two(703, [&](int s) { return SpeedSourceName(in[s].source); });
    Two(704, [&](int s) { return TransmissionName(in[s].transmission); });
    Two(705, [&](int s) { return OkLevel(in[s].upper_ok_level, in[s].transmission); });
    Two(706, [&](int s) { return OkLevel(in[s].lower_ok_level, in[s].transmission); });
    Two(707, [&](int s) {
      // Both texts are three characters long, so the field keeps one width.
      return std::string(text[s].speed_unit == kSpeedUnitHz ? "Hz " : "RPM");
    });
    Two(708, [&](int s) { return Zduc(in[s].edge != 0 ? 56 : 709); });
    Two(710, [&](int s) { return Int(in[s].ratio_numerator); });
    Two(711, [&](int s) { return Int(in[s].ratio_denominator); });
    Two(712, [&](int s) { return Int(in[s].wheel_number); });
    for (int a = 0; a < kAlarmsPerSpeed; ++a) {
      // Each speed alarm takes five consecutive messages: the first alarm uses 713-717 and the
      // second 718-722. The order is level, hysteresis, delay, enable, latch.
      const int first = a == 0 ? 713 : 718;
      const auto alarm = [&](int s) -> const LevelAlarm& {
        // The lambda reads a when it is called. Two evaluates all its values before the loop moves
        // on.
        return config_.speed_alarms[s].alarm[a];
      };
      Two(first, [&](int s) { return FormatSpeed(alarm(s).level, text[s].speed_unit); });
      Two(first + 1, [&](int s) { return FormatSpeed(alarm(s).hysteresis, text[s].speed_unit); });
      Two(first + 2, [&](int s) { return FormatDelay(alarm(s).delay); });
      Two(first + 3, [&](int s) { return YesNo(alarm(s).enable != 0); });
      Two(first + 4, [&](int s) { return YesNo(alarm(s).latch != 0); });
    }
  }

  // Function f: 0..3 single-channel, 4..5 dual-channel.
  FunctionWord Function(int f) const {
    // Indexes below kVibChannels read the vibration function words; higher ones read the dual
    // words at f - kVibChannels.
    return DecodeFunctionWord(f < kVibChannels ? image_.vib[f].function
                                               : image_.dual[f - kVibChannels].function);
  }
  int FilterWord(int f, int i) const {
    return f < kVibChannels ? config_.vib_proc[f].filter[i]
                            : config_.dual_proc[f - kVibChannels].filter[i];
  }
  static std::string Reference(int reference) {
    // Reference 0 means no speed reference and prints the none text; any other reference prints
    // its number.
    return reference == 0 ? NoneText() : Int(reference);
  }

  void Functions() {
    Heading(743);
    Line(Zduc(744));
    Six(745, [&](int f) { return KindName(Function(f).kind); });
    Six(746, [&](int f) {
      // Inputs are shown counting from 1.
      if (f < kVibChannels) return Int(Function(f).input + 1);
      // A dual function shows the inputs of two single functions as "x/y". f = kVibChannels uses
      // functions 0 and 1, and the next f uses 2 and 3.
      const int a = 2 * (f - kVibChannels);
      return fmt::sprintf("%d/%d", Function(a).input + 1, Function(a + 1).input + 1);
    });
    Six(747, [&](int f) { return Reference(Function(f).speed_ref1); });
    Six(748, [&](int f) { return Reference(Function(f).speed_ref2); });
    for (int i = 0; i < kFilterWords; ++i) {
      // Each filter word gets its own line, with messages from 749 on. i is read inside the call,
      // before the loop advances.
      Six(749 + i, [&](int f) { return Int(FilterWord(f, i)); });
    }
  }

  void Outputs() {
    Heading(723);
    for (int o = 0; o < kOutputsPerChannel; ++o) {
      const auto out = [&](int v) -> const ProcOutput& { return config_.vib_proc[v].out[o]; };
      // Each output of the vibration channels gets a line with its number counting from 1,
      // followed by seven rows of values.
      Line(Zduc(735, Int(o + 1)));
      Four(736, [&](int v) { return YesNo(OutputUsed(image_.vib[v].out[o])); });
      Four(737, [&](int v) { return OutputUnitName(config_, v, o); });
      Four(738, [&](int v) { return DetectionLongName(out(v).detection); });
      Four(739, [&](int v) { return Int(out(v).rrt); });
      Four(740, [&](int v) { return Tenths(out(v).rdt); });
      Four(741, [&](int v) { return RevolutionChoiceName(out(v).rpp); });
      Four(742, [&](int v) { return Int(out(v).fsd); });
    }
    // Dual functions show only their first output.
    const auto dual = [&](int d) -> const ProcOutput& { return config_.dual_proc[d].out[0]; };
    Line(Zduc(989));
    Two(990, [&](int d) { return YesNo(OutputUsed(image_.dual[d].out)); });
    Two(991, [&](int d) { return DualOutputUnitName(config_, d); });
    Two(992, [&](int d) { return DetectionLongName(dual(d).detection); });
    Two(993, [&](int d) { return Int(dual(d).rrt); });
    Two(994, [&](int d) { return Tenths(dual(d).rdt); });
    Two(995, [&](int d) { return RevolutionChoiceName(dual(d).rpp); });
    Two(996, [&](int d) { return Int(dual(d).fsd); });
  }

  // The alarms of channels 1 and 2 (block 0) or 3 and 4 (block 1): values of
  // output 1 and 2 of the first channel, then of the second.
  void OutputAlarms(int block) {
    // k runs 0..3: k / 2 picks the channel within the block and k % 2 picks the output. Example:
    // block 1 with k = 3 gives channel index 3, output index 1.
    const auto out = [&](int k) -> const ProcOutput& {
      return config_.vib_proc[2 * block + k / 2].out[k % 2];
    };
    Heading(1023);
    Line(Zduc(block == 0 ? 1024 : 1048));
    // This is the alarm order in the file. Message numbers run from 1001 with five per alarm, so
    // the four alarms use 1001-1020.
    constexpr int kOrder[] = {kDangerHigh, kAlertHigh, kAlertLow, kDangerLow};
    int number = 1001;
    for (int a : kOrder) {
      const auto value = [&](int k, int32_t raw) {
        // Levels and hysteresis are stored raw and are scaled by the output's own fsd.
        return FormatOutputValue(ValueFromRaw(raw, out(k).fsd), out(k).fsd);
      };
      Four(number++, [&](int k) { return value(k, out(k).alarm[a].level); });
      Four(number++, [&](int k) { return value(k, out(k).alarm[a].hysteresis); });
      Four(number++, [&](int k) { return FormatDelay(out(k).alarm[a].delay); });
      Four(number++, [&](int k) { return YesNo(out(k).alarm[a].enable != 0); });
      Four(number++, [&](int k) { return YesNo(out(k).alarm[a].latch != 0); });
    }
    Four(1025, [&](int k) { return AdaptiveModeName(out(k).adaptive_mode); });
    Four(1026, [&](int k) {
      // The single factor is shown only in mode 7; other modes leave the field empty. The per-band
      // lines that follow are written in every mode.
      return out(k).adaptive_mode == 7 ? Tenths(out(k).adaptive_factor[0]) : std::string();
    });
    for (int band = 0; band < kAdaptiveBands; ++band) {
      // Band lines pass plain numbers, which are not passed through CsvField.
      Line(Zduc(1027, Int(band + 1), Int(out(0).adaptive_speed[band]),
                Int(out(1).adaptive_speed[band]), Int(out(2).adaptive_speed[band]),
                Int(out(3).adaptive_speed[band])));
      Line(Zduc(1028, Int(band + 1), Tenths(out(0).adaptive_factor[band]),
                Tenths(out(1).adaptive_factor[band]), Tenths(out(2).adaptive_factor[band]),
                Tenths(out(3).adaptive_factor[band])));
    }
  }

  static std::string AdaptiveModeName(int mode) {
    // Modes 0 and 7 have their own texts. Any other mode m goes to message 1112 with m - 1, so
    // mode 3 gives 1112 with 2.
    if (mode == 0) return Zduc(1110);
    if (mode == 7) return Zduc(1111);
    return Zduc(1112, mode - 1);
  }

  void Relays() {
    Heading(724);
    Line(Zduc(725));
    for (int r = 0; r < kRelays; ++r) {
      const std::string description = RelayDescription(image_.relay[r]);
      // A relay that selects nothing prints the none text instead of an empty field.
      Line(Zduc(726, r + 1, CsvField(description.empty() ? NoneText() : description)));
    }
    // An empty line separates the relays from the logic words.
    Line(std::string());
    for (int w = 0; w < kLogicWords; ++w) {
      const std::string description = LogicWordDescription(image_.logic_word[w]);
      Line(Zduc(727, w + 1, CsvField(description.empty() ? NoneText() : description)));
    }
  }

  std::string SignalOnLine(int line) const {
    // Scans the discrete signals in order, so the lowest-numbered signal on the line wins. A line
    // that no signal uses prints the none text.
    for (int signal = 0; signal < kDiscreteSignals; ++signal) {
      if (DiscreteLine(image_.discrete[signal]) == line) return DiscreteSignalName(signal);
    }
    return NoneText();
  }

  void BusLines(int first, int last) {
    for (int line = first; line <= last; ++line) {
      // Each line is written as the bus-line name and its signal, without a message.
      Line(fmt::sprintf("%s,%s", CsvField(BusLineName(line)), CsvField(SignalOnLine(line))));
    }
  }

  void AnalogOutputs() {
    // The outputs 0..7 are exactly the values AnalogOutput can return.
    for (int output = 0; output < 8; ++output) {
      int driver = -1;
      // The lowest-numbered signal that drives the output is taken, and the scan stops there.
      for (int signal = 0; signal < kSignals && driver < 0; ++signal) {
        if (AnalogOutput(image_.signal[signal]) == output) driver = signal;
      }
      if (driver < 0) {
        // An output that no signal drives still gets its line, with the none text and an empty
        // range.
        Line(Zduc(729, output + 1, CsvField(NoneText()), std::string()));
        continue;
      }
      // The range shown is the stored limits of the driving signal.
      const SignalRange& range = config_.signal_range[driver];
      Line(Zduc(729, output + 1, CsvField(AnalogSignalName(driver)),
                CsvField(SignalRangeText(config_, driver, range.low, range.high))));
    }
  }

  void AnalogAndBus() {
    Heading(728);
    BusLines(0, 3);
    Line(std::string());
    AnalogOutputs();
    Line(std::string());
    BusLines(4, 19);
    Line(std::string());
    BusLines(48, 63);
  }

  // config_ and name_ are references, so the caller's config and name must outlive the CsvReport.
  const CardConfig& config_;
  const CardImage image_;
  const std::string& name_;
  std::string out_;
};

}  // namespace

std::string CsvField(const std::string& value) {
  // Only values holding a comma, quote, CR or LF are quoted, and inner quotes are doubled.
  // Example: a"b,c becomes "a""b,c".
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvBody(const CardConfig& config, const std::string& config_name) {
  return CsvReport(config, config_name).Build();
}

bool WriteCsvBody(const CardConfig& config, std::FILE* file, const std::string& config_name) {
  const std::string body = CsvBody(config, config_name);
  // Returns true only when every byte of the body is written.
  return std::fwrite(body.data(), 1, body.size(), file) == body.size();
}

bool WriteRackCsv(const std::vector<const CardConfig*>& cards, std::FILE* file) {
  for (const CardConfig* card : cards) {
    // Each card's body is followed by two newlines. The first failure stops the loop, and what was
    // already written stays in the file. An empty list writes nothing and returns true.
    if (!WriteCsvBody(*card, file) || std::fputs("\n\n", file) == EOF) return false;
  }
  return true;
}

}  // namespace rz
