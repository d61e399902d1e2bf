// The texts of the card main window that follow rules: the last-download
// line and the names of the card's picture file. No Qt.
#pragma once

#include <string>
#include <vector>

#include "cardcfg/card_config.h"

namespace rz {

// Messages of ZDUCMessages on the card main window.
inline constexpr int kMsgLastDownload = 335;

// "<label>:  <when>": the record's last-download text when it has one,
// else the local date and time of its download time; "<label>:" alone when
// there is neither.
std::string LastDownloadLine(const std::string& label, const CardConfig& config);

// The picture files to try, in order: the one drawn for this rack and slot,
// then the card's general picture.
std::vector<std::string> CardPictureNames(const std::string& rack, int slot);

}  // namespace rz
