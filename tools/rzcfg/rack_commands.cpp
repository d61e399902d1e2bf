// The "rack" commands of rzcfg: show, get, put and clear of one rack file.
#include "rzcfg/rack_commands.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <vector>
#include <memory>
#include <optional>

#include "base/fixed_text.h"
#include "cardcfg/cfg_file.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "comms/check_config.h"
#include "database/jumper_list.h"
#include "database/rack_file.h"
#include "database/rack_settings2.h"
#include "database/rack_settings_checks.h"
#include "rzcfg/commands.h"

namespace rz {
namespace {

using Json = nlohmann::ordered_json;

// Only one or two decimal digits are accepted, so std::stoi cannot throw and "07" reads as 7.
// Words such as "-1", "3a" and "100" fail before IsSlotNumber checks the range.
std::optional<int> ParseSlot(const std::string& text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int slot = std::stoi(text);
  if (!IsSlotNumber(slot)) return std::nullopt;
  return slot;
}

// Prints the reason on standard error, so callers only have to return.
bool ReadRecord(const std::string& path, RackRecord& record) {
  if (ReadRackRecord(path, record)) return true;
  std::fprintf(stderr, "rzcfg: cannot read the rack record of \"%s\"\n", path.c_str());
  return false;
}

// Prints the name, the description and one object for each slot from 0 to kSlotCount - 1;
// ordered_json keeps the keys in the order they are set here. A failed flush gives kExitFailure.
int Show(const std::string& path) {
  auto record = std::make_unique<RackRecord>();
  if (!ReadRecord(path, *record)) return kExitFailure;
  Json json;
  json["name"] = GetText(record->name);
  json["description"] = GetText(record->description);
  json["slots"] = Json::array();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const SlotEntry& entry = record->slots[slot];
    json["slots"].push_back({{"slot", slot},
                             {"block", entry.block_flag != 0},
                             {"board_kind", entry.board_kind},
                             {"description", GetText(entry.description)}});
  }
  std::puts(json.dump(2).c_str());
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

int Get(const std::string& path, int slot, const std::string& out) {
  auto record = std::make_unique<RackRecord>();
  if (!ReadRecord(path, *record)) return kExitFailure;
  // Only a slot holding a block of another board kind is refused here. A slot with no block goes
  // on to ReadSlotBlock, which decides.
  if (HasBlock(*record, slot) && record->slots[slot].board_kind != kBoardZdu4) {
    std::fprintf(stderr, "rzcfg: slot %d holds a board of kind %d, not a card configuration\n", slot,
                 record->slots[slot].board_kind);
    return kExitFailure;
  }
  auto config = std::make_unique<CardConfig>();
  // Exactly sizeof(CardConfig) bytes are read into the record.
  if (!ReadSlotBlock(path, slot, config.get(), sizeof(CardConfig))) return kExitFailure;
  if (!SaveConfig(out, *config)) {
    std::fprintf(stderr, "rzcfg: cannot save \"%s\"\n", out.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

// The .cfg file is loaded before anything is written, so a file that cannot be loaded leaves the
// rack as it was.
int Put(const std::string& path, int slot, const std::string& in) {
  auto record = std::make_unique<RackRecord>();
  if (!ReadRecord(path, *record)) return kExitFailure;
  auto config = std::make_unique<CardConfig>();
  if (!LoadConfig(in, *config)) {
    std::fprintf(stderr, "rzcfg: cannot load \"%s\"\n", in.c_str());
    return kExitFailure;
  }
  // The copy of the slot entry keeps its other fields; only the board kind is set before the entry
  // is written together with the block.
  SlotEntry entry = record->slots[slot];
  entry.board_kind = kBoardZdu4;
  return WriteSlotBlock(path, slot, config.get(), sizeof(CardConfig), &entry) ? kExitOk : kExitFailure;
}

// The rack download check: tacho lines, relay-card slots, and the
// consistency check of every protection card. Message 139 when any fails.
int Check(const std::string& path) {
  auto record = std::make_unique<RackRecord>();
  auto blocks = std::make_unique<SlotBlocks>();
  if (!ReadWholeRack(path, *record, *blocks)) return kExitFailure;
  std::vector<std::unique_ptr<CardConfig>> configs;
  std::vector<SlotCard> cards;
  // Only card slots from kFirstCardSlot to kLastCardSlot take part, and only when they hold a
  // protection card whose block is at least one CardConfig long; shorter blocks are skipped.
  for (int slot = kFirstCardSlot; slot <= kLastCardSlot; ++slot) {
    const std::vector<uint8_t>& block = (*blocks)[slot];
    if (!HoldsProtectionCard(*record, slot) || block.size() < sizeof(CardConfig)) continue;
    configs.push_back(std::make_unique<CardConfig>());
    // Each block is copied into its own record. The SlotCard entries point into `configs`, whose
    // unique_ptrs keep those addresses stable as the vector grows.
    std::memcpy(configs.back().get(), block.data(), sizeof(CardConfig));
    cards.push_back({slot, configs.back().get()});
  }
  auto settings = std::make_unique<RackSettings2>();
  GetRackSettings2(*record, *settings);
  // Every later check is written as `check && ok`, so it still runs after an earlier failure and
  // reports its own messages.
  bool ok = CheckTachoLines(cards);
  ok = CheckRelaySlots(*record, *settings) && ok;
  // The check may lower values in these copies; the rack file is left as it is.
  for (auto& config : configs) ok = CheckConfig(*config) == 0 && ok;
  if (ok) return kExitOk;
  // On any failure, the status line is set, with a fallback text, and the result is
  // kExitCheckFailed.
  SetStatusLine(MessageOr(kCpucMessages, kMsgRackCheckFailed,
                          "The rack check failed; no configuration was sent."));
  return kExitCheckFailed;
}

int Jumpers(const std::string& path, int slot, const std::string& kind) {
  // -1 is the usage error, the same value RackCommand returns for words it cannot use.
  if (kind != "--juc" && kind != "--hbq") return -1;
  auto record = std::make_unique<RackRecord>();
  if (!ReadRecord(path, *record)) return kExitFailure;
  auto settings = std::make_unique<RackSettings2>();
  GetRackSettings2(*record, *settings);
  std::vector<std::string> lines;
  if (kind == "--juc") {
    if (!IsCardSlot(slot)) {
      std::fprintf(stderr, "rzcfg: slot %d cannot hold a protection card (3 to 14)\n", slot);
      return kExitFailure;
    }
    lines = JucJumperList(*settings, slot);
  } else {
    // The slot is first mapped to its relay entry, which must be a valid entry and be marked
    // nonzero in relay_slot.
    const int entry = SlotRelayEntry(slot);
    if (!IsRelayEntry(entry) || settings->relay_slot[entry] == 0) {
      std::fprintf(stderr, "rzcfg: slot %d is not marked as a relay card slot\n", slot);
      return kExitFailure;
    }
    lines = HbqJumperList(*settings, entry);
  }
  for (const std::string& line : lines) std::puts(line.c_str());
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

}  // namespace

// show and check take exactly a file. Every other verb needs a slot as its third word, and the
// slot is parsed before the verb is checked, so a bad slot is reported for any verb. Example: "get
// R 5 out.cfg" writes slot 5 to out.cfg, while "clear R 5 x" has four words and returns -1.
int RackCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() == 2 && arguments[0] == "show") return Show(arguments[1]);
  if (arguments.size() == 2 && arguments[0] == "check") return Check(arguments[1]);
  if (arguments.size() < 3) return -1;
  const std::optional<int> slot = ParseSlot(arguments[2]);
  if (!slot) {
    std::fprintf(stderr, "rzcfg: \"%s\" is no slot number (0 to 20)\n", arguments[2].c_str());
    return -1;
  }
  const std::string& verb = arguments[0];
  if (verb == "get" && arguments.size() == 4) return Get(arguments[1], *slot, arguments[3]);
  if (verb == "put" && arguments.size() == 4) return Put(arguments[1], *slot, arguments[3]);
  if (verb == "jumpers" && arguments.size() == 4) return Jumpers(arguments[1], *slot, arguments[3]);
  if (verb == "clear" && arguments.size() == 3) {
    return ClearSlot(arguments[1], *slot) ? kExitOk : kExitFailure;
  }
  return -1;
}

}  // namespace rz
