// Rules of the adaptive monitoring page and the points of its chart.
#include "editors/adaptive_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/message_table.h"
#include "base/messages.h"
#include "cardcfg/code_tables.h"
#include "cardcfg/output_ranges.h"
#include "cardcfg/units.h"
#include "cardcfg/value_format.h"

namespace rz {
namespace {

constexpr int kMsgOff = 1160, kMsgFixed = 595, kMsgBySpeed = 596;
constexpr int kMsgFirstSource = 552, kSources = 6, kChoosableSources = 2;
constexpr int kMsgBadOrder = 612, kMsgNoBand = 613, kMsgOnlyTwoInputs = 616;
constexpr int kMsgHighLimit = 539, kMsgLowLimit = 540;
constexpr int kModeOff = 0, kModeFixed = 7;
constexpr int kFactorOff = 1000;  // tenths: a band in which the alarms are off
constexpr int kFactorOne = 10;
constexpr double kOffShown = 100.0;

std::string Row(const char* id, int row) { return fmt::format("{}{}", id, row + 1); }

int Tenths(double value) { return static_cast<int>(std::trunc(value * 10.0)); }

}  // namespace

ChartPoints AdaptiveChartPoints(const std::vector<ChartBand>& bands) {
  ChartPoints points;
  double last = 0, largest = 1.0;
  for (const ChartBand& band : bands) {
    // Bands past the end of the table span nothing (the store gives them
    // the last speed): nothing to draw.
    if (band.to <= 0 || band.to <= band.from) continue;
    if (band.active) {
      points.x.insert(points.x.end(), {band.from, band.to});
      points.y.insert(points.y.end(), {band.factor, band.factor});
      largest = std::max(largest, band.factor);
    } else {
      points.x.push_back(band.from);
      points.y.push_back(kChartHole);
    }
    last = std::max(last, band.to);
  }
  if (last > 0) {
    // Above the last upper speed the card runs with the factor 1.0.
    points.x.insert(points.x.end(), {last, 1.2 * last});
    points.y.insert(points.y.end(), {1.0, 1.0});
  }
  points.y_max = 1.1 * largest;
  return points;
}

AdaptiveRules::AdaptiveRules(CardConfig& config, int function, int output, bool dual)
    : ref_(config, function, output, dual) {
  Load();
}

bool AdaptiveRules::ShowsHzFor(int source) const {
  // Sources beyond the two speed inputs have no unit of their own: their
  // speeds are shown as stored.
  if (source < 0 || source >= kSpeedChannels) return false;
  return ref_.Config().speed_text[source].speed_unit == kSpeedUnitHz;
}
bool AdaptiveRules::ShowsHz() const { return ShowsHzFor(source_); }

std::string AdaptiveRules::SpeedUnit() const {
  return SpeedUnitName(ShowsHz() ? kSpeedUnitHz : kSpeedUnitRpm);
}

void AdaptiveRules::Load() {
  const ProcOutput& out = ref_.Out();
  if (out.adaptive_mode == kModeFixed) {
    choice_ = kFixed;
  } else if (out.adaptive_mode >= 1 && out.adaptive_mode <= kSources) {
    choice_ = kBySpeed;
    source_ = out.adaptive_mode - 1;
  } else {
    choice_ = kOff;
  }
  const int fixed = out.adaptive_factor[0];
  fixed_.Show(fixed >= 1 && fixed < kFactorOff ? FromTenths(fixed) : 1.0, kAdaptiveFactorEdit.format);
  const EditFormat speed = SpeedEditFormat(ShowsHz() ? kSpeedUnitHz : kSpeedUnitRpm);
  for (int row = 0; row < kAdaptiveRows; ++row) {
    Band& band = bands_[row];
    const int rpm = out.adaptive_speed[row + 1];
    band.to.Show(ShowsHz() ? HzFromRpm(rpm) : rpm, speed.format);
    const int tenths = out.adaptive_factor[row];
    band.active = tenths != kFactorOff;
    band.saved = 1.0;
    if (!band.active) {
      band.factor.Show(kOffShown, kAdaptiveFactorEdit.format);
    } else {
      band.factor.Show(tenths >= 0 && tenths <= kFactorOff ? FromTenths(tenths) : 1.0,
                       kAdaptiveFactorEdit.format);
    }
  }
}

double AdaptiveRules::From(int row) const { return row == 0 ? 0.0 : bands_[row - 1].to.Value(); }

FieldList AdaptiveRules::Fields() const {
  FieldList fields;
  fields.push_back(ChoiceField("E_OPTION",
                               {MessageOr(kZducMessages, kMsgOff, "Off"),
                                MessageOr(kZducMessages, kMsgFixed, "Fixed factor"),
                                MessageOr(kZducMessages, kMsgBySpeed, "Speed-dependent")},
                               choice_));
  EditorField fixed = NumberField("E_FIXED_FACTOR", fixed_.Text(), kAdaptiveFactorEdit.range,
                                  choice_ == kFixed);
  fields.push_back(fixed);
  std::vector<std::string> sources;
  for (int i = 0; i < kSources; ++i)
    sources.push_back(MessageOr(kZducMessages, kMsgFirstSource + i, fmt::format("Source {}", i + 1)));
  const bool by_speed = choice_ == kBySpeed;
  fields.push_back(ChoiceField("E_SPEED_SOURCE", sources, source_, by_speed));
  const std::string unit = SpeedUnit();
  const EditFormat speed = SpeedEditFormat(ShowsHz() ? kSpeedUnitHz : kSpeedUnitRpm);
  for (int row = 0; row < kAdaptiveRows; ++row) {
    const Band& band = bands_[row];
    fields.push_back(LabelField(Row("ROW", row), std::to_string(row + 1)));
    EditorField from = NumberField(Row("FROM", row), fmt::sprintf(speed.format, From(row)),
                                   speed.range, by_speed);
    from.read_only = true;
    fields.push_back(from);
    fields.push_back(LabelField(Row("FROM_UNIT", row), unit));
    fields.push_back(NumberField(Row("TO", row), band.to.Text(), speed.range, by_speed));
    fields.push_back(LabelField(Row("TO_UNIT", row), unit));
    fields.push_back(NumberField(Row("AM", row), band.factor.Text(), kAdaptiveFactorEdit.range,
                                 by_speed && band.active));
    fields.push_back(CheckField(Row("DISABLE", row), band.active, by_speed));
  }
  return fields;
}

void AdaptiveRules::Change(const FieldChange& change) {
  const std::string& id = change.id;
  if (id == "E_OPTION") {
    if (change.index >= kOff && change.index <= kBySpeed) choice_ = static_cast<Choice>(change.index);
    return;
  }
  if (id == "E_FIXED_FACTOR") {
    fixed_.Take(change.text, kAdaptiveFactorEdit.range, kAdaptiveFactorEdit.format);
    return;
  }
  if (id == "E_SPEED_SOURCE") {
    int source = change.index;
    if (source < 0 || source >= kSources) return;
    if (source >= kChoosableSources) {
      ShowMessage(kZducMessages, kMsgOnlyTwoInputs);
      source = 0;
    }
    const bool was_hz = ShowsHz();
    source_ = source;
    if (was_hz != ShowsHz()) {
      const double factor = was_hz ? 60.0 : 1.0 / 60.0;
      const EditFormat speed = SpeedEditFormat(ShowsHz() ? kSpeedUnitHz : kSpeedUnitRpm);
      for (Band& band : bands_) {
        if (band.to.Valid()) band.to.Show(band.to.Value() * factor, speed.format);
      }
    }
    return;
  }
  const EditFormat speed = SpeedEditFormat(ShowsHz() ? kSpeedUnitHz : kSpeedUnitRpm);
  for (int row = 0; row < kAdaptiveRows; ++row) {
    Band& band = bands_[row];
    if (id == Row("TO", row)) {
      band.to.Take(change.text, speed.range, speed.format);
    } else if (id == Row("AM", row)) {
      band.factor.Take(change.text, kAdaptiveFactorEdit.range, kAdaptiveFactorEdit.format);
    } else if (id == Row("DISABLE", row)) {
      const bool active = change.index == 1;
      if (active == band.active) return;
      if (!active) {
        // The factor is kept aside while the band is off and comes back
        // when it is switched on again.
        band.saved = band.factor.Valid() ? band.factor.Value() : 1.0;
        band.factor.Show(kOffShown, kAdaptiveFactorEdit.format);
      } else {
        band.factor.Show(band.saved, kAdaptiveFactorEdit.format);
      }
      band.active = active;
    }
  }
}

bool AdaptiveRules::Check() const {
  if (choice_ == kFixed && !fixed_.Valid()) {
    ReportInvalidEntry(fixed_, kAdaptiveFactorEdit.range);
    return false;
  }
  if (choice_ != kBySpeed) return true;
  const EditFormat speed = SpeedEditFormat(ShowsHz() ? kSpeedUnitHz : kSpeedUnitRpm);
  for (const Band& band : bands_) {
    if (!band.to.Valid()) return ReportInvalidEntry(band.to, speed.range), false;
    if (band.active && !band.factor.Valid())
      return ReportInvalidEntry(band.factor, kAdaptiveFactorEdit.range), false;
  }
  // Upper speeds rise (or stay) from band to band; an empty band (0) ends
  // the table, so no speed may follow it.
  bool ended = false;
  double previous = 0;
  for (const Band& band : bands_) {
    const double to = band.to.Value();
    if (to == 0) {
      ended = true;
      continue;
    }
    if (ended || to < previous) {
      ShowMessage(kZducMessages, kMsgBadOrder);
      return false;
    }
    previous = to;
  }
  const bool any = std::any_of(bands_.begin(), bands_.end(), [](const Band& band) {
    return band.active && band.to.Value() > 0 && band.factor.Value() > 0;
  });
  if (!any) {
    ShowMessage(kZducMessages, kMsgNoBand);
    return false;
  }
  return true;
}

bool AdaptiveRules::Store() {
  if (!Check()) return false;
  ProcOutput table = ref_.Out();
  table.adaptive_mode = choice_ == kOff ? kModeOff : choice_ == kFixed ? kModeFixed : source_ + 1;
  table.adaptive_speed[0] = 0;
  for (int row = 0; row < kAdaptiveRows; ++row) {
    const Band& band = bands_[row];
    const double to = band.to.Value();
    table.adaptive_speed[row + 1] =
        ShowsHz() ? static_cast<int>(RpmFromHz(to) + 0.5) : static_cast<int>(std::trunc(to));
    table.adaptive_factor[row] = band.active ? Tenths(band.factor.Value()) : kFactorOff;
  }
  if (choice_ == kFixed) table.adaptive_factor[0] = Tenths(fixed_.Value());
  table.adaptive_factor[kAdaptiveBands - 1] = kFactorOne;

  // The factors the user chose must not carry an alarm level beyond the
  // output's measurable range. Only the factors the user controls are
  // limited: the bands past the end of the table and the factor above it
  // run with 1.0 whatever they hold, and lowering them would ask the user
  // for a change no field can make.
  if (!ref_.Dual()) {
    if (auto range = OutputRange(ref_.Config(), ref_.Function(), ref_.Output())) {
      ProcOutput limited = table;
      limited.adaptive_factor[kAdaptiveBands - 1] = 0;
      if (choice_ == kBySpeed) {
        for (int row = 0; row < kAdaptiveRows; ++row) {
          if (limited.adaptive_speed[row + 1] == 0) limited.adaptive_factor[row] = 0;
        }
      }
      const FactorLimit limit = LimitAdaptiveFactors(limited, *range);
      if (limit.Lowered()) {
        if (choice_ == kFixed) {
          fixed_.Show(FromTenths(limited.adaptive_factor[0]), kAdaptiveFactorEdit.format);
        } else {
          for (int row = 0; row < kAdaptiveRows; ++row) {
            if (limited.adaptive_factor[row] != table.adaptive_factor[row])
              bands_[row].factor.Show(FromTenths(limited.adaptive_factor[row]),
                                      kAdaptiveFactorEdit.format);
          }
        }
        if (limit.high_tenths) ShowMessage(kZducMessages, kMsgHighLimit, FromTenths(*limit.high_tenths));
        if (limit.low_tenths) ShowMessage(kZducMessages, kMsgLowLimit, FromTenths(*limit.low_tenths));
        return false;
      }
    }
  }

  // The number of bands in use: those that span some speed. Counted on
  // the bands as entered, before the end of the table is filled in below,
  // so that storing the page again gives the same count.
  int bands = 0;
  for (int row = 0; row < kAdaptiveRows; ++row) {
    const int to = table.adaptive_speed[row + 1];
    if (to > table.adaptive_speed[row] && table.adaptive_factor[row] != 0) ++bands;
  }
  table.adaptive_aux = choice_ == kOff ? 0 : choice_ == kFixed ? 1 : bands;

  // The end of the table: an empty band takes the last speed before it, so
  // it spans nothing, and it and the factor after it become 1.0. (Read as
  // bands k-1 and k, the rule would reset the factor of the last band in
  // use, which the user just entered.)
  if (choice_ != kFixed) {
    int last = 0;
    for (int k = 1; k <= kAdaptiveRows; ++k) {
      if (table.adaptive_speed[k] != 0) {
        last = table.adaptive_speed[k];
        continue;
      }
      table.adaptive_speed[k] = last;
      table.adaptive_factor[k - 1] = kFactorOne;
      table.adaptive_factor[k] = kFactorOne;
    }
  }
  // Band 9 and everything above it always run with 1.0 on the card. The
  // page then shows band 9 with 1.0 as well: a field holding a factor the
  // card does not apply would mislead whoever reads the page.
  table.adaptive_factor[kAdaptiveBands - 2] = kFactorOne;
  table.adaptive_factor[kAdaptiveBands - 1] = kFactorOne;

  ref_.Out() = table;
  Load();
  return true;
}

ChartPoints AdaptiveRules::Chart() const {
  std::vector<ChartBand> bands;
  for (int row = 0; row < kAdaptiveRows; ++row) {
    const Band& band = bands_[row];
    bands.push_back({From(row), band.to.Value(), band.factor.Value(), band.active});
  }
  return AdaptiveChartPoints(bands);
}

}  // namespace rz
