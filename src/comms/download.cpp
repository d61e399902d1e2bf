// Configuration download to a card and upload from it.
#include "comms/download.h"

#include <array>
#include <chrono>
#include <cstring>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "cardcfg/cfg_file.h"
#include "comms/check_config.h"
#include "comms/filter_request.h"

namespace rz {
namespace {

constexpr char kTable[] = "ZDUCMessages";
constexpr int kCommunicationFailure = 197;

// What a download may change in the record, kept to undo a failure.
struct Stamp {
  int32_t download_time;
  char last_download_text[kRecordTextSize];
  // Holds filter[4] of each channel, because AppendCoefficientItem overwrites it with the
  // generated sampling frequency while the message is built.
  std::array<int32_t, kVibChannels> sampling_words;
};

Stamp TakeStamp(const CardConfig& config) {
  Stamp stamp{};
  stamp.download_time = config.download_time;
  std::memcpy(stamp.last_download_text, config.last_download_text, kRecordTextSize);
  for (int v = 0; v < kVibChannels; ++v) stamp.sampling_words[v] = config.vib_proc[v].filter[4];
  return stamp;
}

// Restores only the fields TakeStamp copied. Changes made by CheckConfig or CheckSlot before the
// stamp was taken stay in the record.
void PutBack(const Stamp& stamp, CardConfig& config) {
  config.download_time = stamp.download_time;
  std::memcpy(config.last_download_text, stamp.last_download_text, kRecordTextSize);
  for (int v = 0; v < kVibChannels; ++v) config.vib_proc[v].filter[4] = stamp.sampling_words[v];
}

void ShowDone(int number, const char* fallback) {
  ShowInformation(MessageOr(kTable, number, fallback),
                  MessageOr(kTable, 452, "Card configuration"));
}

// The upload answer's word list: the header item when the card returned it.
std::span<const uint16_t> AnswerList(const Words& answer) {
  // Skips the first 1 + kImageFixedWords words, which ImageFromWords reads, and leaves the header
  // item that follows them for ApplyHeaderItem.
  return std::span<const uint16_t>(answer).subspan(1 + kImageFixedWords);
}

}  // namespace

// The count of seconds is cast to int32_t, the type of the record's download_time.
int32_t SystemClock() {
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
}

// Joins the channel numbers in the order given, so failures on channels 2 and 4 give "2, 4". An
// empty vector gives an empty string.
std::string FailedChannelList(const std::vector<FilterFailure>& failures) {
  std::string list;
  for (const FilterFailure& failure : failures) {
    if (!list.empty()) list += ", ";
    list += std::to_string(failure.channel);
  }
  return list;
}

Words BuildDownloadMessage(CardConfig& config, const GeneratorOptions& generator,
                           std::vector<FilterFailure>* failures) {
  // The image is built before the coefficient items because each successful item writes its
  // sampling frequency into image.vib[v].filter[4], and ImageWords below then carries that value.
  CardImage image = BuildCardImage(config);
  Words list = HeaderItem(config);
  for (int v = 0; v < kVibChannels; ++v) {
    auto failure = AppendCoefficientItem(config, list, image, v, generator);
    // The item is appended even when generation fails, so a failure only adds a 1-based entry to
    // the report.
    if (failure && failures) failures->push_back({v + 1, std::move(*failure)});
  }
  Words message = ImageWords(image);
  message.insert(message.end(), list.begin(), list.end());
  return message;
}

DownloadResult DownloadConfig(CardConfig& config, CardRoute& route,
                              const DownloadOptions& options) {
  DownloadResult result;
  // A failed check returns with sent false; record_changed may still be set, because lowered
  // factors stay in the record.
  if (CheckConfig(config, &result.record_changed) != 0) return result;
  if (options.real_card && !CheckSlot(config, route)) return result;
  // The stamp is taken after both checks and before the text and time change, so PutBack returns
  // the values from before this download.
  const Stamp previous = TakeStamp(config);
  SetText(config.last_download_text, "");
  // An empty clock function falls back to SystemClock.
  config.download_time = options.clock ? options.clock() : SystemClock();
  const Words message = BuildDownloadMessage(config, options.generator, &result.filter_failures);
  // Any nonzero result from Download counts as a failed send.
  if (route.Download(message) != 0) {
    ShowMessage(kTable, kCommunicationFailure);
    PutBack(previous, config);
    return result;
  }
  result.sent = true;
  // SaveConfig shows message 200 itself when the file cannot be written.
  result.save_failed = !options.save_path.empty() && !SaveConfig(options.save_path, config);
  // The card has the configuration whether or not the file could be
  // written, and the user must know that as well.
  if (options.show_done && options.real_card) {
    // The done message is shown only for a real card; the simulation gets none.
    ShowDone(453, "The configuration has been sent to the card.");
  }
  // The card runs these channels without their filters: that is never a
  // success to keep quiet about, on a real card or the simulation.
  if (!result.filter_failures.empty()) {
    ShowMessage(kTable, kMsgFiltersNotGenerated, FailedChannelList(result.filter_failures));
  }
  return result;
}

bool UploadConfig(CardConfig& config, CardRoute& route, int expected_slot,
                  const UploadOptions& options, bool* modified) {
  // Yes saves first and ends the upload when the save fails. No goes on without saving. Cancel, or
  // any other answer, ends before the card is read.
  if (options.unsaved_changes) {
    const std::string question = MessageOr(kTable, 192, "Save the changes first?");
    switch (Prompt(question, std::nullopt, ButtonSet::kYesNoCancel, Button::kCancel)) {
      case Button::kYes:
        if (!SaveConfig(options.save_path, config)) return false;
        break;
      case Button::kNo:
        break;
      default:
        return false;
    }
  }
  Words answer;
  // A short answer is treated like a failed read. This also ensures that the fixed image words
  // read next are present.
  if (route.Upload(answer) != 0 || answer.size() < kUploadAnswerWords) {
    ShowMessage(kTable, kCommunicationFailure);
    return false;
  }
  const CardImage image = ImageFromWords(
      std::span<const uint16_t, 1 + kImageFixedWords>(answer.data(), 1 + kImageFixedWords));
  // The slot word is read as signed 16 bits, so 0xFFFF compares as -1.
  if (static_cast<int16_t>(image.slot_number) != expected_slot) {
    ShowMessage(kTable, 1074, expected_slot);
    return false;
  }
  // The record is changed only after the slot matched. From here it is reset and marked modified
  // before the header and image are applied.
  ResetCurrentConfig();
  if (modified) *modified = true;
  // When the header item cannot be applied, the kDescriptiveBlockSize bytes at
  // kDescriptiveBlockOffset in the record are zeroed.
  if (!ApplyHeaderItem(AnswerList(answer), config)) {
    std::memset(reinterpret_cast<uint8_t*>(&config) + kDescriptiveBlockOffset, 0,
                kDescriptiveBlockSize);
  }
  // The image settings are applied in either case, after the descriptive block.
  ApplyCardImage(image, config);
  if (options.show_done && options.real_card) {
    ShowDone(454, "The configuration has been read from the card.");
  }
  return true;
}

}  // namespace rz
