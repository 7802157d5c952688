// Every fuzz target over its saved corpus, then over a fixed number of seeded mutations of it,
// so each change meets the inputs that once broke something and a few thousand new ones. With
// TESSAROY_FUZZ_SECONDS set, each target mutates for that long instead (what `make fuzz` does
// where no coverage-guided fuzzer can be had); TESSAROY_FUZZ_SEED changes the seed.
#include "Targets/FuzzCheck.h"
#include "Targets/FuzzCorpus.h"
#include "Targets/SeededMutator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <string>

using namespace tessaroy::fuzz;

namespace {

// The same seed for a target on every machine.
std::uint64_t seedFor(std::string_view name)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : name)
        hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
    return hash ^ qEnvironmentVariableIntValue("TESSAROY_FUZZ_SEED");
}

void runOne(const FuzzTarget& target, const std::vector<std::uint8_t>& input)
{
    setCurrentFuzzInput(target.name, input);
    target.run(input);
}

class FuzzTargetTest : public ::testing::TestWithParam<FuzzTarget> { };

TEST_P(FuzzTargetTest, SurvivesItsCorpusAndSeededMutations)
{
    const FuzzTarget& target = GetParam();
    auto corpus = readFuzzCorpus(target.name);
    ASSERT_FALSE(corpus.empty()) << "no corpus in " << fuzzCorpusFolder(target.name);
    for (const auto& input : corpus)
        runOne(target, input);

    SeededMutator mutator(std::move(corpus), seedFor(target.name));
    const int seconds = qEnvironmentVariableIntValue("TESSAROY_FUZZ_SECONDS");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long runs = 0;
    while (seconds > 0 ? std::chrono::steady_clock::now() < end : runs < target.mutations) {
        runOne(target, mutator.next());
        ++runs;
    }
    RecordProperty("mutations", std::to_string(runs));
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzTargetTest, ::testing::ValuesIn(fuzzTargets()),
    [](const ::testing::TestParamInfo<FuzzTarget>& info) {
        std::string name;
        for (const char c : info.param.name)
            name += c == '-' ? '_' : c;
        return name;
    });

} // namespace
