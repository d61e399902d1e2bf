// The demo plant: a small but real plant database that a newcomer finds in
// the staged configuration area on the first start.
#pragma once

#include <string>

namespace rz {

// Writes the demo plant into `area` when it holds no database yet: one
// database with two stations of two machines each, two racks with
// configured cards (inputs with tags, filters, alarms, relays) and machine
// point lists that claim those cards' channels. Returns an empty string on
// success or when the area already holds a database, else what failed.
std::string CreateDemoPlant(const std::string& area);

// The demo database's name.
inline constexpr const char* kDemoDatabase = "DemoPlant";

}  // namespace rz
