// The code tables of the card record: units, detections, processing kinds,
// sensor families.
#pragma once

#include <string>

namespace rz {

inline constexpr int kProcessingKinds = 20;
inline constexpr int kSingleCodes = 12;  // single-channel function codes 0..11
inline constexpr int kDualCodes = 9;     // dual-channel function codes 0..8

// Kind index (0..19) of a function code; a code outside its range gives 0.
int KindIndexOfSingle(int code);
int KindIndexOfDual(int code);
// Name of a kind index ("NONE", "BABB", ...); empty outside 0..19.
std::string KindName(int kind_index);

}  // namespace rz
