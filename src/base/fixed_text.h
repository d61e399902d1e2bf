// Fixed-size, zero-terminated text fields of the binary records.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace rz {

// Copies at most N-1 characters of `text` into `field`, fills the rest with
// zero bytes, so the field is always terminated.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  static_assert(N > 0);
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// Like SetText but keeps at most `limit` characters (limit < N).
template <size_t N>
void SetText(char (&field)[N], std::string_view text, size_t limit) {
  SetText(field, text.substr(0, limit < N - 1 ? limit : N - 1));
}

// The text of a field, up to its first zero byte or its end.
template <size_t N>
std::string GetText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Forces the last byte to zero (after reading foreign bytes).
template <size_t N>
void TerminateText(char (&field)[N]) {
  field[N - 1] = '\0';
}

}  // namespace rz
