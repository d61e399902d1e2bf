// Answers of the simulated card to the command set.
#include "card_model.h"

#include <algorithm>

#include "comms/card_commands.h"

namespace rz::sim {
namespace {

// The model memory covers addresses 0..65535; ReadMemory and WriteMemory refuse any range whose
// end passes it.
constexpr size_t kMemorySize = 65536;
constexpr size_t kListAreaSize = kUploadAnswerSize - kWordListOffset;  // 2048
constexpr size_t kSlotWordOffset = 1376;
constexpr uint16_t kStatusInvalidCommand = 0x0100;
constexpr uint16_t kStatusInvalidData = 0x0200;

// Reads a big-endian word; if the two bytes are not both inside, it yields 0, so a short request
// reads as zero fields rather than past its end.
uint16_t Get16(const std::vector<uint8_t>& bytes, size_t offset) {
  return offset + 2 <= bytes.size() ? static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]) : 0;
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t offset) {
  return (uint32_t{Get16(bytes, offset)} << 16) | Get16(bytes, offset + 2);
}

void Put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(value & 0xFF);
}

// Days, hours, minutes, seconds of a duration, each kept to 16 bits.
std::array<uint16_t, 4> Split(std::chrono::seconds d) {
  // Negative durations count as zero. Example: 90061 s gives 1 day, 1 h, 1 min, 1 s; a day count
  // above 65535 wraps in the cast.
  const int64_t s = std::max<int64_t>(0, d.count());
  return {static_cast<uint16_t>(s / 86400), static_cast<uint16_t>(s / 3600 % 24),
          static_cast<uint16_t>(s / 60 % 60), static_cast<uint16_t>(s % 60)};
}

}  // namespace

// Memory starts as the low byte of each address, so address 0x1234 holds 0x34; latches start from
// the options and the card starts unconfigured.
CardModel::CardModel(const Options& options, Clock::time_point started)
    : options_(options), started_(started), memory_(kMemorySize), latches_(options.latches) {
  // A recognisable pattern, so that a read shows which bytes it came from.
  for (size_t i = 0; i < memory_.size(); ++i) memory_[i] = static_cast<uint8_t>(i);
}

std::optional<std::vector<uint8_t>> CardModel::Handle(const std::vector<uint8_t>& request,
                                                      Clock::time_point now) {
  // A request too short to hold an opcode gets the invalid-command status, which the write-status
  // option may replace like any status sent through WriteAnswer.
  if (request.size() < 2) return WriteAnswer(kStatusInvalidCommand);
  switch (Get16(request, 0)) {
    case kOpUpload: return Upload();
    case kOpReadStatus: return Status(now);
    case kOpReadIdentification: return Identification();
    case kOpReadLatches: return Latches();
    case kOpReadMemory: return ReadMemory(request);
    case kOpDownload: return WriteAnswer(Download(request, now));
    case kOpWriteMemory: return WriteAnswer(WriteMemory(request));
    // These two return nothing, so main sends no answer message at all.
    case kOpCardCommand22:  // clears the status latches
      latches_.fill(0);
      return std::nullopt;
    case kOpCardCommand23:  // clears the error log
      configuration_errors_ = 0;
      return std::nullopt;
    default:
      return WriteAnswer(kStatusInvalidCommand);
  }
}

std::vector<uint8_t> CardModel::WriteAnswer(uint16_t status) const {
  std::vector<uint8_t> answer(2);
  // A set write-status option replaces every status passed here, success and invalid-command
  // included.
  Put16(answer, 0, options_.write_status.value_or(status));
  return answer;
}

// Status word, the image words after the code, then the header item of the
// word list; the coefficient items stay on the card.
std::vector<uint8_t> CardModel::Upload() const {
  std::vector<uint8_t> answer(kUploadAnswerSize, 0);
  if (!configured_) return answer;
  std::copy(image_.begin() + kImageBlockOffset, image_.begin() + kWordListOffset,
            answer.begin() + kImageBlockOffset);
  // The header's first word counts the words after it: a value of 5 gives 2*(5+1) = 12 bytes,
  // capped by the list area and by what the image holds.
  const size_t item = 2 * (size_t{Get16(image_, kWordListOffset)} + 1);
  const size_t length = std::min({item, kListAreaSize, image_.size() - kWordListOffset});
  std::copy_n(image_.begin() + kWordListOffset, length, answer.begin() + kWordListOffset);
  return answer;
}

