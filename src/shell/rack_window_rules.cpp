// The rack window's record, cards, save and rack-level commands.
#include "shell/rack_window_rules.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "comms/check_config.h"
#include "comms/download.h"
#include "database/database_paths.h"
#include "database/names.h"
#include "database/rack_file.h"
#include "database/rack_rename.h"
#include "database/rack_settings.h"
#include "database/rack_settings_checks.h"
#include "reports/summary_csv.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the other racks of a database folder.
std::vector<std::string> OtherRacks(const fs::path& folder, const std::string& self) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!EndsWithName(entry.path().filename().string(), ".rck")) continue;
    const std::string name = entry.path().stem().string();
    if (name != self) names.push_back(name);
  }
  return names;
}

}  // namespace

RackEdit::RackEdit()
    : working_(std::make_unique<RackRecord>()),
      saved_(std::make_unique<RackRecord>()),
      settings2_(std::make_unique<RackSettings2>()) {}

RackEdit::~RackEdit() = default;

std::string RackEdit::SavedDescription() const { return GetText(saved_->description); }

std::string RackEdit::Path() const { return RackPath(area_, database_, name_); }

bool RackEdit::Open(const std::string& area, const std::string& database,
                    const std::string& rack) {
  area_ = area;
  database_ = database;
  name_ = rack;
  // The file is read once, silently: a block that the bytes lack is a slot
  // without a card, as the tree shows it.
  const std::vector<uint8_t> bytes = FileBytes(Path());
  auto blocks = std::make_unique<SlotBlocks>();
  const ParsedRack parsed = ParseRackBytes(bytes, *working_, *blocks);
  if (!parsed.record_ok) {
    ShowMessage(kCpucMessages, kMsgRackUnreadable);
    return false;
  }
  *saved_ = *working_;
  GetRackSettings2(*working_, *settings2_);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    cards_[slot].reset();
    const std::vector<uint8_t>& block = (*blocks)[slot];
    if (!working_->slots[slot].block_flag || working_->slots[slot].board_kind != kBoardZdu4 ||
        block.size() < sizeof(CardConfig))
      continue;
    cards_[slot] = std::make_unique<CardConfig>();
    std::memcpy(cards_[slot].get(), block.data(), sizeof(CardConfig));
  }
  return true;
}

RackPage RackEdit::Page() const {
  RackPage page;
  page.tag = GetText(working_->name);
  page.description = GetText(working_->description);
  const RackGeneral general = ReadRackGeneral(*working_);
  page.location = general.location;
  page.cpu_present = general.cpu_present;
  page.host_name = general.host_name;
  for (int entry = 0; entry < kRelaySlotEntries; ++entry)
    page.relay_slots[entry] = settings2_->relay_slot[entry] != 0;
  return page;
}

void RackEdit::Apply(const RackPage& page) {
  SetText(working_->name, page.tag);
  SetText(working_->description, page.description);
  WriteRackGeneral(*working_, {page.location, page.cpu_present, page.host_name});
  for (int entry = 0; entry < kRelaySlotEntries; ++entry) {
    if ((settings2_->relay_slot[entry] != 0) != page.relay_slots[entry])
      rz::SetRelaySlot(*working_, *settings2_, entry, page.relay_slots[entry]);
  }
  Commit();
}

bool RackEdit::SetRelaySlot(int entry, bool marked) {
  const bool done = rz::SetRelaySlot(*working_, *settings2_, entry, marked);
  Commit();
  return done;
}

void RackEdit::Commit() { PutRackSettings2(*working_, *settings2_); }

bool RackEdit::Changed() const {
  PutRackSettings2(*working_, *settings2_);
  return std::memcmp(working_.get(), saved_.get(), sizeof(RackRecord)) != 0;
}

