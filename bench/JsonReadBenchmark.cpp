// Reading a stored list record of N small entries (about 25 bytes each, as a layers list of a
// hostile file would hold) with decodeJson, beside nlohmann's plain parse of the same text in the
// same run (no depth or entry bounds, no cancel); `vs_peer` is our time over the peer's, and
// `ns_per_entry` shows the growth: flat when reading is linear. The parse with a depth callback
// that decodeJson used before is timed too, on smaller lists, for its quadratic growth.
#include "RunBenchmarks.h"

#include "Platform/Json/JsonText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

QByteArray layersList(std::int64_t entries)
{
    QByteArray text = "[";
    text.reserve(entries * 26 + 2);
    char entry[32];
    for (std::int64_t index = 0; index < entries; ++index) {
        const int length = std::snprintf(entry, sizeof entry, "%s{\"name\":\"Layer %07lld\"}",
            index > 0 ? "," : "", static_cast<long long>(index));
        text.append(entry, length);
    }
    return text + ']';
}

double millisecondsOf(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

void BM_ReadList(benchmark::State& state)
{
    const QByteArray text = layersList(state.range(0));
    Clock::duration ours {};
    Clock::duration peer {};
    for (auto _ : state) {
        const auto started = Clock::now();
        auto decoded = tessaroy::platform::decodeJson(text);
        const auto between = Clock::now();
        auto plain = nlohmann::json::parse(text.begin(), text.end());
        const auto ended = Clock::now();
        if (!decoded || *decoded != plain)
            state.SkipWithError("the two parses differ");
        ours += between - started;
        peer += ended - between;
        benchmark::DoNotOptimize(decoded);
        benchmark::DoNotOptimize(plain);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = millisecondsOf(ours) / iterations;
    state.counters["peer_ms"] = millisecondsOf(peer) / iterations;
    state.counters["vs_peer"] = millisecondsOf(ours) / millisecondsOf(peer);
    state.counters["ns_per_entry"]
        = millisecondsOf(ours) * 1e6 / iterations / static_cast<double>(state.range(0));
    state.counters["MB"] = static_cast<double>(text.size()) / (1024 * 1024);
}
BENCHMARK(BM_ReadList)
    ->Arg(20'000)
    ->Arg(80'000)
    ->Arg(320'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A list of more entries than any file of ours holds: refused, after reading up to the bound.
void BM_RefuseListOverTheBound(benchmark::State& state)
{
    const QByteArray text = layersList(state.range(0));
    for (auto _ : state) {
        auto decoded = tessaroy::platform::decodeJson(text);
        if (decoded)
            state.SkipWithError("a list over the bound was read");
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["MB"] = static_cast<double>(text.size()) / (1024 * 1024);
}
BENCHMARK(BM_RefuseListOverTheBound)->Arg(1'200'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadListWithDepthCallback(benchmark::State& state)
{
    const QByteArray text = layersList(state.range(0));
    const auto limitDepth
        = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= 128; };
    Clock::duration spent {};
    for (auto _ : state) {
        const auto started = Clock::now();
        auto document = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
        spent += Clock::now() - started;
        benchmark::DoNotOptimize(document);
    }
    state.counters["ns_per_entry"] = millisecondsOf(spent) * 1e6 / static_cast<double>(state.iterations())
        / static_cast<double>(state.range(0));
}
BENCHMARK(BM_ReadListWithDepthCallback)
    ->Arg(20'000)
    ->Arg(40'000)
    ->Arg(80'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
