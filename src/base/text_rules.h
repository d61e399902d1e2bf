// Character classes, case-insensitive comparison, word splitting and the
// cutting of UTF-8 texts at character boundaries, shared by every reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The classes of the "C" locale, whatever locale the process runs in: files
// read the same for every user language, and bytes above 127 (parts of
// UTF-8 characters) are never digits or white space.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
constexpr char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names of databases, stations, machines and racks, file endings and the
// access codes compare this way: ASCII letters without regard to case,
// every other byte exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending);

// The words of a line, separated by runs of white space; at most
// `max_words`, the rest of the line is dropped.
std::vector<std::string> SplitWords(std::string_view line, size_t max_words);
// The words from `first` on, joined with single blanks: the value of a
// "KEY: several words" line.
std::string JoinWords(const std::vector<std::string>& words, size_t first);

// A byte that continues a UTF-8 character rather than starting one.
constexpr bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The number of bytes of `text` to keep so that at most `max_bytes` are kept
// and the cut never falls inside a UTF-8 character: a cut before a byte
// that continues a character moves back to the start of that character.
// Bytes that are not UTF-8 (an old single-byte text) are cut at the limit.
size_t Utf8CutPoint(std::string_view text, size_t max_bytes);
// `text` cut to at most `max_bytes` at a character boundary.
std::string_view CutUtf8(std::string_view text, size_t max_bytes);
// `text` cut to at most `max_characters` characters.
std::string_view CutUtf8Characters(std::string_view text, size_t max_characters);
// Characters in `text`: bytes that start a character.
size_t Utf8Length(std::string_view text);

}  // namespace rz
