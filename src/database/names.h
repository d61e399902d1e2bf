// Names of databases, stations, machines and racks: comparison without regard
// to case, the 63-character cut, and the refusal of names that cannot be a
// file or folder name of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rz {

// Longest name a record field holds (64 bytes with the terminating zero).
inline constexpr size_t kMaxNameLength = 63;

// Message numbers of CPUCMessages for the name checks.
inline constexpr int kMsgEmptyName = 46;
inline constexpr int kMsgNameTaken = 48;
inline constexpr int kMsgUnsafeName = 1120;  // formatted with the name

bool SameName(std::string_view a, std::string_view b);
// Whether `name` ends in `suffix` without regard to case.
bool EndsWithName(std::string_view name, std::string_view suffix);
// The first kMaxNameLength characters.
std::string CutName(std::string_view name);

// Why a name cannot become a file or folder name: it holds a path separator,
// "..", a control character or a character that some platform refuses in
// file names, starts with a dot, ends with a blank or a dot, or is a device
// name. Empty when the name is safe.
std::string UnsafeNameReason(std::string_view name);

// The checks of every creation and rename: not empty (message 46), safe
// (message 1120), not taken by another of `others` in any letter case
// (message 48). Shows the message and returns false on the first failure.
bool CheckNewName(const std::string& name, const std::vector<std::string>& others);
// The same without the uniqueness check.
bool CheckSafeName(const std::string& name);

}  // namespace rz
