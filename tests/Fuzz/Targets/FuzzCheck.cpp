/*
 * Keeps the running input in process-wide variables, so a check deep inside a target can report it
 * without being handed it.
 */
#include "Targets/FuzzCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tessaroy::fuzz {

namespace {

std::string currentTarget;
// A view, not a copy: the caller's bytes must outlive the run.
Bytes currentInput;

} // namespace

void setCurrentFuzzInput(std::string_view target, Bytes input)
{
    currentTarget = target;
    currentInput = input;
}

void fuzzCheck(bool holds, const char* expectation)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz target %s: expectation broken: %s\ninput (%zu bytes):", currentTarget.c_str(),
        expectation, currentInput.size());
    // The dump stops at 512 bytes; the size printed before it is the full one.
    for (const std::uint8_t byte : currentInput.first(std::min<std::size_t>(currentInput.size(), 512)))
        std::fprintf(stderr, " %02x", byte);
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace tessaroy::fuzz
