// Times each benchmark iteration as one frame and hands the time to the benchmark as manual time, for
// the frame benchmarks that report per-frame counters beside a peer; and the median time of a reference
// (the peer, a memcpy) the counters are taken against, on the same clock.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

// Median seconds of `runs` calls.
template<typename F>
double medianSeconds(F&& body, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

} // namespace bench
