// Layer 6 of the card link: the CardLink exchanges, the write status word and
// the local simulation that answers when no serial port is selected.
#include "comms/card_commands.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "comms/transport.h"
#include "platform/serial_port.h"

namespace rz {
namespace {

// Writes the word in host byte order; SwapWordsToCard later makes it big-endian for the wire.
// Offsets that would run past the end are silently skipped.
void PutWord(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
  if (offset + 2 <= bytes.size()) std::memcpy(&bytes[offset], &value, 2);
}

// Reads in host byte order and gives 0 when the word does not fit in the span.
uint16_t GetWord(std::span<const uint8_t> bytes, size_t offset) {
  uint16_t value = 0;
  if (offset + 2 <= bytes.size()) std::memcpy(&value, &bytes[offset], 2);
  return value;
}

// Reverses four bytes on little-endian hosts, turning a native 32-bit value into big-endian order.
// On big-endian hosts it does nothing.
void Swap32(uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
}

// What the simulation reports as its status: a healthy card with its JUC,
// running the configuration a download gave it (source RS-232) or waiting
// without one. Versions, times and logs are zero.
void SimulateStatus(const SimulationStore& store, std::span<uint8_t> answer) {
  constexpr uint16_t kHardwareOk = 1u << 0, kRunning = 1u << 1, kJucOk = 1u << 2;
  constexpr uint16_t kSourceRs232 = 2u << 14;
  constexpr uint16_t kConfigurationStarted = 1u << 0;
  // Only whole words are cleared, so an odd trailing byte keeps its old value.
  for (size_t offset = 0; offset + 2 <= answer.size(); offset += 2) PutWord(answer, offset, 0);
  const uint16_t global =
      kHardwareOk | kJucOk | (store.loaded ? kRunning | kSourceRs232 : 0);
  PutWord(answer, 2, global);
  PutWord(answer, 12, store.loaded ? kConfigurationStarted : 0);
}

}  // namespace

int DecodeWriteStatus(uint16_t status) {
  // Only bits 8 to 11 decide. For example, 0x0200 is invalid data, and values 3 to 15 all map to
  // the generic write error.
  switch ((status >> 8) & 0x0F) {
    case 0: return kL6Ok;
    case 1: return kL6InvalidCommand;
    case 2: return kL6InvalidData;
    default: return kL6WriteError;
  }
}

std::string L6ResultText(int code) {
  switch (code) {
    case kL6Ok: return "message OK";
    case kL6InvalidCommand: return "Layer 6 - write error (invalid command)";
    case kL6InvalidData: return "Layer 6 - write error (invalid data)";
    case kL6WriteError: return "Layer 6 - write error";
    // Any other code, including layer 4 results, is described by L4ResultText.
    default: return L4ResultText(code);
  }
}

void SimulateRead(const SimulationStore& store, uint16_t operation, std::span<uint8_t> answer,
                  const MemoryRequest& memory) {
  switch (operation) {
    case kOpUpload: {
      PutWord(answer, 0, 0);
      // The stored block follows the 2-byte status word. It is limited to kImageBlockSize and to
      // the room left in the answer, so answers under 2 bytes get nothing.
      const size_t block = std::min<size_t>(kImageBlockSize, answer.size() - std::min<size_t>(answer.size(), 2));
      std::memcpy(answer.data() + std::min<size_t>(answer.size(), 2), store.block.data(), block);
      // The list goes back as far as the answer holds it.
      for (size_t i = 0; i < store.list.size(); ++i) {
        PutWord(answer, kWordListOffset + 2 * i, static_cast<uint16_t>(store.list[i]));
      }
      break;
    }
    case kOpReadIdentification: {
      static constexpr uint16_t kWords[16] = {0,   'A', 'B', 'C', 'D', 'E', 'F', 0,
                                              111, 222, 333, 555, 666, 777, 888, 0x2200};
      // Sixteen fixed words fill the first 32 bytes. Words past a shorter answer are dropped, and
      // later bytes are untouched.
      for (size_t i = 0; i < 16; ++i) PutWord(answer, 2 * i, kWords[i]);
      break;
    }
    case kOpReadMemory: {
      PutWord(answer, 0, 0);
      // Fills memory with the byte index, wrapping after 255. The fill is capped by
      // kSimulatedMemoryLimit and by the answer size, and bytes beyond stay as they were.
      const size_t length = std::min<size_t>(memory.length, kSimulatedMemoryLimit);
      for (size_t i = 0; i < length && 2 + i < answer.size(); ++i) {
        answer[2 + i] = static_cast<uint8_t>(i);
      }
      break;
    }
    case kOpReadStatus:
      SimulateStatus(store, answer);
      break;
    default:
      break;  // no data: the answer is left as it was
  }
}

void SimulateWrite(SimulationStore& store, uint16_t operation, std::span<const uint8_t> message) {
  // Only a download changes the simulation; every other write is accepted and ignored.
  if (operation != kOpDownload) return;
  // The store counts as loaded even when the message carries no block or list.
  store.loaded = true;
  store.block.fill(0);
  const size_t block = std::min<size_t>(kImageBlockSize, message.size() - std::min<size_t>(message.size(), 2));
  std::memcpy(store.block.data(), message.data() + std::min<size_t>(message.size(), 2), block);
  store.list.clear();
  // Without room for the count word at kWordListOffset, the list stays empty.
  if (message.size() < kWordListOffset + 2) return;
  // The first list item: its count, then as many values as the message holds.
  const size_t available = (message.size() - kWordListOffset) / 2;
  // The count word takes one slot, so at most available-1 values follow. The list stores the count
  // word first, then the values, so its size is count+1. A count of 3 with ten words of room
  // stores 4 entries.
  const size_t count = std::min<size_t>(GetWord(message, kWordListOffset), available - 1);
  for (size_t i = 0; i <= count; ++i) {
    store.list.push_back(static_cast<int16_t>(GetWord(message, kWordListOffset + 2 * i)));
  }
}

std::unique_ptr<ByteLine> OpenSerialLine(int port, std::string& error) {
  // The default opener forwards to SerialPort::Open, which fills `error` on failure.
  return SerialPort::Open(port, error);
}

CardLink::CardLink(int port, LineOpener opener) : port_(port), opener_(std::move(opener)) {}

std::unique_ptr<ByteLine> CardLink::OpenLine() {
  std::string error;
  std::unique_ptr<ByteLine> line = opener_ ? opener_(port_, error) : nullptr;
  // A missing opener also yields no line. An empty error text is replaced by the fixed CreateFile
  // message.
  if (!line) state_.Diagnose(error.empty() ? "...failed on CreateFile" : error);
  return line;
}

int CardLink::Read(uint16_t operation, std::span<uint8_t> answer, const MemoryRequest& memory) {
  // Port 0 means simulation: no line is opened and the result is always kL6Ok.
  if (port_ == 0) {
    SimulateRead(simulation_, operation, answer, memory);
    return kL6Ok;
  }
  const std::unique_ptr<ByteLine> line = OpenLine();
  if (!line) return kPortFailure;
  // Each exchange opens its own line, which closes on return.
  return Finish("CardRead", ReadOverLine(*line, operation, answer, memory));
}

int CardLink::Write(uint16_t operation, std::span<const uint8_t> message) {
  // These size checks also apply to the simulation. WriteOverLine relies on the write-memory
  // minimum to reach bytes 2 to 7.
  const size_t minimum = operation == kOpWriteMemory ? kWriteMemoryHeaderSize : 2;
  if (message.size() < minimum || message.size() > kL4MaxBody) return kL6WriteError;
  if (port_ == 0) {
    SimulateWrite(simulation_, operation, message);
    return kL6Ok;
  }
  const std::unique_ptr<ByteLine> line = OpenLine();
  if (!line) return kPortFailure;
  return Finish("CardWrite", WriteOverLine(*line, operation, message));
}

// Receives the write status word and turns it into a result code.
int CardLink::ReceiveWriteStatus(ByteLine& line) {
  uint8_t status[2];
  int received = 0;
  const int code = L4Recv(line, state_, status, 2, answer_timeout_ms_, received);
  if (code != kL4Ok) return code;
  if (received != 2) return kL4OutOfSync;
  // The first byte is the high one, so bytes 01 00 give 0x0100, an invalid command.
  return DecodeWriteStatus(static_cast<uint16_t>((status[0] << 8) | status[1]));
}

int CardLink::ReadOverLine(ByteLine& line, uint16_t operation, std::span<uint8_t> answer,
                           const MemoryRequest& memory) {
  uint8_t request[kReadMemoryRequestSize] = {};
  int request_length = 2;
  // The operation goes out big-endian. A memory read appends the address and length, so address
  // 0x00012345 with length 64 adds bytes 00 01 23 45 00 40.
  request[0] = static_cast<uint8_t>(operation >> 8);
  request[1] = static_cast<uint8_t>(operation & 0xFF);
  if (operation == kOpReadMemory) {
    request[2] = static_cast<uint8_t>(memory.address >> 24);
    request[3] = static_cast<uint8_t>(memory.address >> 16);
    request[4] = static_cast<uint8_t>(memory.address >> 8);
    request[5] = static_cast<uint8_t>(memory.address);
    request[6] = static_cast<uint8_t>(memory.length >> 8);
    request[7] = static_cast<uint8_t>(memory.length);
    request_length = kReadMemoryRequestSize;
  }
  if (const int code = L4Send(line, state_, request, request_length); code != kL4Ok) return code;
  int received = 0;
  const int code = L4Recv(line, state_, answer.data(), static_cast<int>(answer.size()),
                          answer_timeout_ms_, received);
  if (code != kL4Ok) return code;
  // Anything shorter than the full answer span counts as out of sync.
  if (received != static_cast<int>(answer.size())) return kL4OutOfSync;
  if (operation == kOpReadMemory) {
    // Only the leading status word is swapped to host order, and memory bytes keep the order the
    // card sent. Other answers are swapped word by word.
    SwapWordsToCard(answer.first(std::min<size_t>(2, answer.size())));
  } else {
    SwapWordsToCard(answer);
  }
  return kL6Ok;
}

int CardLink::WriteOverLine(ByteLine& line, uint16_t operation, std::span<const uint8_t> message) {
  // Working on a copy leaves the caller's message untouched. The operation overwrites its first
  // two bytes.
  std::vector<uint8_t> wire(message.begin(), message.end());
  PutWord(wire, 0, operation);
  if (operation == kOpWriteMemory) {
    // Only the header is converted: the operation word, the 32-bit address in bytes 2 to 5 and the
    // word at bytes 6 to 7. The data after it goes out unchanged.
    SwapWordsToCard(std::span(wire).first(2));
    Swap32(&wire[2]);
    SwapWordsToCard(std::span(wire).subspan(6, 2));
  } else {
    SwapWordsToCard(wire);
  }
  const int sent = L4Send(line, state_, wire.data(), static_cast<int>(wire.size()));
  if (operation == kOpCardCommand22 || operation == kOpCardCommand23) {
    // A good send is all these commands need; after a failed one the card
    // may still have taken it, and its status word tells.
    if (sent == kL4Ok) return kL6Ok;
    return ReceiveWriteStatus(line);
  }
  // For every other operation, a failed send returns its layer 4 code without waiting for a status
  // word.
  if (sent != kL4Ok) return sent;
  return ReceiveWriteStatus(line);
}

// The port closes when the line goes out of scope, after this.
int CardLink::Finish(const char* who, int code) {
  // Failures are recorded with the caller's name as a prefix, such as "CardWrite: Layer 6 - write
  // error".
  if (code != kL6Ok) state_.Diagnose(std::string(who) + ": " + L6ResultText(code));
  return code;
}

void SwapWordsToCard(std::span<uint8_t> bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    // Swaps every byte pair on little-endian hosts and leaves an odd last byte as it is. Since the
    // swap is its own inverse, it also turns received words back into host order.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
}

}  // namespace rz
