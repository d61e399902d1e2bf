// The shared text-file reader and writer of the card side, with the version
// line, comment skipping and the line scrambling.
#include "base/text_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/text_rules.h"

namespace rz {
namespace {

constexpr uint32_t kKeepLowBits = 0x1FFFFFFF;  // the top three bits cleared
constexpr uint32_t kFeedbackBit = 0x10000000;  // bit 28
constexpr uint32_t kFeedback = 0x9123F834;
constexpr uint32_t kCounterLimit = 44621;      // beyond it the counter restarts
constexpr size_t kVersionLineLength = 1023;

bool IsPrintable(unsigned c) { return c >= 32 && c <= 126; }

// Like the blank of a scanf format: any run of white space, also none.
void SkipBlanks(const std::string& s, size_t& i) {
  while (i < s.size() && IsSpace(s[i])) ++i;
}

bool Expect(const std::string& s, size_t& i, const char* word) {
  for (; *word; ++word, ++i) {
    if (i >= s.size() || s[i] != *word) return false;
  }
  return true;
}

// A "%d": optional blanks, optional sign, digits, within int.
bool ReadInt(const std::string& s, size_t& i, int& value) {
  SkipBlanks(s, i);
  const char* begin = s.c_str() + i;
  if (*begin != '-' && *begin != '+' && !IsDigit(*begin)) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  i += static_cast<size_t>(end - begin);
  value = static_cast<int>(v);
  return true;
}

}  // namespace

ScramblerSeed DefaultScramblerSeed() {
  // The program's one pair of start values, for every file it reads and
  // writes; changing it makes every scrambled file written so far unreadable.
  return ScramblerSeed{0x5A3C9E17u, 12345u};
}

Scrambler::Scrambler(ScramblerSeed seed) : state_(seed.state), counter_(seed.counter) {}

void Scrambler::Advance() {
  uint32_t s = state_ & kKeepLowBits;
  if (state_ & kFeedbackBit) s ^= kFeedback;
  state_ = s;
}

void Scrambler::Mix(unsigned plain, unsigned scrambled) {
  ++counter_;
  if (counter_ > kCounterLimit) counter_ = 0;
  state_ = plain + 2u * state_ + counter_ + scrambled;
}

char Scrambler::ScrambleChar(char plain) {
  const unsigned c = static_cast<unsigned char>(plain);
  if (!IsPrintable(c)) return plain;
  Advance();
  // x = (state mod 95 - c + 32) mod 95, kept non-negative.
  const unsigned x = (state_ % 95u + 95u - (c - 32u)) % 95u;
  Mix(c, x + 32u);
  return static_cast<char>(x + 32u);
}

char Scrambler::UnscrambleChar(char scrambled) {
  const unsigned y = static_cast<unsigned char>(scrambled);
  if (!IsPrintable(y)) return scrambled;
  Advance();
  // From x = (m - (c - 32)) mod 95 with m = state mod 95: c - 32 = (m - x) mod 95.
  const unsigned x = y - 32u;
  const unsigned c = (state_ % 95u + 95u - x) % 95u + 32u;
  Mix(c, y);
  return static_cast<char>(c);
}

std::string Scrambler::Scramble(const std::string& plain) {
  std::string out(plain);
  for (char& c : out) c = ScrambleChar(c);
  return out;
}

std::string Scrambler::Unscramble(const std::string& scrambled) {
  std::string out(scrambled);
  for (char& c : out) c = UnscrambleChar(c);
  return out;
}

bool ParseVersionLine(const std::string& line, int& version, int& revision) {
  size_t i = 0;
  int v = 0;
  int r = 0;
  if (!Expect(line, i, "ZDU")) return false;
  SkipBlanks(line, i);
  if (!Expect(line, i, "Version") || !ReadInt(line, i, v)) return false;
  SkipBlanks(line, i);
  if (!Expect(line, i, "Revision") || !ReadInt(line, i, r)) return false;
  version = v;
  revision = r;
  return true;
}

TextFile::TextFile(const std::string& path, ScramblerSeed seed) : seed_(seed) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return;
  if (TryVersionLine(false) || TryVersionLine(true)) return;
  // Neither form: plain text from the first line, no version.
  std::rewind(file_);
  carry_.clear();
  scrambler_.reset();
  scrambled_ = false;
  line_number_ = 0;
  at_line_start_ = true;
  read_failed_ = false;
}

