// The saved inputs of a fuzz target: every file in tests/Fuzz/corpus/<target>/, in name order.
// Any thread.
#pragma once

#include "Targets/FuzzTargets.h"

#include <filesystem>

namespace tessaroy::fuzz {

std::filesystem::path fuzzCorpusFolder(std::string_view target);
std::vector<std::vector<std::uint8_t>> readFuzzCorpus(std::string_view target);
std::vector<std::uint8_t> readFuzzInput(const std::filesystem::path& file);

} // namespace tessaroy::fuzz
