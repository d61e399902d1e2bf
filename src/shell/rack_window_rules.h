// The rack window's work without widgets: the rack record being edited, the
// cards of its slots, save with rename, and the rack-level send, receive and
// CSV export.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cardcfg/card_config.h"
#include "comms/card_route.h"
#include "database/rack_settings2.h"
#include "database/records.h"

namespace rz {

// Message numbers of CPUCMessages.
inline constexpr int kMsgRackAskReceive = 87;
inline constexpr int kMsgRackReceived = 88;
inline constexpr int kMsgRackSent = 89;
inline constexpr int kMsgRackRecordNotSaved = 47;
inline constexpr int kMsgRackSendingSlot = 131;    // rack tag, slot
inline constexpr int kMsgRackReceivingSlot = 132;  // rack tag, slot
inline constexpr int kMsgRackNoCpu = 167;
// Card-level messages shown for a card that fails inside the rack loop.
inline constexpr int kMsgCardSendFailed = 513;  // ZDUCMessages
inline constexpr int kMsgCardReadFailed = 160;  // CPUCMessages
inline constexpr int kMsgFileNotWritten = 399;  // ZDUCMessages

// What the general page shows.
struct RackPage {
  std::string tag;
  std::string description;
  std::string location;
  bool cpu_present = false;
  std::string host_name;
  std::array<bool, kRelaySlotEntries> relay_slots{};
};

class RackEdit {
 public:
  RackEdit();
  ~RackEdit();
  RackEdit(const RackEdit&) = delete;
  RackEdit& operator=(const RackEdit&) = delete;

  // Reads the rack `rack` of `database`. Cards whose block cannot be read
  // count as no card. False when the record itself cannot be read (shown).
  bool Open(const std::string& area, const std::string& database, const std::string& rack);

  const std::string& Name() const { return name_; }
  // The description of the record as last read or saved.
  std::string SavedDescription() const;
  const std::string& Database() const { return database_; }
  std::string Path() const;
  RackPage Page() const;
  // Puts the page into the working record (texts cut to their fields). The
  // relay-card flags go through the relay-slot rules: a refused mark shows
  // its message and stays as it was.
  void Apply(const RackPage& page);
  // Marks or clears one relay-card entry by the relay-slot rules.
  bool SetRelaySlot(int entry, bool marked);
  bool Changed() const;

  // Writes the working record, renaming the rack file first when the tag
  // differs from the rack's name. Messages 46, 1120, 48 (name), 47 (file);
  // false leaves the saved record and the name as they were.
  bool Save();

  // Bus assignment of the working record.
  const RackSettings2& Settings2() const { return *settings2_; }
  RackSettings2& EditSettings2() { return *settings2_; }
  const RackRecord& Working() const { return *working_; }

  // Slots 3..14 that hold a ZDU-4 card, ascending.
  std::vector<int> CardSlots() const;
  const CardConfig* Card(int slot) const;

  // The checks before a rack download: tacho lines (125) and each card's
  // consistency check; message 139 in the status line on failure.
  bool CheckRack();
  // Sends every card (status 131 per slot, 89 at the end); the card block is
  // written back after each good download; a failing card shows the
  // card-level message and the loop goes on. The number of cards sent.
  // `route_of` gives the route to the card of a slot: one serial line for
  // every slot, or the rack CPU's route to that slot.
  using SlotRoute = std::function<CardRoute&(int slot)>;
  int SendAll(const SlotRoute& route_of, bool real_card);
  int SendAll(CardRoute& route, bool real_card) { return SendAll(OneRoute(route), real_card); }
  // Asks message 87; then reads every card back (status 132, 88 at the end).
  // The number of cards read; -1 when the question was not answered yes.
  int ReceiveAll(const SlotRoute& route_of, bool real_card);
  int ReceiveAll(CardRoute& route, bool real_card) { return ReceiveAll(OneRoute(route), real_card); }
  static SlotRoute OneRoute(CardRoute& route) {
    return [&route](int) -> CardRoute& { return route; };
  }
  // The proposed export file name "<database>_<rack>.csv".
  std::string ExportName() const;
  // Writes the CSV of every card; false (message 399 shown) when the file
  // cannot be written.
  bool ExportCsv(const std::string& path) const;

 private:
  void Commit();  // the settings copy into the working record
  std::string area_;
  std::string database_;
  std::string name_;
  std::unique_ptr<RackRecord> working_;
  std::unique_ptr<RackRecord> saved_;
  std::unique_ptr<RackSettings2> settings2_;
  std::array<std::unique_ptr<CardConfig>, kSlotCount> cards_;
};

}  // namespace rz
