// The assertion window: internal states that ordinary use cannot reach.
#pragma once

#include <functional>

namespace rz {

// Shows "...assertion error <file>: <line>" in a modal window titled
// "Assertion window"; when it closes the program ends with exit code 1.
void AssertionFailure(const char* file, int line);

// Replaces what happens after the window closes (default: std::exit).
// Tests install a handler that records the code; returns the previous one.
using AssertionExit = std::function<void(int)>;
AssertionExit SetAssertionExit(AssertionExit handler);

}  // namespace rz
