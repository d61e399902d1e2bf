// Rules of the analog output editor: the eighteen card signals with their
// units and scales, the working copy of the signal ranges, the eight output
// groups and the dialog that routes and scales one signal.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"
#include "editors/number_entry.h"

namespace rz {

inline constexpr int kAnalogOutputs = 8;
// The dialog's entry that routes a signal to no output.
inline constexpr int kNoOutputEntry = kAnalogOutputs;
// What an output without a signal shows in its value and unit fields.
inline constexpr const char* kFreeOutputText = "--------";

// How a signal is shown: shown value = stored / scale.
struct SignalScale {
  std::string unit;
  double scale = 1.0;
  std::string format;  // printf format of a shown value
  std::string range;   // range text of the dialog's entries
};
SignalScale ScaleOfSignal(const CardConfig& config, int signal);
// The signal's name in the selection list.
std::string SignalName(int signal);
// A shown value in the stored scale, truncated toward zero. Values that are
// a whole stored step in decimal (0.29 x 100) are not lost to binary
// rounding below the step.
int StoredSignalValue(double shown, double scale);

using SignalTable = std::array<SignalRange, kSignals>;

// AnalogDavudar: works on a copy of the record's table until Store.
//
// Control names: each output group E_GROUPn (n = 1..8) holds the same five
// fields; their controls are named "E_GROUPn_" plus the field's name
// (E_GROUP3_P_MIN_VAL), since one form needs unique names.
class AnalogOutputRules {
 public:
  explicit AnalogOutputRules(CardConfig& config);

  FieldList Fields() const;
  // Copies the working table into the record.
  void Store();
  bool Changed() const;

  SignalTable& Table() { return table_; }
  const SignalTable& Table() const { return table_; }
  const CardConfig& Config() const { return config_; }
  // The signal routed to an analog output 0..7, or -1.
  int SignalOfOutput(int output) const;

 private:
  CardConfig& config_;
  SignalTable table_;
};

// AnalogDialog for one signal of a window's working table.
class AnalogSignalRules {
 public:
  AnalogSignalRules(AnalogOutputRules& window, int signal);

  FieldList Fields() const;
  void Change(const FieldChange& change);
  // Checks the entries (1161 for a typed value outside the range, 468 when
  // the maximum is below the minimum) and writes the signal's row into the
  // working table. False, and nothing written, when a check failed.
  bool Confirm();
  // Per entry of E_JUC_CHANNELS: false for an output carrying another signal.
  std::vector<bool> EnabledEntries() const;

  int Signal() const { return signal_; }

 private:
  AnalogOutputRules& window_;
  int signal_;
  SignalScale scale_;
  int entry_;  // 0..7 an output, kNoOutputEntry none
  NumberEntry min_;
  NumberEntry max_;
};

}  // namespace rz
