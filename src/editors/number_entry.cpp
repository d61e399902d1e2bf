// A number typed into an entry field of an editor page.
#include "editors/number_entry.h"

#include <fmt/printf.h>

#include <cmath>
#include <cstdlib>

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {
namespace {

constexpr int kMsgNotInRange = 1161;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<double> ParseNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<NumberRange> ParseRangeText(const std::string& range) {
  // The first ".." after the first character: a negative low end has its
  // sign in front, its decimal point is a single dot.
  const size_t split = range.find("..", 1);
  if (split == std::string::npos) return std::nullopt;
  const auto low = ParseNumber(range.substr(0, split));
  const auto high = ParseNumber(range.substr(split + 2));
  if (!low || !high) return std::nullopt;
  return NumberRange{*low, *high};
}

void NumberEntry::Show(double value, const char* format) {
  value_ = value;
  text_ = fmt::sprintf(format, value);
  valid_ = true;
  changed_ = false;
}

void NumberEntry::Take(const std::string& typed, const std::string& range,
                       const char* format) {
  changed_ = true;
  const std::optional<double> value = ParseNumber(typed);
  const std::optional<NumberRange> limits = ParseRangeText(range);
  // Range texts are printed with the field's decimals; a value that prints
  // as the limit is within it.
  const double slack = limits ? 1e-9 * std::max(1.0, std::max(std::fabs(limits->low),
                                                              std::fabs(limits->high)))
                              : 0.0;
  if (!value || (limits && (*value < limits->low - slack || *value > limits->high + slack))) {
    text_ = typed;
    valid_ = false;
    return;
  }
  value_ = *value;
  text_ = fmt::sprintf(format, *value);
  valid_ = true;
}

void ReportInvalidEntry(const NumberEntry& entry, const std::string& range) {
  ShowError(MessageOr(kZducMessages, kMsgNotInRange, "\"%s\" is not a number within %s.",
                      entry.Text(), range));
}

}  // namespace rz
