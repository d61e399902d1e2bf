// A card record, numbered message texts, a recording user interface and a
// small sensor library for the tests of the input editors' rules.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/editor_field.h"
#include "base/message_table.h"
#include "cardcfg/card_config.h"
#include "cardcfg/sensitivity.h"
#include "cardcfg/sensor_library.h"
#include "support/message_fixture.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace rz::test {

// Two AC entries of one type with different conditioners, a DC entry, and
// a speed sensor whose entry leaves the phonic wheel unset.
inline const char* kSmallLibrary =
    "FAMILY: AC\nSENSTYPE: Accel 100\nCONDTYPE: Direct\nSSU: 0\nSPS: 1\nSTM: 1\n"
    "VICSR: 100\nVICSDR: 50\nSUOKL: 18000\nSLOKL: 2000\nENDTYPE\n"
    "FAMILY: AC\nSENSTYPE: Accel 100\nCONDTYPE: Line 4-20\nSSU: 0\nSPS: 3\nSTM: 0\n"
    "VICSR: 320\nVICSDR: 40\nSUOKL: 20500\nSLOKL: 3500\nENDTYPE\n"
    "FAMILY: DC\nSENSTYPE: Probe 8mm\nCONDTYPE: Driver 5m\nSSU: 4\nSPS: 2\nSTM: 1\n"
    "VICSR: 7.87\nVICSDR: 2000\nSUOKL: -2000\nSLOKL: -18000\nENDTYPE\n"
    "FAMILY: SPD\nSENSTYPE: Pickup\nCONDTYPE: None\nSTM: 1\nTRN: 2\nTRD: 3\nSFEDT: 1\n"
    "SUOKL: 15000\nSLOKL: 1000\nENDTYPE\n";

class InputFixture : public ::testing::Test {
 protected:
  InputFixture()
      : entries_(NumberedMessages(
            {28, 56, 90, 92, 112, 167, 173, 174, 175, 201, 202, 213, 215, 273, 348, 349, 350,
             351, 352, 371, 372, 429, 430, 431, 432, 455, 456, 527, 545, 647, 832, 833, 834, 835},
            {{14, "Input"}, {179, "M179 %d%s"}, {208, "M208 %d%s"}, {386, "M386 %s %d %d %d %d %s"},
             {387, "M387 %s %d %d %s"}, {428, "M428 %d %s"}, {450, "M450 %d"},
             {480, "M480"}, {628, "T%d"}, {629, "S%d"}, {645, "M645 %.3lf %s"},
             {1120, "M1120 %s %s"}})),
        table_(kZducMessages, &entries_) {
    std::memset(&config, 0, sizeof config);
    for (SpeedInput& in : config.speed_input) {
      in.wheel_number = in.ratio_numerator = in.ratio_denominator = 1;
    }
    library.LoadFile(dir_.Write("sens_rz.txt", kSmallLibrary));
  }

  // Sensitivity `value` (uA or mV per unit) stored on vibration input `v`.
  void SetSensitivity(int v, double value, int transmission) {
    const EncodedSensitivity e = EncodeSensitivity(value, transmission);
    ASSERT_TRUE(e.valid) << value;
    config.vib_input[v].transmission = transmission;
    config.vib_input[v].sens_mantissa = e.mantissa;
    config.vib_input[v].sens_exponent = e.exponent;
  }

  bool SameRecord(const CardConfig& other) const {
    return std::memcmp(&config, &other, sizeof config) == 0;
  }

  MessageEntries entries_;
  MessageTableRef table_;
  RecordingUi ui;
  TempDir dir_{false};
  CardConfig config;
  SensorLibrary library;
};

inline const EditorField& Field(const FieldList& fields, const std::string& id) {
  const EditorField* field = FindField(fields, id);
  if (!field) {
    ADD_FAILURE() << "no field " << id;
    static const EditorField none;
    return none;
  }
  return *field;
}

inline FieldChange Typed(const std::string& id, const std::string& text) { return {id, text, -1}; }
inline FieldChange Chosen(const std::string& id, int index) { return {id, {}, index}; }

}  // namespace rz::test
