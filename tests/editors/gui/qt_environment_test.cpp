// The offscreen QApplication of the editor window and page tests.
#include "ui/gui_support.h"

namespace {
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new rz::test::QtEnvironment);
}
