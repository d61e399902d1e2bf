// The program's identity: version, product short name and the titles built from them.
#pragma once

#include <string>

#include "base/message_table.h"
#include "base/messages.h"

namespace rz {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 4;
inline constexpr int kVersionBuild = 2;
inline constexpr const char* kVersionFormat = "V%d.%d.%03d";
inline constexpr const char* kSplashTitleFormat =
    "RZ 300 Series Configuration Software (V%d.%d.%03d)";
inline constexpr const char* kProductShortName = "LDX1";

// "V1.4.002".
inline std::string VersionText() {
  return FormatMessage(std::string(kVersionFormat), kVersionMajor,
                       kVersionMinor, kVersionBuild);
}

// Caption and title of the splash window.
inline std::string SplashTitle() {
  return FormatMessage(std::string(kSplashTitleFormat), kVersionMajor,
                       kVersionMinor, kVersionBuild);
}

// The main window's title: message 102 of CPUCMessages with "LDX1".
inline std::string MainWindowTitle() {
  return MessageOr(kCpucMessages, 102,
                   "%s - RZ 300 Series Configuration Software",
                   std::string(kProductShortName));
}

// The About dialog's title and its P_VERSION text: "%s V%d.%d.%03d" with
// the main window's title and the version.
inline std::string AboutVersionText() {
  return FormatMessage(std::string("%s V%d.%d.%03d"), MainWindowTitle(),
                       kVersionMajor, kVersionMinor, kVersionBuild);
}

// The About dialog's P_LDX text: message 138 of CPUCMessages with "LDX1".
inline std::string AboutProductText() {
  return MessageOr(kCpucMessages, 138, "%s", std::string(kProductShortName));
}

}  // namespace rz
