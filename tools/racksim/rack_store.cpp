// The simulated racks' cards, answering through the serial card model so
// that a card reached over the rack answers as the same card on a line.
#include "rack_store.h"

#include <arpa/inet.h>

#include "comms/card_commands.h"
#include "comms/card_image.h"
#include "rackmon/rack_image.h"

namespace rz::sim {
namespace {

// Big-endian: 0x1234 appends 0x12 then 0x34.
void Put16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
}

std::vector<uint8_t> Request(uint16_t code) {
  std::vector<uint8_t> bytes;
  Put16(bytes, code);
  return bytes;
}

// The download message the card model takes: code 16, the fixed image and
// the header item, from their places in the rack image.
std::vector<uint8_t> DownloadMessage(const std::vector<int16_t>& image) {
  // Words not covered by a segment stay zero. The caller has already checked the image length, so
  // every rack_word + i index lies inside it.
  std::vector<uint16_t> words(1 + kImageFixedWords + kHeaderItemWords, 0);
  words[0] = kOpDownload;
  for (const RackImageSegment& s : RackImageSegments()) {
    for (size_t i = 0; i < s.words; ++i) words[s.message_word + i] = static_cast<uint16_t>(image[s.rack_word + i]);
  }
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) Put16(bytes, w);
  return bytes;
}

// The counting pattern's block of `slot` at poll `poll` of the rack whose
// address ends in `last_octet`.
std::vector<int16_t> CountingBlock(int slot, int last_octet, int64_t poll) {
  // Slot 3 at poll 0 gives group 0 outputs 300 and 150, up to group 5 outputs 350 and 175. For the
  // rack ending in 5, poll 2 gives word 48 = 502, word 50 = 1 and word 51 = 552; word 49 stays 0.
  std::vector<int16_t> block(kSlotBlockWords, 0);
  for (int group = 0; group < 6; ++group) {
    const auto word = static_cast<int16_t>((slot * 100 + group * 10 + poll) % 16384);
    block[8 * group] = word;
    block[8 * group + 1] = static_cast<int16_t>(word / 2);
  }
  block[48] = static_cast<int16_t>((last_octet * 100 + poll) % 32768);
  block[50] = static_cast<int16_t>(poll == 2 ? 1 : 0);
  block[51] = static_cast<int16_t>((last_octet * 100 + 50 + poll) % 32768);
  return block;
}

}  // namespace

RackStore::RackStore(const RackOptions& options, Clock::time_point started)
    : options_(options), started_(started), machine_(options.script) {}

RackStore::Card* RackStore::Find(uint32_t rack, int slot) {
  // Rejects slots outside 0..15 and, when --slots was given, slots not in the list.
  if (slot < 0 || slot > 15 || (!options_.slots.empty() && !options_.slots.count(slot))) return nullptr;
  // A card is made on first use of each (rack, slot) pair and kept, so later downloads and
  // commands act on the same model. The identity sits in the same card as the model built from it;
  // a top rack byte of 5 in slot 3 gives serial "RS5-3".
  Card& card = cards_[{rack, slot}];
  if (!card.model) {
    card.identity = std::make_unique<Options>();
    card.identity->slot_number = slot;
    card.identity->slot_assignment = slot;
    card.identity->serial_number = "RS" + std::to_string(rack >> 24) + "-" + std::to_string(slot);
    card.model = std::make_unique<CardModel>(*card.identity, started_);
  }
  return &card;
}

std::optional<std::vector<int16_t>> RackStore::Ask(uint32_t rack, int slot, std::vector<uint8_t> request,
                                                   size_t words) {
  Card* card = Find(rack, slot);
  if (!card) return std::nullopt;
  // Word 0 of the answer is skipped and word i + 1 becomes result[i]. A short answer leaves the
  // remaining words zero; for example, 6 bytes fill only two. No answer gives all zeros rather
  // than nullopt, so the RPC still replies.
  const auto answer = card->model->Handle(request);
  std::vector<int16_t> result(words, 0);
  if (!answer) return result;
  for (size_t i = 0; i < words && 2 * (i + 2) <= answer->size(); ++i) {
    result[i] = static_cast<int16_t>(((*answer)[2 * (i + 1)] << 8) | (*answer)[2 * (i + 1) + 1]);
  }
  return result;
}

std::optional<std::vector<int16_t>> RackStore::Status(uint32_t rack, int slot) {
  return Ask(rack, slot, Request(kOpReadStatus), 22);
}

std::optional<std::vector<int16_t>> RackStore::Identification(uint32_t rack, int slot) {
  return Ask(rack, slot, Request(kOpReadIdentification), 15);
}

std::optional<std::vector<int16_t>> RackStore::Latches(uint32_t rack, int slot) {
  return Ask(rack, slot, Request(kOpReadLatches), 9);
}

// The first 176 bytes of the card's memory.
std::optional<std::vector<int16_t>> RackStore::ReadBlock(uint32_t rack, int slot) {
  // The request is the code, two zero words and a byte count of 176; the 88 words asked for hold
  // those 176 bytes.
  std::vector<uint8_t> request = Request(kOpReadMemory);
  Put16(request, 0);
  Put16(request, 0);
  Put16(request, 176);
  return Ask(rack, slot, request, 88);
}

std::optional<std::vector<int16_t>> RackStore::Upload(uint32_t rack, int slot) {
  Card* card = Find(rack, slot);
  if (!card) return std::nullopt;
  // Before any download, the upload returns an all-zero image of the full length rather than
  // failing.
  if (card->image.empty()) return std::vector<int16_t>(kRackImageLength, 0);
  return card->image;
}

bool RackStore::Download(uint32_t rack, int slot, const std::vector<int16_t>& image) {
  Card* card = Find(rack, slot);
  if (!card || image.size() != kRackImageLength) return false;
  // The image is kept before the model sees it, and the model's answer is ignored. A wrong-length
  // image is refused without touching either.
  card->image = image;
  card->model->Handle(DownloadMessage(image));
  return true;
}

bool RackStore::Command(uint32_t rack, int slot, uint16_t code) {
  Card* card = Find(rack, slot);
  if (!card) return false;
  card->model->Handle(Request(code));
  return true;
}

// The 16 blocks of slots 3 to 18 are concatenated, so block k starts at word 66k, 1056 words in
// all. No rack is involved, so every rack sees the same values.
std::vector<int16_t> RackStore::LiveValues(Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - started_).count();
  std::vector<int16_t> values;
  values.reserve(kRackSlots * kSlotBlockWords);
  for (size_t k = 0; k < kRackSlots; ++k) {
    const auto block = machine_.SlotBlock(static_cast<int>(k) + kFirstRackSlot, seconds);
    values.insert(values.end(), block.begin(), block.end());
  }
  return values;
}

}  // namespace rz::sim

namespace rz::sim {

std::vector<int16_t> RackStore::PollLiveValues(uint32_t rack) {
  if (options_.pattern != LivePattern::kCounting) return LiveValues();
  // Each rack's counter starts at 0 on its first poll and rises by one per call. Versions and
  // transports share it, since it is keyed by rack address alone.
  const int64_t poll = polls_[rack]++;
  const int last_octet = static_cast<int>(ntohl(rack) & 0xFF);
  std::vector<int16_t> values;
  values.reserve(kRackSlots * kSlotBlockWords);
  for (size_t k = 0; k < kRackSlots; ++k) {
    const auto block = CountingBlock(static_cast<int>(k) + kFirstRackSlot, last_octet, poll);
    values.insert(values.end(), block.begin(), block.end());
  }
  return values;
}

}  // namespace rz::sim
