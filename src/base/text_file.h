// TextFile: the shared reader (and writer) of the card side's text files,
// with the optional version line, comment skipping and line scrambling.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace rz {

// The scrambler's state; the program keeps one fixed pair of start values
// for every file it reads and writes.
struct ScramblerSeed {
  uint32_t state;
  uint32_t counter;  // below 20857
};
ScramblerSeed DefaultScramblerSeed();

// The scrambling step, shared by reader and writer. Only printable
// characters (32..126) are changed, each into another printable one; the
// state runs on across lines.
class Scrambler {
 public:
  explicit Scrambler(ScramblerSeed seed);
  // One character each way; other characters pass and leave the state.
  char ScrambleChar(char plain);
  char UnscrambleChar(char scrambled);
  // Plain line to its scrambled form, continuing the state.
  std::string Scramble(const std::string& plain);
  // Scrambled line back to plain text, continuing the state.
  std::string Unscramble(const std::string& scrambled);

 private:
  // Step 1 of the algorithm: the state the next character is mixed with.
  void Advance();
  // Steps 3 and 4, with the plain and the scrambled character.
  void Mix(unsigned plain, unsigned scrambled);

  uint32_t state_;
  uint32_t counter_;
};

inline constexpr const char* kVersionLineFormat = "ZDU Version %d Revision %d";

class TextFile {
 public:
  // Opens `path` for reading. Tries the version line as plain text, then as
  // a scrambled line, then reads the file as plain text without version.
  TextFile(const std::string& path, ScramblerSeed seed = DefaultScramblerSeed());
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // -1/-1 until a version line was found.
  int Version() const { return version_; }
  int Revision() const { return revision_; }
  bool HasVersionLine() const { return version_ != -1; }
  bool Scrambled() const { return scrambled_; }
  // Lines read so far, skipped comment and blank lines included.
  int LineNumber() const { return line_number_; }

  // What happens to the part of a line beyond `max_length` bytes. The cut
  // never falls inside a UTF-8 character: a character that does not fit
  // whole goes with the rest of the line.
  enum class LongLine {
    kSplit,    // read as the next line, as a fixed buffer would
    kDiscard,  // dropped; the next read starts on the next line
  };

  // The next line without its newline (and without a carriage return before
  // it), skipping comment lines (first non-blank "#") and lines that are
  // blank; nullopt at the end or on a read error. A part of a line read
  // after a split keeps the line number of its line.
  std::optional<std::string> ReadLine(size_t max_length = 1023,
                                      LongLine long_line = LongLine::kSplit);
  // True once reading failed (as opposed to reaching the end).
  bool ReadFailed() const { return read_failed_; }
  // Of the line last returned: its last character (before the newline and
  // any carriage return), also when that was dropped as too long; 0 for an
  // empty line. And whether characters of it were dropped.
  char LineEnd() const { return line_end_; }
  bool LineCut() const { return line_cut_; }

 private:
  std::optional<std::string> ReadRawLine(size_t max_length, LongLine long_line);
  bool TryVersionLine(bool scrambled);

  std::FILE* file_ = nullptr;
  ScramblerSeed seed_;
  std::unique_ptr<Scrambler> scrambler_;
  bool scrambled_ = false;
  int version_ = -1;
  int revision_ = -1;
  int line_number_ = 0;
  bool at_line_start_ = true;
  bool read_failed_ = false;
  char line_end_ = 0;
  bool line_cut_ = false;
  std::string carry_;  // the start of a character split off the last part
};

// Parses "ZDU Version %d Revision %d"; false when the line is not one.
bool ParseVersionLine(const std::string& line, int& version, int& revision);

// Writes a text file that TextFile reads: optional version line, optional
// scrambling of every line (version line included).
class TextFileWriter {
 public:
  TextFileWriter(const std::string& path, bool scrambled,
                 ScramblerSeed seed = DefaultScramblerSeed());
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  bool WriteVersionLine(int version = 2, int revision = 9);
  bool WriteLine(const std::string& line);
  // Flushes and closes; false when any write failed.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  std::unique_ptr<Scrambler> scrambler_;
  bool failed_ = false;
};

}  // namespace rz
