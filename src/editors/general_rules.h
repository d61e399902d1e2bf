// Rules of the outputs page (GeneralWindow): which units and detections an
// output may use by processing kind and output number, which time fields
// the detection enables, and the load and store of the output settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/editor_field.h"
#include "cardcfg/card_config.h"
#include "cardcfg/code_tables.h"
#include "editors/number_entry.h"
#include "editors/output_ref.h"

namespace rz {


// The physical units an output may use, in list order: the units of each
// offered class in the class's own order, user-defined (13) for "other" and
// 14 for "angle". `dmf_unit_class` narrows the DMF output to the one class
// its two single functions share.
std::vector<int> OfferedUnits(int kind_index, int output,
                              std::optional<int> dmf_unit_class = std::nullopt);
// The detections an output may use, in index order; 0 is always offered.
std::vector<int> OfferedDetections(int kind_index, int output);

// Field identifiers of the page; the labels P_OUT_* take their texts from
// the form.
class GeneralRules {
 public:
  GeneralRules(CardConfig& config, int function, int output, bool dual,
               std::optional<int> dmf_unit_class = std::nullopt);

  // Shows the record's values again.
  void Load();
  FieldList Fields() const;
  void Change(const FieldChange& change);
  // Checks the typed numbers (message 1161) and writes the page into the
  // record. False, and nothing written, when a check failed.
  bool Store();

  // Range texts of the integer and tenths fields: 16-bit words on the card.
  static constexpr const char* kRrtRange = "0..32767";
  static constexpr const char* kRdtRange = "0.0..3276.7";
  static constexpr const char* kFsdRange = "1..32767";

 private:
  bool DetectionShown() const;
  bool TimeFieldsShown() const;

  OutputRef ref_;
  int kind_;
  std::vector<int> units_;
  std::vector<int> detections_;
  std::string tag_;
  std::string user_unit_;
  bool used_ = false;
  int unit_ = 0;
  int detection_ = 0;
  int rpp_ = 0;
  NumberEntry rrt_;
  NumberEntry rdt_;
  NumberEntry fsd_;
};

}  // namespace rz
