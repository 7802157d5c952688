// Spinning the main event loop from a test until a condition holds.
#pragma once

#include <chrono>
#include <functional>

namespace tessaroy::test {

// Processes events until `done` returns true or `timeout` passes (times TESSAROY_TEST_TIME_SCALE, for
// the slower sanitizer builds); returns the last `done()`.
bool spinUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Processes events for `duration`, then what is still posted, for checks that something does *not*
// happen and for layouts to settle.
void spinFor(std::chrono::milliseconds duration);

} // namespace tessaroy::test
