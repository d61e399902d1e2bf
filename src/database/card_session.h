// The card being edited at the card level: the rack record above it, the
// slot's configuration read from the rack file, and the copy last stored.
#pragma once

#include <memory>
#include <string>

#include "cardcfg/card_config.h"
#include "database/records.h"

namespace rz {

// Shown when the card of an editor entry, a leaving check or a save is not
// the ZDU-4 card of a rack slot.
inline constexpr const char* kTextCardItemNotFound = "Consistency error - ZDU item not found";

// Message 192 of ZDUCMessages: the configuration differs from the stored one.
inline constexpr int kMsgAskSaveCard = 192;

class CardSession {
 public:
  CardSession();
  ~CardSession();
  CardSession(const CardSession&) = delete;
  CardSession& operator=(const CardSession&) = delete;

  // Reads the rack record of `rack_path` and the configuration of `slot`.
  // A slot that holds no ZDU-4 block gives the consistency error; a file
  // that cannot be read gives the rack file's own message (96 to 99). On
  // failure the session is left exactly as it was.
  bool Open(const std::string& rack_path, int slot);
  void Close();
  bool IsOpen() const { return open_; }

  const std::string& RackPath() const { return rack_path_; }
  int Slot() const { return slot_; }
  const RackRecord& Rack() const { return *rack_; }
  std::string RackName() const;
  // The rack's location (its first settings text) and whether a rack CPU
  // on the network reaches its cards.
  std::string Location() const;
  bool RackNetworked() const;
  // The host name of the rack CPU, as the rack's settings hold it.
  std::string NetworkAddress() const;

  // The configuration being edited, and the copy as last read or written.
  CardConfig& Config() { return *config_; }
  const CardConfig& Config() const { return *config_; }
  const CardConfig& Stored() const { return *stored_; }
  // Byte compare of the configuration with the stored copy.
  bool Changed() const;

  // Writes the configuration as the slot's block (no question asked) and,
  // when that worked, takes it as the stored copy. A write that fails has
  // shown its message and leaves the changes unsaved.
  bool Store();

  // The check before the selection leaves the card: with changes, message
  // 192 asks whether to save them. Yes stores them; No drops them (the
  // configuration goes back to the stored copy); Cancel keeps the card
  // selected. False means the selection must not change: Cancel, or a
  // store that failed (the changes are never dropped without a yes or no).
  // Without an open card the consistency error is shown and nothing holds
  // the selection.
  bool Leave();

  // Puts the configuration of a ".cfg" file into the card as a new board
  // gets it: every tag emptied, no download time, the card's slot. On a
  // load failure the configuration is left as it was.
  bool Import(const std::string& path);
  // Writes the configuration to a ".cfg" file; the configuration itself is
  // not touched, so exporting does not count as a change.
  bool Export(const std::string& path) const;

 private:
  bool open_ = false;
  std::string rack_path_;
  int slot_ = -1;
  std::unique_ptr<RackRecord> rack_;
  std::unique_ptr<CardConfig> config_;
  std::unique_ptr<CardConfig> stored_;
};

}  // namespace rz
