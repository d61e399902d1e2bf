// Configuration download to a card and upload from it, through a CardRoute.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cardcfg/card_config.h"
#include "comms/card_image.h"
#include "comms/card_route.h"
#include "comms/filter_request.h"

namespace rz {

// Seconds since 1970 (UTC); injected so that tests fix the stamp.
using Clock = std::function<int32_t()>;
int32_t SystemClock();

struct DownloadOptions {
  // A real card sits behind the route (serial port other than 0, or the
  // rack CPU): the slot is checked first and the done message may follow.
  bool real_card = false;
  bool show_done = false;
  // When not empty, the record with its new stamp is saved there after a
  // successful download.
  std::string save_path;
  Clock clock = SystemClock;
  // Where the coefficient generator is and how long it may take.
  GeneratorOptions generator;
};

// A vibration channel whose filter coefficients could not be made: its
// item in the word list has zero counts, so the card runs that channel
// without the filter the record asks for.
struct FilterFailure {
  int channel = 0;  // 1..4
  std::string reason;
};

// Shown after a download with filter failures: message 1116 of
// ZDUCMessages naming the channels ("1, 3").
inline constexpr int kMsgFiltersNotGenerated = 1116;
std::string FailedChannelList(const std::vector<FilterFailure>& failures);

// The download message: the image, the header item and one coefficient
// item per vibration channel. Writes the sampling frequency of generated
// filters into the record; the channels whose coefficients could not be made
// go into `failures` when given.
Words BuildDownloadMessage(CardConfig& config, const GeneratorOptions& generator = {},
                           std::vector<FilterFailure>* failures = nullptr);

// The outcome of a download. Converts to true when the card took the
// configuration. `save_failed` is set when the record with its new stamp
// could not be written to `save_path` afterwards (message 200 has been
// shown): the card runs the new configuration, but the file does not say so
// yet, so the caller keeps the record marked unsaved.
struct [[nodiscard]] DownloadResult {
  bool sent = false;
  bool save_failed = false;
  // The consistency check changed the record (it lowers adaptive factors
  // that would carry alarms out of range): the caller marks it modified.
  bool record_changed = false;
  // Channels sent without their filter coefficients, with the reason; also
  // shown to the user once (message 1116) after the download.
  std::vector<FilterFailure> filter_failures;
  explicit operator bool() const { return sent; }
};

// Checks the record, stamps it, builds and sends the message and, when asked,
// saves the stamped record. On a failed send message 197 is shown and the
// record gets its previous stamp (and its filter words) back; a failed save
// keeps the new stamp, since the card has the configuration it belongs to.
DownloadResult DownloadConfig(CardConfig& config, CardRoute& route,
                              const DownloadOptions& options);

struct UploadOptions {
  bool real_card = false;
  bool show_done = false;
  // The open configuration has unsaved changes: ask (message 192) whether
  // to save them to `save_path` first.
  bool unsaved_changes = false;
  std::string save_path;
};

// Reads the card's image and, when its slot is `expected_slot`, replaces
// the record's descriptive block and settings with it. The uploaded
// configuration has no file name and counts as modified (`modified` set).
bool UploadConfig(CardConfig& config, CardRoute& route, int expected_slot,
                  const UploadOptions& options, bool* modified = nullptr);

}  // namespace rz
