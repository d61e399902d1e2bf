// The field table of the card record: every field by name, in record order.
//
// Each group of the record lists its fields once here; the JSON dump and the
// diff walk these lists, so a new field is one line in its group.
#pragma once

#include <concepts>

#include "cardcfg/card_config.h"

namespace rz {

// Each VisitFields calls `f(name, field)` once for each listed field, in the order listed. The
// names become the JSON member names in the dump and the path segments in the diff, so renaming
// one changes both outputs.
template <typename F>
void VisitFields(const SensorText& r, F&& f) {
  f("family", r.family);
  f("tag", r.tag);
  f("sensor_type", r.sensor_type);
  f("conditioner", r.conditioner);
  f("speed_unit", r.speed_unit);
}

template <typename F>
void VisitFields(const VibInput& r, F&& f) {
  f("connected", r.connected);
  f("unit", r.unit);
  f("power_supply", r.power_supply);
  f("transmission", r.transmission);
  f("sens_mantissa", r.sens_mantissa);
  f("sens_exponent", r.sens_exponent);
  f("signal_dynamic", r.signal_dynamic);
  f("upper_ok_level", r.upper_ok_level);
  f("lower_ok_level", r.lower_ok_level);
}

template <typename F>
void VisitFields(const SpeedInput& r, F&& f) {
  f("source", r.source);
  f("tacho_out", r.tacho_out);
  f("transmission", r.transmission);
  f("edge", r.edge);
  f("wheel_number", r.wheel_number);
  f("ratio_numerator", r.ratio_numerator);
  f("ratio_denominator", r.ratio_denominator);
  f("upper_ok_level", r.upper_ok_level);
  f("lower_ok_level", r.lower_ok_level);
}

template <typename F>
void VisitFields(const LevelAlarm& r, F&& f) {
  f("level", r.level);
  f("hysteresis", r.hysteresis);
  f("delay", r.delay);
  f("enable", r.enable);
  f("latch", r.latch);
}

// A single listed member, so the JSON object of this group has only the key "alarm".
template <typename F>
void VisitFields(const SpeedAlarmSet& r, F&& f) {
  f("alarm", r.alarm);
}

template <typename F>
void VisitFields(const ProcOutput& r, F&& f) {
  f("used", r.used);
  f("unit", r.unit);
  f("detection", r.detection);
  f("rrt", r.rrt);
  f("rdt", r.rdt);
  f("fsd", r.fsd);
  f("rpp", r.rpp);
  f("alarm", r.alarm);
  f("adaptive_mode", r.adaptive_mode);
  f("adaptive_aux", r.adaptive_aux);
  f("adaptive_speed", r.adaptive_speed);
  f("adaptive_factor", r.adaptive_factor);
}

// Single- and dual-channel processing share their head and differ only in
// the number of outputs.
template <typename Processing, typename F>
  requires std::same_as<Processing, VibProcessing> ||
           std::same_as<Processing, DualProcessing>
void VisitFields(const Processing& r, F&& f) {
  // VisitFields and DualProcessing both go through this one body, so a field listed here must
  // exist in both types or the template fails to compile for the one that lacks it.
  f("kind", r.kind);
  f("input", r.input);
  f("speed_ref1", r.speed_ref1);
  f("speed_ref2", r.speed_ref2);
  f("filter", r.filter);
  f("out", r.out);
}

template <typename F>
void VisitFields(const Relay& r, F&& f) {
  f("speed_mask", r.speed_mask);
  f("vib_mask", r.vib_mask);
  f("dual_mask", r.dual_mask);
  f("card_mask", r.card_mask);
  f("misc_mask", r.misc_mask);
  f("vote", r.vote);
}

template <typename F>
void VisitFields(const SignalRange& r, F&& f) {
  f("output", r.output);
  f("low", r.low);
  f("high", r.high);
}

// The whole record. The groups and arrays listed here are walked in turn by the overloads above,
// through ToJson.
template <typename F>
void VisitFields(const CardConfig& r, F&& f) {
  // Every member is listed, including the magic words, the reserved area and the coefficients, so
  // the dump and the diff show them too.
  f("magic1", r.magic1);
  f("magic2", r.magic2);
  f("format", r.format);
  f("revision", r.revision);
  f("converted_time", r.converted_time);
  f("origin_format", r.origin_format);
  f("origin_revision", r.origin_revision);
  f("machine_model", r.machine_model);
  f("machine_tag", r.machine_tag);
  f("machine_type", r.machine_type);
  f("location", r.location);
  f("rack_id", r.rack_id);
  f("slot_number", r.slot_number);
  f("last_download_text", r.last_download_text);
  f("speed_text", r.speed_text);
  f("vib_text", r.vib_text);
  f("vib_user_unit", r.vib_user_unit);
  f("out_user_unit", r.out_user_unit);
  f("dual_out_user_unit", r.dual_out_user_unit);
  f("out_tag", r.out_tag);
  f("dual_out_tag", r.dual_out_tag);
  // The field that a network download changes and prints.
  f("download_time", r.download_time);
  f("vib_input", r.vib_input);
  f("speed_alarms", r.speed_alarms);
  f("speed_input", r.speed_input);
  f("vib_proc", r.vib_proc);
  f("dual_proc", r.dual_proc);
  f("relay", r.relay);
  f("logic_word", r.logic_word);
  f("signal_range", r.signal_range);
  f("discrete", r.discrete);
  f("reserved", r.reserved);
  f("coef_stale", r.coef_stale);
  f("coef", r.coef);
}

}  // namespace rz
