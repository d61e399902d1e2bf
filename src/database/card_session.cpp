// The card being edited: reading it from its slot, the leaving check, storing it.
#include "database/card_session.h"

#include <cstring>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "cardcfg/cfg_file.h"
#include "database/database_operations.h"
#include "database/rack_file.h"
#include "database/rack_settings.h"

namespace rz {

// All three objects exist from construction, so Rack(), Config() and Stored() have objects to
// refer to even before any Open.
CardSession::CardSession()
    : rack_(std::make_unique<RackRecord>()),
      config_(std::make_unique<CardConfig>()),
      stored_(std::make_unique<CardConfig>()) {}

CardSession::~CardSession() = default;

bool CardSession::Open(const std::string& rack_path, int slot) {
  // Everything is read into local objects, and the members change only after every step has
  // worked.
  auto rack = std::make_unique<RackRecord>();
  if (!ReadRackRecord(rack_path, *rack)) {
    ShowMessage(kCpucMessages, kMsgRackRecordUnreadable);
    return false;
  }
  // The slot must be a valid number, hold a block, and hold a ZDU-4 board.
  if (!IsSlotNumber(slot) || !HasBlock(*rack, slot) || rack->slots[slot].board_kind != kBoardZdu4) {
    ShowError(kTextCardItemNotFound);
    return false;
  }
  auto config = std::make_unique<CardConfig>();
  if (!ReadSlotBlock(rack_path, slot, config.get(), sizeof(CardConfig))) return false;
  *stored_ = *config;
  config_ = std::move(config);
  rack_ = std::move(rack);
  rack_path_ = rack_path;
  slot_ = slot;
  open_ = true;
  return true;
}

// Only the path, slot and flag are reset; the last rack record and configurations stay in memory.
void CardSession::Close() {
  open_ = false;
  rack_path_.clear();
  slot_ = -1;
}

std::string CardSession::RackName() const { return GetText(rack_->name); }

std::string CardSession::Location() const { return ReadRackGeneral(*rack_).location; }

bool CardSession::RackNetworked() const { return ReadRackGeneral(*rack_).cpu_present; }

std::string CardSession::NetworkAddress() const { return ReadRackGeneral(*rack_).host_name; }

bool CardSession::Changed() const {
  // Any byte that differs over the whole CardConfig counts as a change.
  return std::memcmp(config_.get(), stored_.get(), sizeof(CardConfig)) != 0;
}

bool CardSession::Store() {
  if (!open_) {
    ShowError(kTextCardItemNotFound);
    return false;
  }
  // stored_ follows only a successful write, so after a failure Changed() still reports the edits.
  if (!WriteSlotBlock(rack_path_, slot_, config_.get(), sizeof(CardConfig))) return false;
  *stored_ = *config_;
  return true;
}

bool CardSession::Leave() {
  if (!open_) {
    ShowError(kTextCardItemNotFound);
    // Without an open card nothing can be saved, so the selection is allowed to move.
    return true;
  }
  if (!Changed()) return true;
  const std::string question =
      MessageOr(kZducMessages, kMsgAskSaveCard, "The configuration has changed. Save it?");
  // Yes is the default button. Cancel, or any answer other than Yes or No, returns false.
  switch (Prompt(question, std::nullopt, ButtonSet::kYesNoCancel, Button::kYes)) {
    case Button::kYes:
      return Store();
    case Button::kNo:
      *config_ = *stored_;
      return true;
    default:
      return false;
  }
}

bool CardSession::Import(const std::string& path) {
  if (!open_) {
    ShowError(kTextCardItemNotFound);
    return false;
  }
  // The file is loaded into a copy of the current configuration, so a failed load leaves config_
  // untouched.
  auto loaded = std::make_unique<CardConfig>(*config_);
  if (!LoadConfig(path, *loaded)) return false;
  PrepareCardForSlot(*loaded, slot_);
  *config_ = *loaded;
  return true;
}

bool CardSession::Export(const std::string& path) const {
  if (!open_) {
    ShowError(kTextCardItemNotFound);
    return false;
  }
  auto copy = std::make_unique<CardConfig>(*config_);
  // The file name passes through CompleteCfgPath before the write.
  return SaveConfig(CompleteCfgPath(path), *copy);
}

}  // namespace rz
