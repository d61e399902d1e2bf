// The host names of the system's hosts file, offered as rack CPU hosts.
//
// The file is only read, never written. A line offers its first name when it
// starts with a dotted address of four numbers (0..255) followed by blank
// space and the name; everything from a '#' on is a comment. Lines without
// such an address (IPv6 lines, comments, blank lines) offer nothing. A name
// longer than a rack's host name field, or holding control characters, is
// skipped rather than cut, since a cut name would name another host. Each
// name is offered once (host names compare without regard to case).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The environment variable naming another hosts file than /etc/hosts.
inline constexpr const char* kHostsFileVariable = "RZ_HOSTS_FILE";
inline constexpr const char* kSystemHostsFile = "/etc/hosts";

// The host names of the text of a hosts file, in the file's order.
std::vector<std::string> ParseHostNames(std::string_view text);

// RZ_HOSTS_FILE when set and not empty, else /etc/hosts.
std::string HostsFilePath();

// The host names of the hosts file; none when it cannot be read.
std::vector<std::string> ReadHostNames();
std::vector<std::string> ReadHostNames(const std::string& path);

}  // namespace rz
