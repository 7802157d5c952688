// Times each benchmark iteration as one frame and hands the time to the benchmark as manual time, for
// the frame benchmarks that report per-frame counters beside a peer.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace bench {

// Runs `body` once per iteration; returns the mean seconds per iteration.
template<typename F>
double secondsPerFrame(benchmark::State& state, F&& body)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

} // namespace bench