bool RackEdit::Save() {
  Commit();
  const std::string tag = GetText(working_->name);
  if (tag.empty()) {
    ShowMessage(kCpucMessages, kMsgEmptyName);
    return false;
  }
  const fs::path folder = fs::path(Path()).parent_path();
  std::string path = Path();
  if (tag != name_) {
    // A rename: the new name must be a file name of its own and no other
    // rack of the database may carry it in any letter case.
    if (!CheckNewName(tag, OtherRacks(folder, name_))) return false;
    const std::string target = RackPath(area_, database_, tag);
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
      ShowMessage(kCpucMessages, kMsgRackRecordNotSaved);
      return false;
    }
    path = target;
  }
  if (!WriteRackRecord(path, *working_)) {
    // The rack keeps its old name: a file under the new name whose record
    // still says the old one would not match the tree.
    if (path != Path()) {
      std::error_code error;
      fs::rename(path, Path(), error);
    }
    ShowMessage(kCpucMessages, kMsgRackRecordNotSaved);
    return false;
  }
  // The machines that take their points from this rack follow its name;
  // the rack itself is saved whatever they say.
  if (tag != name_) RenameRackInMachines(area_, database_, name_, tag);
  name_ = tag;
  *saved_ = *working_;
  return true;
}

std::vector<int> RackEdit::CardSlots() const {
  std::vector<int> slots;
  for (int slot = kFirstCardSlot; slot <= kLastCardSlot; ++slot)
    if (cards_[slot]) slots.push_back(slot);
  return slots;
}

const CardConfig* RackEdit::Card(int slot) const {
  return slot >= 0 && slot < kSlotCount ? cards_[slot].get() : nullptr;
}

bool RackEdit::CheckRack() {
  std::vector<SlotCard> cards;
  for (int slot : CardSlots()) cards.push_back({slot, cards_[slot].get()});
  bool good = CheckTachoLines(cards);
  // Every card is checked, so that the user sees all that is wrong at once.
  for (int slot : CardSlots())
    if (CheckConfig(*cards_[slot]) != 0) good = false;
  if (!good) SetStatusLine(MessageOr(kCpucMessages, kMsgRackCheckFailed, "Rack check failed"));
  return good;
}

int RackEdit::SendAll(const SlotRoute& route_of, bool real_card) {
  if (!CheckRack()) return 0;
  const std::string tag = GetText(working_->name);
  int sent = 0;
  for (int slot : CardSlots()) {
    SetStatusLine(MessageOr(kCpucMessages, kMsgRackSendingSlot, "%s: slot %d", tag, slot));
    DownloadOptions options;
    options.real_card = real_card;
    CardConfig& config = *cards_[slot];
    if (!DownloadConfig(config, route_of(slot), options)) {
      ShowMessage(kZducMessages, kMsgCardSendFailed);
      continue;
    }
    // The card block carries the new download stamp.
    if (WriteSlotBlock(Path(), slot, &config, sizeof(CardConfig))) ++sent;
  }
  SetStatusLine(MessageOr(kCpucMessages, kMsgRackSent, "Done"));
  return sent;
}

int RackEdit::ReceiveAll(const SlotRoute& route_of, bool real_card) {
  const std::string question = MessageOr(kCpucMessages, kMsgRackAskReceive, "Receive?");
  if (Prompt(question, std::nullopt, ButtonSet::kYesNo, Button::kNo) != Button::kYes) return -1;
  const std::string tag = GetText(working_->name);
  int read = 0;
  for (int slot : CardSlots()) {
    SetStatusLine(MessageOr(kCpucMessages, kMsgRackReceivingSlot, "%s: slot %d", tag, slot));
    UploadOptions options;
    options.real_card = real_card;
    // Read into a copy: a failed upload leaves the card as the file has it.
    auto config = std::make_unique<CardConfig>(*cards_[slot]);
    if (!UploadConfig(*config, route_of(slot), slot, options)) {
      ShowMessage(kCpucMessages, kMsgCardReadFailed);
      continue;
    }
    if (!WriteSlotBlock(Path(), slot, config.get(), sizeof(CardConfig))) continue;
    cards_[slot] = std::move(config);
    ++read;
  }
  SetStatusLine(MessageOr(kCpucMessages, kMsgRackReceived, "Done"));
  return read;
}

std::string RackEdit::ExportName() const { return database_ + "_" + name_ + ".csv"; }

bool RackEdit::ExportCsv(const std::string& path) const {
  std::vector<const CardConfig*> cards;
  for (int slot : CardSlots()) cards.push_back(cards_[slot].get());
  std::FILE* file = std::fopen(path.c_str(), "w");
  bool good = file != nullptr;
  if (file) {
    good = WriteRackCsv(cards, file);
    if (std::fclose(file) != 0) good = false;
  }
  if (!good) ShowMessage(kZducMessages, kMsgFileNotWritten);
  return good;
}

}  // namespace rz
