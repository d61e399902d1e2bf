// A number typed into an entry field of an editor page: the value the rules
// work with, the text shown, and whether what was typed fits the field.
#pragma once

#include <optional>
#include <string>

namespace rz {

struct NumberRange {
  double low;
  double high;
};

// "0.1..99.9" or "-3276.8..3276.7" -> its limits; nullopt when malformed.
std::optional<NumberRange> ParseRangeText(const std::string& range);
// The whole text as a number (blanks around it allowed); nullopt otherwise.
std::optional<double> ParseNumber(const std::string& text);

class NumberEntry {
 public:
  // A value loaded from the record: valid and not typed by the user.
  void Show(double value, const char* format);
  // What the user typed. A number within `range` becomes the value and is
  // shown again in `format`; anything else is kept as typed and marks the
  // entry invalid until it is corrected, so the page can refuse to store.
  void Take(const std::string& typed, const std::string& range, const char* format);

  double Value() const { return value_; }
  const std::string& Text() const { return text_; }
  bool Valid() const { return valid_; }
  // Typed since the last Show: values never typed are stored back as the
  // raw words they came from, so a page left unchanged changes no byte.
  bool Changed() const { return changed_; }

 private:
  double value_ = 0.0;
  std::string text_;
  bool valid_ = true;
  bool changed_ = false;
};

// Shows message 1161 of ZDUCMessages: the typed text is not a number within
// the range of its field.
void ReportInvalidEntry(const NumberEntry& entry, const std::string& range);

}  // namespace rz
