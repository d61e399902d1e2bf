// Keeps the text fields of a card record terminated after foreign bytes.
#include "cardcfg/card_texts.h"

#include "base/fixed_text.h"

namespace rz {

// Terminates every char array of the record and changes no numeric field. The two-dimensional
// arrays are walked row by row, so each text is terminated on its own.
void TerminateCardTexts(CardConfig& config) {
  for (auto& text : config.machine_model) TerminateText(text);
  for (auto& text : config.machine_tag) TerminateText(text);
  for (auto& text : config.machine_type) TerminateText(text);
  TerminateText(config.location);
  TerminateText(config.rack_id);
  TerminateText(config.last_download_text);
  // The same three texts are handled for speed and vibration sensors. family and speed_unit are
  // numbers and are left as read.
  auto sensor = [](SensorText& text) {
    TerminateText(text.tag);
    TerminateText(text.sensor_type);
    TerminateText(text.conditioner);
  };
  for (SensorText& text : config.speed_text) sensor(text);
  for (SensorText& text : config.vib_text) sensor(text);
  for (auto& text : config.vib_user_unit) TerminateText(text);
  for (auto& text : config.out_user_unit) TerminateText(text);
  for (auto& text : config.dual_out_user_unit) TerminateText(text);
  for (auto& text : config.out_tag) TerminateText(text);
  for (auto& text : config.dual_out_tag) TerminateText(text);
}

}  // namespace rz
