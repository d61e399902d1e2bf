// Character classes, case-insensitive comparison, word splitting and UTF-8 cuts.
#include "base/text_rules.h"

namespace rz {
namespace {

// Bytes of the character that `lead` starts; 0 when it starts none.
size_t SequenceLength(char lead) {
  // The cast makes bytes above 127 test as unsigned. For example, lead 0xE2 gives 0xE2 & 0xF0 ==
  // 0xE0, so the character has 3 bytes.
  const auto byte = static_cast<unsigned char>(lead);
  if (byte < 0x80) return 1;
  if ((byte & 0xE0) == 0xC0) return 2;
  if ((byte & 0xF0) == 0xE0) return 3;
  if ((byte & 0xF8) == 0xF0) return 4;
  // Continuation bytes (10xxxxxx) and bytes from 0xF8 up start no character.
  return 0;
}

constexpr size_t kLongestSequence = 4;

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Only ASCII letters fold and no byte count changes, so texts of different lengths can never
  // match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         EqualsIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

std::vector<std::string> SplitWords(std::string_view line, size_t max_words) {
  std::vector<std::string> words;
  size_t at = 0;
  // With max_words 0 the result is empty. "  set a b" with max_words 2 gives {"set", "a"}.
  while (words.size() < max_words) {
    while (at < line.size() && IsSpace(line[at])) ++at;
    // Trailing white space ends the loop without adding an empty word.
    if (at == line.size()) break;
    const size_t start = at;
    while (at < line.size() && !IsSpace(line[at])) ++at;
    words.emplace_back(line.substr(start, at - start));
  }
  return words;
}

std::string JoinWords(const std::vector<std::string>& words, size_t first) {
  std::string text;
  for (size_t i = first; i < words.size(); ++i) {
    // A blank goes only between words. If `first` is at or past the end, the result is empty.
    if (i > first) text += ' ';
    text += words[i];
  }
  return text;
}

size_t Utf8CutPoint(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text.size();
  // If the byte at the limit starts a character or is ASCII, cutting there splits nothing.
  if (!IsUtf8Continuation(text[max_bytes])) return max_bytes;
  // Back over the continuation bytes before the limit to their lead byte.
  size_t lead = max_bytes;
  // Steps back at most 3 bytes, or until index 0. For "ab€c", where € is E2 82 AC at 2..4, with
  // max_bytes 4: lead goes 4, 3, 2; SequenceLength(E2) is 3, which is more than 4 - 2 = 2, so the
  // cut is 2 and "ab" is kept.
  while (lead > 0 && max_bytes - lead < kLongestSequence - 1 &&
         IsUtf8Continuation(text[lead]))
    --lead;
  // Only a lead byte whose character runs past the limit moves the cut.
  if (SequenceLength(text[lead]) > max_bytes - lead) return lead;
  // The lead byte's character ends by the limit, or the lead is not valid UTF-8 (length 0), so the
  // cut stays at the limit.
  return max_bytes;
}

std::string_view CutUtf8(std::string_view text, size_t max_bytes) {
  return text.substr(0, Utf8CutPoint(text, max_bytes));
}

std::string_view CutUtf8Characters(std::string_view text, size_t max_characters) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsUtf8Continuation(text[i])) continue;
    // Returns just before the lead byte of the character after the last kept one, so the last kept
    // character keeps its continuation bytes. With 0, the result is any leading continuation bytes
    // only.
    if (characters == max_characters) return text.substr(0, i);
    ++characters;
  }
  return text;
}

// Stray continuation bytes are not counted as characters.
size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!IsUtf8Continuation(c)) ++count;
  return count;
}

}  // namespace rz
