// Layer 6 of the card link: the card's command set as one read and one write
// exchange, the write status word, and the local simulation behind port 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "comms/link_layer.h"
#include "platform/byte_line.h"

namespace rz {

// Operation codes.
inline constexpr uint16_t kOpUpload = 0;
inline constexpr uint16_t kOpReadStatus = 3;
inline constexpr uint16_t kOpReadIdentification = 4;
inline constexpr uint16_t kOpReadMemory = 5;
inline constexpr uint16_t kOpReadLatches = 6;
inline constexpr uint16_t kOpDownload = 16;
inline constexpr uint16_t kOpWriteMemory = 21;
inline constexpr uint16_t kOpCardCommand22 = 22;
inline constexpr uint16_t kOpCardCommand23 = 23;

// Sizes in bytes.
inline constexpr int kUploadAnswerSize = 3594;
inline constexpr int kStatusAnswerSize = 46;
inline constexpr int kIdentAnswerSize = 32;
inline constexpr int kLatchesAnswerSize = 20;
inline constexpr int kImageBlockOffset = 2;
inline constexpr int kImageBlockSize = 1544;
inline constexpr int kWordListOffset = kImageBlockOffset + kImageBlockSize;  // 1546
inline constexpr int kReadMemoryRequestSize = 8;
inline constexpr int kWriteMemoryHeaderSize = 8;
inline constexpr int kSimulatedMemoryLimit = 16000;

// Result codes of the write status word.
inline constexpr int kL6Ok = 0;
inline constexpr int kL6InvalidCommand = -20;
inline constexpr int kL6InvalidData = -21;
inline constexpr int kL6WriteError = -25;

// How long each byte of a card's answer may take; 10000 ms in the program.
inline constexpr int kAnswerTimeoutMs = 10000;

// Code for the status word a card answers a write with (bits 8..11).
int DecodeWriteStatus(uint16_t status);
// Fixed diagnostic text of a layer 6 code (lower layers' codes passed on).
std::string L6ResultText(int code);

// Parameters of a memory read.
struct MemoryRequest {
  uint32_t address = 0;
  uint16_t length = 0;
};

// What a download through port 0 left behind: the image block and the first
// list item (its count followed by that many values).
struct SimulationStore {
  bool loaded = false;  // a download has filled it
  std::array<uint8_t, kImageBlockSize> block{};
  std::vector<int16_t> list;
};

// Opens the line of port n (1..4) for one exchange; nullptr with the
// diagnostic line in `error` when it cannot.
using LineOpener = std::function<std::unique_ptr<ByteLine>(int port, std::string& error)>;
// The serial port of that number.
std::unique_ptr<ByteLine> OpenSerialLine(int port, std::string& error);

// The layer 6 exchanges with the card on one port (0 = the simulation). It
// owns everything that lives from one exchange to the next: the frame
// counter, the answer time-out, the diagnostic sink and the simulation
// store. The port itself is open only during an exchange. One exchange at a
// time: the owner (the user-interface thread, or a tool) serialises them.
class CardLink {
 public:
  explicit CardLink(int port, LineOpener opener = OpenSerialLine);

  // One read exchange. `answer` gets the card's answer as 16-bit words in
  // host order (a memory read converts only its status word); it must be
  // exactly as long as the answer. Returns 0 or a negative code; an answer
  // shorter than `answer` is refused with -11.
  int Read(uint16_t operation, std::span<uint8_t> answer, const MemoryRequest& memory = {});
  // One write exchange. `message` holds the command in host order, its
  // first word reserved for the code (set here). A write memory message
  // holds the address (32 bits) at offset 2, the length at 6 and the data
  // bytes from 8.
  int Write(uint16_t operation, std::span<const uint8_t> message);

  int Port() const { return port_; }
  // The per-byte answer time-out (10000 ms); tests of a silent card
  // shorten it.
  void SetAnswerTimeout(int milliseconds) { answer_timeout_ms_ = milliseconds; }
  LinkState& State() { return state_; }
  const SimulationStore& Simulation() const { return simulation_; }

 private:
  std::unique_ptr<ByteLine> OpenLine();
  int ReadOverLine(ByteLine& line, uint16_t operation, std::span<uint8_t> answer,
                   const MemoryRequest& memory);
  int WriteOverLine(ByteLine& line, uint16_t operation, std::span<const uint8_t> message);
  int ReceiveWriteStatus(ByteLine& line);
  int Finish(const char* who, int code);

  int port_;
  LineOpener opener_;
  int answer_timeout_ms_ = kAnswerTimeoutMs;
  LinkState state_;
  SimulationStore simulation_;
};

// The answers the simulation gives on its own: identification, memory,
// status, and the upload of what a download stored.
void SimulateRead(const SimulationStore& store, uint16_t operation, std::span<uint8_t> answer,
                  const MemoryRequest& memory);
void SimulateWrite(SimulationStore& store, uint16_t operation, std::span<const uint8_t> message);

// Word order helpers: every 16-bit word of `bytes` swapped between host and
// card (big-endian) order; an odd last byte is left alone.
void SwapWordsToCard(std::span<uint8_t> bytes);

}  // namespace rz
