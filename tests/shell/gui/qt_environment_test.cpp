// The offscreen QApplication of the shell window tests.
#include "ui/gui_support.h"

namespace {
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new rz::test::QtEnvironment);
}
