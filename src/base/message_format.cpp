// Checks printf-style message texts against the kinds of their values, so
// that a text from a file can never make the formatter misread a value.
#include "base/message_format.h"

#include "base/text_rules.h"

namespace rz {
namespace {

// Width and precision above this cannot be meant: message windows keep 511
// characters, and a huge width would only make the formatter allocate.
constexpr long kMaxFieldSize = 512;

// Reads decimal digits at `i`; -1 when there are none, kMaxFieldSize + 1
// when the number is too large.
long ReadNumber(std::string_view f, size_t& i) {
  if (i >= f.size() || !IsDigit(f[i])) return -1;
  long value = 0;
  while (i < f.size() && IsDigit(f[i])) {
    if (value <= kMaxFieldSize) value = value * 10 + (f[i] - '0');
    ++i;
  }
  return value > kMaxFieldSize ? kMaxFieldSize + 1 : value;
}

bool KindFits(char conversion, FormatArgKind kind) {
  switch (conversion) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c':
      return kind == FormatArgKind::kInteger || kind == FormatArgKind::kCharacter;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
      return kind == FormatArgKind::kFloating;
    case 's':
      return kind == FormatArgKind::kString;
    case 'p':
      return kind == FormatArgKind::kPointer;
    default:
      return false;  // "%n" and unknown conversions
  }
}

void SkipLengthModifier(std::string_view f, size_t& i) {
  while (i < f.size() && (f[i] == 'h' || f[i] == 'l' || f[i] == 'L' ||
                          f[i] == 'j' || f[i] == 'z' || f[i] == 't')) {
    ++i;
  }
}

}  // namespace

bool FormatFitsArguments(std::string_view f, const FormatArgKind* kinds,
                         size_t count) {
  size_t next_arg = 0;
  bool numbered = false;
  bool plain = false;
  size_t i = 0;
  while (i < f.size()) {
    if (f[i] != '%') {
      ++i;
      continue;
    }
    ++i;
    if (i >= f.size()) return false;  // stray "%" at the end
    if (f[i] == '%') {
      ++i;
      continue;
    }
    // "%N$": the conversion takes value N.
    size_t arg = next_arg;
    size_t start = i;
    const long position = ReadNumber(f, i);
    if (position > 0 && i < f.size() && f[i] == '$') {
      if (position > kMaxFieldSize) return false;
      arg = static_cast<size_t>(position - 1);
      numbered = true;
      ++i;
    } else {
      i = start;  // the digits were a width
      plain = true;
      ++next_arg;
    }
    if (numbered && plain) return false;
    while (i < f.size() && (f[i] == '-' || f[i] == '+' || f[i] == ' ' ||
                            f[i] == '#' || f[i] == '0')) {
      ++i;
    }
    if (i < f.size() && f[i] == '*') return false;
    if (ReadNumber(f, i) > kMaxFieldSize) return false;
    if (i < f.size() && f[i] == '.') {
      ++i;
      if (i < f.size() && f[i] == '*') return false;
      if (ReadNumber(f, i) > kMaxFieldSize) return false;
    }
    SkipLengthModifier(f, i);
    if (i >= f.size()) return false;
    const char conversion = f[i++];
    if (arg >= count || !KindFits(conversion, kinds[arg])) return false;
  }
  return true;
}

}  // namespace rz
