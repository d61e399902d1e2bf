// check and set: a configuration file run through the card editors' pages.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace rz {

// "check FILE": prints "PAGE CONTROL: MESSAGE" for every message a page or
// the download's consistency check shows; exit 1 when one failed, 0 when
// all passed, 2 on a usage error or a file that cannot be loaded.
int CheckCommand(const std::vector<std::string>& arguments);
// "set FILE PATH=VALUE ...": every change through the page owning its field;
// the file is saved (atomically) only when every change was accepted. A
// refused value prints the page's message and exits 1; an unknown path, a
// usage error or a file that cannot be loaded or saved exits 2.
int SetCommand(const std::vector<std::string>& arguments);
void PrintEditUsage(std::FILE* stream);

}  // namespace rz