TextFile::~TextFile() {
  if (file_) std::fclose(file_);
}

bool TextFile::TryVersionLine(bool scrambled) {
  std::rewind(file_);
  carry_.clear();
  scrambled_ = scrambled;
  scrambler_ = scrambled ? std::make_unique<Scrambler>(seed_) : nullptr;
  line_number_ = 0;
  at_line_start_ = true;
  read_failed_ = false;
  auto line = ReadRawLine(kVersionLineLength, LongLine::kDiscard);
  int version = 0;
  int revision = 0;
  if (!line || !ParseVersionLine(*line, version, revision)) return false;
  version_ = version;
  revision_ = revision;
  return true;
}

std::optional<std::string> TextFile::ReadRawLine(size_t max_length,
                                                 LongLine long_line) {
  if (!file_) return std::nullopt;
  if (max_length == 0) max_length = 1;  // an empty chunk would look like the end
  // The start of a character that did not fit whole into the last part of
  // a split line begins this one.
  std::string line = std::move(carry_);
  carry_.clear();
  bool any = !line.empty();
  bool complete = true;
  char last = 0;
  char before_last = 0;
  char first_dropped = 0;
  line_cut_ = false;
  for (;;) {
    if (line.size() >= max_length && long_line == LongLine::kSplit) {
      // A newline right after a full buffer still ends this line; it is
      // never scrambled, so it can be looked at before unscrambling. Nor
      // are bytes above 127, so a split inside a UTF-8 character can be
      // seen here too and moved to the next part.
      const int next = std::fgetc(file_);
      if (next != EOF && next != '\n') {
        std::ungetc(next, file_);
        complete = false;
        const size_t cut = Utf8CutPoint(line + static_cast<char>(next), max_length);
        if (cut > 0) {
          carry_ = line.substr(cut);
          line.resize(cut);
        }
      }
      break;
    }
    const int ch = std::fgetc(file_);
    if (ch == EOF) {
      if (std::ferror(file_)) read_failed_ = true;
      break;
    }
    if (!any && at_line_start_) ++line_number_;
    any = true;
    // Characters beyond the limit are unscrambled too, to keep the state.
    const char c = scrambler_ ? scrambler_->UnscrambleChar(static_cast<char>(ch))
                              : static_cast<char>(ch);
    if (c == '\n') break;
    before_last = last;
    last = c;
    if (line.size() < max_length) {
      line.push_back(c);
    } else {
      if (!line_cut_) first_dropped = c;
      line_cut_ = true;
    }
  }
  if (!any) return std::nullopt;
  at_line_start_ = complete;
  if (complete && last == '\r') {
    last = before_last;
    if (!line.empty() && !line_cut_) line.pop_back();
  }
  // The part kept of a cut line ends with a whole character.
  if (line_cut_) line.resize(Utf8CutPoint(line + first_dropped, max_length));
  line_end_ = last;
  return line;
}

std::optional<std::string> TextFile::ReadLine(size_t max_length, LongLine long_line) {
  for (;;) {
    auto line = ReadRawLine(max_length, long_line);
    if (!line) return std::nullopt;
    size_t i = 0;
    while (i < line->size() && IsSpace((*line)[i])) ++i;
    if (i == line->size() || (*line)[i] == '#') continue;
    return line;
  }
}

TextFileWriter::TextFileWriter(const std::string& path, bool scrambled,
                               ScramblerSeed seed) {
  file_ = std::fopen(path.c_str(), "wb");
  if (scrambled) scrambler_ = std::make_unique<Scrambler>(seed);
}

TextFileWriter::~TextFileWriter() {
  if (file_) std::fclose(file_);
}

bool TextFileWriter::WriteVersionLine(int version, int revision) {
  return WriteLine("ZDU Version " + std::to_string(version) + " Revision " +
                   std::to_string(revision));
}

bool TextFileWriter::WriteLine(const std::string& line) {
  if (!file_) return false;
  std::string out = scrambler_ ? scrambler_->Scramble(line) : line;
  out.push_back('\n');
  if (std::fwrite(out.data(), 1, out.size(), file_) != out.size()) failed_ = true;
  return !failed_;
}

bool TextFileWriter::Close() {
  if (!file_) return false;
  if (std::fflush(file_) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace rz
