// The card image and its conversion from and back into the record.
#include "comms/card_image.h"

#include <cstring>

#include "base/fixed_text.h"
#include "cardcfg/card_texts.h"
#include "cardcfg/code_tables.h"

namespace rz {
namespace {

// Bit 15 marks a discrete signal or signal output as assigned. A record value of -1 is written as
// word 0, and any word without this bit reads back as -1, so the bit alone carries "assigned".
constexpr uint16_t kAssigned = 0x8000;

// Keeps the low 16 bits. -5 becomes 0xFFFB, which Signed turns back into -5, while 60000 fits in
// the word and only Unsigned restores it, so every reader must pick the matching helper.
uint16_t W(int32_t value) { return static_cast<uint16_t>(value); }
// Words of values that may be negative go back sign-extended; speeds in RPM
// (up to 60000) and masks go back as unsigned words.
int32_t Signed(uint16_t word) { return static_cast<int16_t>(word); }
int32_t Unsigned(uint16_t word) { return word; }

// True only for the two signal indices starting at kSignalFirstSpeed. ApplyCardImage reads their
// low and high words as unsigned.
int SpeedSignal(int signal) {
  return signal == kSignalFirstSpeed || signal == kSignalFirstSpeed + 1;
}

// Packs input into bits 0..1, ref1 into bits 2..4 and ref2 into bits 5..7 of the high byte;
// UnpackFunctionWord reverses this. Example: input 1, ref1 2, ref2 3 gives 1|8|96 = 0x69, so the
// word is 0x6900. A value too wide for its field spills into the next field.
uint16_t ReferenceByte(int32_t input, int32_t ref1, int32_t ref2) {
  return W(((input | ref1 << 2 | ref2 << 5) & 0xFF) << 8);
}

// One image word stands for three record fields, chosen by detection: 0 writes 0, 1 or 2 writes
// rdt, 8 writes rpp, and any other value writes rrt. UnpackOutput applies the same choice in
// reverse.
int32_t DetectionParameter(const ProcOutput& out) {
  switch (out.detection) {
    case 0: return 0;
    case 1: case 2: return out.rdt;
    case 8: return out.rpp;
    default: return out.rrt;
  }
}

// Only the lowest bit of enable and latch is kept. For example, enable 1 and latch 1 give flags
// 0x8080.
ImageAlarm PackAlarm(const LevelAlarm& alarm) {
  return {W(alarm.level), W(alarm.hysteresis), W(alarm.delay),
          W((alarm.enable & 1) << 15 | (alarm.latch & 1) << 7)};
}

// Level and hysteresis are unsigned for speed alarms, because RPM runs up to 60000, and signed for
// output alarms. Delay is always signed.
void UnpackAlarm(const ImageAlarm& in, bool speed, LevelAlarm& alarm) {
  alarm.level = speed ? Unsigned(in.level) : Signed(in.level);
  alarm.hysteresis = speed ? Unsigned(in.hysteresis) : Signed(in.hysteresis);
  alarm.delay = Signed(in.delay);
  alarm.enable = in.flags >> 15 & 1;
  alarm.latch = in.flags >> 7 & 1;
}

ImageOutput PackOutput(const ProcOutput& out) {
  ImageOutput image{};
  // The high byte holds the unit in its low nibble and used in bit 12 of the word; the low byte
  // holds the detection nibble. The zero0 and zero1 words stay 0 from value-initialisation.
  image.head = W(((out.unit & 0xF) | (out.used & 1) << 4) << 8 | (out.detection & 0xF));
  image.parameter = W(DetectionParameter(out));
  image.fsd = W(out.fsd);
  for (int a = 0; a < kAlarmsPerOutput; ++a) image.tail.alarm[a] = PackAlarm(out.alarm[a]);
  image.tail.adaptive_mode = W(out.adaptive_mode);
  image.tail.adaptive_aux = W(out.adaptive_aux);
  // Each band's speed and factor are interleaved, so band i uses words 2i and 2i+1.
  for (int i = 0; i < kAdaptiveBands; ++i) {
    image.tail.adaptive[2 * i] = W(out.adaptive_speed[i]);
    image.tail.adaptive[2 * i + 1] = W(out.adaptive_factor[i]);
  }
  return image;
}

void UnpackOutput(const ImageOutput& image, ProcOutput& out) {
  out.used = image.head >> 12 & 1;
  out.unit = image.head >> 8 & 0xF;
  out.detection = image.head & 0xF;
  // All three are cleared first, so only the field that the detection selects carries the image's
  // value and the other two end up 0.
  out.rdt = out.rpp = out.rrt = 0;
  const int32_t parameter = Signed(image.parameter);
  switch (out.detection) {
    case 0: break;
    case 1: case 2: out.rdt = parameter; break;
    case 8: out.rpp = parameter; break;
    default: out.rrt = parameter; break;
  }
  out.fsd = Signed(image.fsd);
  for (int a = 0; a < kAlarmsPerOutput; ++a) UnpackAlarm(image.tail.alarm[a], false, out.alarm[a]);
  out.adaptive_mode = Unsigned(image.tail.adaptive_mode);
  out.adaptive_aux = Unsigned(image.tail.adaptive_aux);
  for (int i = 0; i < kAdaptiveBands; ++i) {
    out.adaptive_speed[i] = Unsigned(image.tail.adaptive[2 * i]);
    out.adaptive_factor[i] = Unsigned(image.tail.adaptive[2 * i + 1]);
  }
}

// Cutoffs of the band filters run to 13106 Hz x 5 and NB frequencies to
// 65535 cycles per minute: those words are unsigned; slopes and every other
// kind's words are signed.
bool UnsignedFilterWord(int kind, int word) {
  // Called with the 5-bit kind index from the function word, not the record's code. For BABB and
  // BBP every word except 2 and 3 is unsigned; for NB only words 1 and 2 are.
  if (kind == kKindBABB || kind == kKindBBP) return word != 2 && word != 3;
  if (kind == kKindNB) return word == 1 || word == 2;
  return false;
}

// Reverse lookup by a linear scan over all single codes. The lowest code with a matching index
// wins, and an unknown index falls back to code 0.
int SingleCodeOfKind(int kind_index) {
  for (int code = 0; code < kSingleCodes; ++code) {
    if (KindIndexOfSingle(code) == kind_index) return code;
  }
  return 0;
}

// Same reverse lookup over the dual codes, also falling back to 0.
int DualCodeOfKind(int kind_index) {
  for (int code = 0; code < kDualCodes; ++code) {
    if (KindIndexOfDual(code) == kind_index) return code;
  }
  return 0;
}

// Inverse of ReferenceByte. The low byte, which holds the kind index, is ignored here.
void UnpackFunctionWord(uint16_t word, int32_t& input, int32_t& ref1, int32_t& ref2) {
  input = word >> 8 & 3;
  ref1 = word >> 10 & 7;
  ref2 = word >> 13 & 7;
}

void PackVib(const CardConfig& config, int v, ImageVib& image) {
  const VibInput& in = config.vib_input[v];
  const VibProcessing& fn = config.vib_proc[v];
  // Bits 5..7 and 9..11 stay 0.
  image.head = W((in.connected & 1) << 12 | (in.unit & 0xF) << 8 |
                 (in.power_supply & 7) << 4 | (in.transmission & 1));
  image.sens_mantissa = W(in.sens_mantissa);
  image.sens_exponent = W(in.sens_exponent);
  image.signal_dynamic = W(in.signal_dynamic);
  image.upper_ok_level = W(in.upper_ok_level);
  image.lower_ok_level = W(in.lower_ok_level);
  // The low bits hold the kind index of the record's code, not the code itself; UnpackVib maps it
  // back through SingleCodeOfKind.
  image.function = W(KindIndexOfSingle(fn.kind) | ReferenceByte(fn.input, fn.speed_ref1, fn.speed_ref2));
  for (int i = 0; i < kFilterWords; ++i) image.filter[i] = W(fn.filter[i]);
  for (int o = 0; o < kOutputsPerChannel; ++o) image.out[o] = PackOutput(fn.out[o]);
}

void UnpackVib(const ImageVib& image, VibInput& in, VibProcessing& fn) {
  in.connected = image.head >> 12 & 1;
  in.unit = image.head >> 8 & 0xF;
  in.power_supply = image.head >> 4 & 7;
  in.transmission = image.head & 1;
  in.sens_mantissa = Signed(image.sens_mantissa);
  in.sens_exponent = Signed(image.sens_exponent);
  in.signal_dynamic = Signed(image.signal_dynamic);
  in.upper_ok_level = Signed(image.upper_ok_level);
  in.lower_ok_level = Signed(image.lower_ok_level);
  // Only the low 5 bits are taken as the kind index. That index decides both the code and the
  // signedness of each filter word.
  const int kind = image.function & 0x1F;
  fn.kind = SingleCodeOfKind(kind);
  UnpackFunctionWord(image.function, fn.input, fn.speed_ref1, fn.speed_ref2);
  for (int i = 0; i < kFilterWords; ++i) {
    fn.filter[i] = UnsignedFilterWord(kind, i) ? Unsigned(image.filter[i]) : Signed(image.filter[i]);
  }
  for (int o = 0; o < kOutputsPerChannel; ++o) UnpackOutput(image.out[o], fn.out[o]);
}

void PackSpeed(const SpeedInput& in, const SpeedAlarmSet& alarms, ImageSpeed& image) {
  // Bits 2..7 are unused, and the two zero words stay 0.
  image.head = W((in.source & 0xF) << 12 | (in.tacho_out & 0xF) << 8 |
                 (in.transmission & 1) << 1 | (in.edge & 1));
  image.wheel_number = W(in.wheel_number);
  image.ratio_numerator = W(in.ratio_numerator);
  image.ratio_denominator = W(in.ratio_denominator);
  image.upper_ok_level = W(in.upper_ok_level);
  image.lower_ok_level = W(in.lower_ok_level);
  for (int a = 0; a < kAlarmsPerSpeed; ++a) image.alarm[a] = PackAlarm(alarms.alarm[a]);
}

void UnpackSpeed(const ImageSpeed& image, SpeedInput& in, SpeedAlarmSet& alarms) {
  in.source = image.head >> 12 & 0xF;
  in.tacho_out = image.head >> 8 & 0xF;
  in.transmission = image.head >> 1 & 1;
  in.edge = image.head & 1;
  // Wheel number and ratio words are unsigned, while OK levels are signed.
  in.wheel_number = Unsigned(image.wheel_number);
  in.ratio_numerator = Unsigned(image.ratio_numerator);
  in.ratio_denominator = Unsigned(image.ratio_denominator);
  in.upper_ok_level = Signed(image.upper_ok_level);
  in.lower_ok_level = Signed(image.lower_ok_level);
  for (int a = 0; a < kAlarmsPerSpeed; ++a) UnpackAlarm(image.alarm[a], true, alarms.alarm[a]);
}

}  // namespace

CardImage BuildCardImage(const CardConfig& config) {
  // Value-initialisation leaves every reserved and zero word at 0. Only the fields packed below
  // differ from 0.
  CardImage image{};
  image.code = kDownloadCode;
  for (int i = 0; i < kDiscreteSignals; ++i) {
    const int32_t line = config.discrete[i];
    image.discrete[i] = line == -1 ? 0 : W(line | kAssigned);
  }
  for (int s = 0; s < kSignals; ++s) {
    const SignalRange& range = config.signal_range[s];
    image.signal[s] = {range.output == -1 ? uint16_t{0} : W(range.output | kAssigned),
                       W(range.low), W(range.high)};
  }
  for (int s = 0; s < kSpeedChannels; ++s) {
    PackSpeed(config.speed_input[s], config.speed_alarms[s], image.speed[s]);
  }
  for (int v = 0; v < kVibChannels; ++v) PackVib(config, v, image.vib[v]);
  // A dual channel carries a single output, so only out[0] of the record is packed.
  for (int d = 0; d < kDualChannels; ++d) {
    const DualProcessing& fn = config.dual_proc[d];
    ImageDual& dual = image.dual[d];
    dual.function = W(KindIndexOfDual(fn.kind) | ReferenceByte(fn.input, fn.speed_ref1, fn.speed_ref2));
    for (int i = 0; i < kFilterWords; ++i) dual.filter[i] = W(fn.filter[i]);
    dual.out = PackOutput(fn.out[0]);
  }
  image.slot_number = W(config.slot_number);
  for (int r = 0; r < kRelays; ++r) {
    const Relay& relay = config.relay[r];
    ImageRelay& out = image.relay[r];
    out.speed_mask = W(relay.speed_mask);
    for (int v = 0; v < kVibChannels; ++v) out.vib_mask[v] = W(relay.vib_mask[v]);
    for (int d = 0; d < kDualChannels; ++d) out.dual_mask[d] = W(relay.dual_mask[d]);
    out.card_mask = W(relay.card_mask);
    out.misc_mask = W(relay.misc_mask);
    out.vote = W(relay.vote);
  }
  for (int i = 0; i < kLogicWords; ++i) image.logic_word[i] = W(config.logic_word[i]);
  return image;
}

void ApplyCardImage(const CardImage& image, CardConfig& config) {
  // The code word is never read, so an upload answer, which holds the card's status there, can be
  // applied directly.
  for (int i = 0; i < kDiscreteSignals; ++i) {
    const uint16_t word = image.discrete[i];
    // 0x8005 gives 5, while 0x0005 gives -1. Only the low 6 bits are kept.
    config.discrete[i] = word & kAssigned ? word & 0x3F : -1;
  }
  for (int s = 0; s < kSignals; ++s) {
    const ImageSignal& in = image.signal[s];
    SignalRange& range = config.signal_range[s];
    // Signal outputs keep only the low 3 bits.
    range.output = in.output & kAssigned ? in.output & 7 : -1;
    range.low = SpeedSignal(s) ? Unsigned(in.low) : Signed(in.low);
    range.high = SpeedSignal(s) ? Unsigned(in.high) : Signed(in.high);
  }
  for (int s = 0; s < kSpeedChannels; ++s) {
    UnpackSpeed(image.speed[s], config.speed_input[s], config.speed_alarms[s]);
  }
  for (int v = 0; v < kVibChannels; ++v) {
    UnpackVib(image.vib[v], config.vib_input[v], config.vib_proc[v]);
  }
  for (int d = 0; d < kDualChannels; ++d) {
    const ImageDual& in = image.dual[d];
    DualProcessing& fn = config.dual_proc[d];
    fn.kind = DualCodeOfKind(in.function & 0x1F);
    UnpackFunctionWord(in.function, fn.input, fn.speed_ref1, fn.speed_ref2);
    // Unlike vibration filters, all dual filter words read back signed.
    for (int i = 0; i < kFilterWords; ++i) fn.filter[i] = Signed(in.filter[i]);
    UnpackOutput(in.out, fn.out[0]);
  }
  config.slot_number = Signed(image.slot_number);
  for (int r = 0; r < kRelays; ++r) {
    const ImageRelay& in = image.relay[r];
    Relay& relay = config.relay[r];
    // Masks and vote are 16-bit patterns, so they come back unsigned and never negative.
    relay.speed_mask = Unsigned(in.speed_mask);
    for (int v = 0; v < kVibChannels; ++v) relay.vib_mask[v] = Unsigned(in.vib_mask[v]);
    for (int d = 0; d < kDualChannels; ++d) relay.dual_mask[d] = Unsigned(in.dual_mask[d]);
    relay.card_mask = Unsigned(in.card_mask);
    relay.misc_mask = Unsigned(in.misc_mask);
    relay.vote = Unsigned(in.vote);
  }
  for (int i = 0; i < kLogicWords; ++i) config.logic_word[i] = Unsigned(image.logic_word[i]);
}

// The item is 825 words: the count 824, then the record's descriptive block copied as raw
// host-memory bytes. The block's byte size must fit the 824 words after the count.
Words HeaderItem(const CardConfig& config) {
  Words item(kHeaderItemWords);
  item[0] = kHeaderItemCount;
  std::memcpy(item.data() + 1, reinterpret_cast<const uint8_t*>(&config) + kDescriptiveBlockOffset,
              kDescriptiveBlockSize);
  return item;
}

bool ApplyHeaderItem(std::span<const uint16_t> item, CardConfig& config) {
  // Both checks run before any copy, so a refused item leaves the record as it was. Words beyond
  // 825 are ignored.
  if (item.size() < kHeaderItemWords || item[0] != kHeaderItemCount) return false;
  std::memcpy(reinterpret_cast<uint8_t*>(&config) + kDescriptiveBlockOffset, item.data() + 1,
              kDescriptiveBlockSize);
  // The card hands back whatever bytes it keeps: every text field is
  // terminated again so that no reader runs past its end.
  TerminateCardTexts(config);
  return true;
}

Words ImageWords(const CardImage& image) {
  // 1546 bytes / 2 = 773 words. Because the struct is packed, the raw copy has no padding, and the
  // words stay in host order for the route to convert.
  Words words(sizeof(CardImage) / 2);
  std::memcpy(words.data(), &image, sizeof image);
  return words;
}

// The fixed extent guarantees exactly 773 words, so the copy cannot overrun. In an upload answer,
// the first word lands in code.
CardImage ImageFromWords(std::span<const uint16_t, 1 + kImageFixedWords> words) {
  CardImage image;
  std::memcpy(&image, words.data(), sizeof image);
  return image;
}

}  // namespace rz
