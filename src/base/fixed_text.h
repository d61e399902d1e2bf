// Fixed-size, zero-terminated text fields of the binary records.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "base/text_rules.h"

namespace rz {

// Copies at most N-1 bytes of `text` into `field`, fills the rest with zero
// bytes, so the field is always terminated. A text too long for the field is
// cut before the UTF-8 character that would not fit whole: a cut character
// would store bytes that no keyboard can type again.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  static_assert(N > 0);
  const size_t n = Utf8CutPoint(text, N - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// Like SetText but keeps at most `limit` bytes (limit < N), cut the same way.
template <size_t N>
void SetText(char (&field)[N], std::string_view text, size_t limit) {
  SetText(field, CutUtf8(text, limit < N - 1 ? limit : N - 1));
}

// The text of a field, up to its first zero byte or its end.
template <size_t N>
std::string GetText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Makes sure the field ends with a zero byte (after reading foreign bytes).
// An unterminated text loses its last byte, and with it the rest of a
// UTF-8 character that byte belonged to.
template <size_t N>
void TerminateText(char (&field)[N]) {
  if (strnlen(field, N) < N) return;
  const size_t keep = Utf8CutPoint(std::string_view(field, N), N - 1);
  std::memset(field + keep, 0, N - keep);
}

}  // namespace rz
