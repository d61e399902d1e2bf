// Values of a card record and its image as both forms of the summary show
// them: message texts, the coded settings of the image, times and names.
#pragma once

#include <cstdint>
#include <string>

#include "base/messages.h"
#include "comms/card_image.h"

namespace rz {

// Message `number` of ZDUCMessages formatted with `args`; empty when the
// table is not open.
template <typename... Args>
std::string Zduc(int number, const Args&... args) {
  return FormatMessage(MessageText(kZducMessages, number).value_or(std::string()), args...);
}

// The coded settings of a function word of the image.
struct FunctionWord {
  int kind;  // global kind index, 0 = none
  int input;
  int speed_ref1;  // 0 = none, else speed input 1..2
  int speed_ref2;
};
FunctionWord DecodeFunctionWord(uint16_t word);

inline bool OutputUsed(const ImageOutput& out) { return (out.head >> 12 & 1) != 0; }
// Bus line of a discrete word, -1 when the signal is not assigned.
int DiscreteLine(uint16_t word);
// Analog output 0..7 of a signal word, -1 when the signal drives none.
int AnalogOutput(const ImageSignal& signal);

// Message 215 ("Yes") or 112 ("No").
std::string YesNo(bool yes);
// The text that stands for "none" where a relay, logic word, bus line or
// analog output carries nothing (message 114).
std::string NoneText();
// Name of a speed input's source: 112 for 0, 90 for its own sensor, 629 with
// the number for the sources 1..8.
std::string SpeedSourceName(int source);
// Message 28 (current) or 213 (voltage).
std::string TransmissionName(int transmission);
// Power supply choice: messages 348..352.
std::string PowerSupplyName(int choice);
// Label of the rpp choice 0..2: messages 116, 217, 218.
std::string RevolutionChoiceName(int rpp);
// Long name of a processing kind (the texts of the kind choices).
std::string KindLongName(int kind);

// A time stamp as local date and time, "YYYY-MM-DD hh:mm:ss".
std::string LocalTimeText(int32_t time);
// The C library's ctime text of a time stamp, without its closing newline.
std::string CtimeText(int32_t time);

// `text` filled with blanks to `width` characters.
std::string PadRight(std::string text, size_t width);

// The range an analog output is driven over, by the signal that drives it:
// outputs as "%.1lf to %.1lf mm/s Peak" (the value formats of the
// card library), speeds in the input's speed unit, raw signals in mA or V.
// `low` and `high` are the stored limits.
std::string SignalRangeText(const CardConfig& config, int signal, int32_t low, int32_t high);

}  // namespace rz
