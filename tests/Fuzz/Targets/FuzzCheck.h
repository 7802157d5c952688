// The oracle of a fuzz target: a broken expectation ends the process as a crash would, after
// saying which and with which input, so the fuzzer keeps the input and the test shows it.
// The input is set by whoever runs the target. Main thread.
#pragma once

#include "Targets/FuzzTargets.h"

namespace tessaroy::fuzz {

// The input now running, for the report of a broken expectation.
void setCurrentFuzzInput(std::string_view target, Bytes input);

void fuzzCheck(bool holds, const char* expectation);

} // namespace tessaroy::fuzz
