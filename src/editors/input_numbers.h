// Number entry of the input pages: reading typed numbers against a range,
// the shown signal dynamic, the OK-level pair and the tab captions.
#pragma once

#include <optional>
#include <string>

namespace rz {

// Shown when a typed value is not a number within its field's range; the
// page keeps the typed text and refuses to be stored until it is mended.
inline constexpr int kMsgValueOutOfRange = 1120;  // value text, range text

// A range given as the text the field shows ("0.0..1000.00", "1..32767").
struct NumberRange {
  double low;
  double high;
};
std::optional<NumberRange> ParseRange(const std::string& range);

// The whole of `text` (blanks around it allowed) as a real number within
// `range`; nullopt otherwise.
std::optional<double> ReadReal(const std::string& text, const std::string& range);
// The same for a whole number.
std::optional<int> ReadInteger(const std::string& text, const std::string& range);

// The integer shown for a converted signal dynamic: a value within 0.01 of
// an integer is rounded to it, any other is rounded up, so a dynamic is
// never shown smaller than the sensor's range after a unit change.
int ShownDynamic(double dynamic);

// Keeps the upper OK level not below the lower one after one of them was
// edited (`upper_edited`): the edited level is set to the other. True when
// it had to be corrected (message 201 is then due).
bool KeepOkLevelsOrdered(int& upper, int& lower, bool upper_edited);

// "Input 2 (FAN)" or "Input 2" from message 14, with the first digit marked
// as the tab's mnemonic ("Input &2 (FAN)"); ampersands of the texts are
// doubled so that they show as written.
std::string InputTabCaption(int number, const std::string& tag);

// " 1 3": the numbers each as " %d".
std::string NumberList(const int* numbers, int count);

}  // namespace rz
