/*
 * Loads a target's saved inputs from disk, each file whole and as raw bytes.
 */
#include "Targets/FuzzCorpus.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tessaroy::fuzz {

std::filesystem::path fuzzCorpusFolder(std::string_view target)
{
    return std::filesystem::path(TESSAROY_FUZZ_CORPUS_DIR) / std::string(target);
}

std::vector<std::uint8_t> readFuzzInput(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    // A file that cannot be opened gives an empty input, the same as an empty file.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::vector<std::vector<std::uint8_t>> readFuzzCorpus(std::string_view target)
{
    std::vector<std::filesystem::path> files;
    // With an error code, a missing folder gives an empty corpus instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzCorpusFolder(target), error)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives every run the same order of inputs.
    std::ranges::sort(files);
    std::vector<std::vector<std::uint8_t>> corpus;
    for (const auto& file : files)
        corpus.push_back(readFuzzInput(file));
    return corpus;
}

} // namespace tessaroy::fuzz