std::vector<uint8_t> CardModel::Status(Clock::time_point now) const {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const bool juc_present = options_.juc_type != 8;
  // A mismatch is reported only once configured, comparing the image's slot word with the slot
  // option.
  const bool slot_mismatch =
      configured_ && Get16(image_, kSlotWordOffset) != static_cast<uint16_t>(options_.slot_number);
  std::vector<uint16_t> words(kStatusAnswerSize / 2, 0);
  words[1] = static_cast<uint16_t>(0x0001 | (configured_ ? 0x0002 : 0) | (juc_present ? 0x0004 : 0) |
                                   (configured_ ? 0x8000 : 0));  // source RS-232 once configured
  words[3] = juc_present ? 0 : 0x0001;
  words[6] = static_cast<uint16_t>((configured_ ? 0x0001 : 0) | (slot_mismatch ? 0x0004 : 0));
  const auto configured_for = Split(configured_ ? duration_cast<seconds>(now - configured_at_) : seconds{0});
  const auto running_for = Split(duration_cast<seconds>(now - started_));
  for (size_t i = 0; i < 4; ++i) {
    words[7 + i] = configured_for[i];
    words[13 + i] = running_for[i];
  }
  words[12] = configured_ ? 0x0023 : 0x0002;  // DSP load
  words[17] = configuration_errors_;
  words[19] = 0x0104;
  words[20] = 0x0203;
  words[21] = 0x0011;
  words[22] = 0x0005;
  std::vector<uint8_t> answer(kStatusAnswerSize);
  for (size_t i = 0; i < words.size(); ++i) Put16(answer, 2 * i, words[i]);
  return answer;
}

std::vector<uint8_t> CardModel::Identification() const {
  std::vector<uint8_t> answer(kIdentAnswerSize, 0);
  for (size_t i = 0; i < options_.serial_number.size() && i < 6; ++i) {
    // Each serial character fills the low byte of its own word (words 1..6); a shorter serial
    // leaves the rest zero.
    Put16(answer, 2 * (1 + i), static_cast<uint8_t>(options_.serial_number[i]));
  }
  for (size_t i = 0; i < 4; ++i) {
    Put16(answer, 2 * (7 + i), options_.hardware_pn[i]);
    Put16(answer, 2 * (11 + i), options_.software_pn[i]);
  }
  // Assignment, slot and JUC type take a nibble each, low nibble zero: the defaults 2, 2, 0 give
  // 0x2200.
  Put16(answer, 30,
        static_cast<uint16_t>((options_.slot_assignment << 12) | (options_.slot_number << 8) |
                              (options_.juc_type << 4)));
  return answer;
}

std::vector<uint8_t> CardModel::Latches() const {
  std::vector<uint8_t> answer(kLatchesAnswerSize, 0);
  for (size_t i = 0; i < latches_.size(); ++i) Put16(answer, 2 * (1 + i), latches_[i]);
  return answer;
}

// Status word and `length` bytes; a range outside the memory is refused
// with the invalid-data status and zero bytes.
std::vector<uint8_t> CardModel::ReadMemory(const std::vector<uint8_t>& request) const {
  const uint32_t address = Get32(request, 2);
  const uint16_t length = Get16(request, 6);
  // The answer is sized from the requested length before the check, so a refused read still
  // carries that many zero bytes after its status.
  std::vector<uint8_t> answer(2 + size_t{length}, 0);
  // The sum is taken in size_t so it cannot wrap: address 65000 with length 600 ends at 65600 and
  // is refused.
  if (request.size() != kReadMemoryRequestSize || size_t{address} + length > memory_.size()) {
    Put16(answer, 0, kStatusInvalidData);
    return answer;
  }
  std::copy_n(memory_.begin() + address, length, answer.begin() + 2);
  return answer;
}

uint16_t CardModel::Download(const std::vector<uint8_t>& request, Clock::time_point now) {
  // A shorter image could not hold the word-list header that Upload reads, and Upload's copies
  // rely on this minimum length.
  if (request.size() < kWordListOffset + 2) return kStatusInvalidData;
  // A refusal keeps the previous image and configuration; the status returned here is replaced by
  // the option's value in WriteAnswer.
  if (options_.write_status && (*options_.write_status & 0x0F00) != 0) return 0;  // refused
  // The whole request, opcode included, is kept, so image offsets equal message offsets.
  image_ = request;
  configured_ = true;
  configured_at_ = now;
  // Bit 0 of latch word 0 records the download until command 22 clears the latches.
  latches_[0] |= 0x0001;  // a configuration arrived
  return 0;
}

uint16_t CardModel::WriteMemory(const std::vector<uint8_t>& request) {
  if (request.size() < kWriteMemoryHeaderSize) return kStatusInvalidData;
  const uint32_t address = Get32(request, 2);
  const size_t length = Get16(request, 6);
  // The request must hold exactly the header plus the declared byte count, and the target range
  // must end within memory.
  if (request.size() != kWriteMemoryHeaderSize + length || size_t{address} + length > memory_.size()) {
    return kStatusInvalidData;
  }
  if (options_.write_status && (*options_.write_status & 0x0F00) != 0) return 0;  // refused
  std::copy_n(request.begin() + kWriteMemoryHeaderSize, length, memory_.begin() + address);
  return 0;
}

}  // namespace rz::sim
