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

// The scrambling step, shared by reader and writer.
class Scrambler {
 public:
  explicit Scrambler(ScramblerSeed seed);
  // Plain line to its scrambled form, continuing the state.
  std::string Scramble(const std::string& plain);
  // Scrambled line back to plain text, continuing the state.
  std::string Unscramble(const std::string& scrambled);

 private:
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

  // The next line without its newline, skipping comment lines (first
  // non-blank "#") and lines that are blank; nullopt at the end. A line
  // longer than `max_length` characters is cut there; the rest of it is read
  // as the next line, as a fixed buffer would.
  std::optional<std::string> ReadLine(size_t max_length = 1023);

 private:
  std::optional<std::string> ReadRawLine(size_t max_length);
  bool TryVersionLine(bool scrambled);

  std::FILE* file_ = nullptr;
  ScramblerSeed seed_;
  std::unique_ptr<Scrambler> scrambler_;
  bool scrambled_ = false;
  int version_ = -1;
  int revision_ = -1;
  int line_number_ = 0;
};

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
