// Number entry of the input pages, the shown dynamic and the tab captions.
#include "editors/input_numbers.h"

#include <fmt/printf.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {
namespace {

// Message number of the word that starts each input tab caption; "Input" is used when the table
// has no text for it.
constexpr int kMsgInput = 14;

// Blanks are tested as unsigned char, since std::isspace on a negative char value is undefined; an
// all-blank text trims to empty.
std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::optional<double> WholeReal(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  // errno is cleared first so that only a range error from this strtod call rejects the text; the
  // end check rejects trailing text such as "12abc", and isfinite rejects "inf" and "nan".
  errno = 0;
  const double value = std::strtod(trimmed.c_str(), &end);
  if (errno != 0 || end != trimmed.c_str() + trimmed.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Qt reads a single & as a mnemonic marker, so each one is doubled to show as written: "R&D"
// becomes "R&&D".
std::string DoubleAmpersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

std::optional<NumberRange> ParseRange(const std::string& range) {
  // The low end may be negative, so the separator is the first "..".
  const size_t dots = range.find("..");
  if (dots == std::string::npos) return std::nullopt;
  auto low = WholeReal(range.substr(0, dots));
  auto high = WholeReal(range.substr(dots + 2));
  if (!low || !high) return std::nullopt;
  return NumberRange{*low, *high};
}

std::optional<double> ReadReal(const std::string& text, const std::string& range) {
  auto value = WholeReal(text);
  auto limits = ParseRange(range);
  if (!value || !limits) return std::nullopt;
  if (*value < limits->low || *value > limits->high) return std::nullopt;
  return value;
}

// Parsed in base 10 as a whole number only, so "2.0" or "0x10" is refused; the long is checked
// against the range before it is narrowed to int. With range "1..32767", " 500 " gives 500 and "0"
// gives nullopt.
std::optional<int> ReadInteger(const std::string& text, const std::string& range) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(trimmed.c_str(), &end, 10);
  if (errno != 0 || end != trimmed.c_str() + trimmed.size()) return std::nullopt;
  auto limits = ParseRange(range);
  if (!limits || value < limits->low || value > limits->high) return std::nullopt;
  return static_cast<int>(value);
}

int ShownDynamic(double dynamic) {
  const double whole = std::trunc(dynamic);
  const double fraction = dynamic - whole;
  // 4.005 and 4.995 round to 4 and 5; 4.3 has fraction 0.3 and is shown as 5.
  if (fraction <= 0.01 || fraction >= 0.99) return static_cast<int>(dynamic + 0.5);
  return static_cast<int>(whole) + 1;
}

bool KeepOkLevelsOrdered(int& upper, int& lower, bool upper_edited) {
  // Example: upper 10 and lower 20 with the upper edited sets upper to 20; equal levels need no
  // correction.
  if (upper >= lower) return false;
  if (upper_edited) {
    upper = lower;
  } else {
    lower = upper;
  }
  return true;
}

std::string InputTabCaption(int number, const std::string& tag) {
  const std::string word = DoubleAmpersands(MessageOr(kZducMessages, kMsgInput, "Input"));
  const std::string caption =
      tag.empty() ? fmt::sprintf("%s %d", word, number)
                  : fmt::sprintf("%s %d (%s)", word, number, DoubleAmpersands(tag));
  // The first digit after the word is the input number: the mnemonic.
  for (size_t i = word.size(); i < caption.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(caption[i]))) {
      return caption.substr(0, i) + "&" + caption.substr(i);
    }
  }
  return caption;
}

std::string NumberList(const int* numbers, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += fmt::sprintf(" %d", numbers[i]);
  return list;
}

}  // namespace rz
