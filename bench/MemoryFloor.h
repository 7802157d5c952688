// The floor a frame path is held against: the same bytes moved by memcpy on the same number of
// threads, measured in the same run. A frame of `bytes` is copied `planes` times into another (the frames
// stay in cache between runs, as the benchmarks' own frames do), split into bands across the calling
// thread and `threads` - 1 workers of a private pool. Each benchmark measures it right after its own runs,
// so both see the machine alike, and prints the floor's seconds per frame ("floor") and its own time over
// it ("x_floor") beside its figures.
#pragma once

#include "FrameTiming.h"
#include "Platform/Gfx/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace bench {

// `threads` 0 means one per core, as the shared pool has.
inline double memoryFloorSeconds(std::size_t bytes, int planes, int threads)
{
    const int total = threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<std::uint8_t> source(bytes, 1);
    std::vector<std::uint8_t> destination(bytes, 0);
    tessaroy::platform::WorkerPool pool(total - 1);
    // Bands of whole 64 KiB blocks, one per thread: a memcpy has no uneven rows to even out.
    constexpr std::size_t block = 64 * 1024;
    const int blocks = int((bytes + block - 1) / block);
    const auto copyAll = [&] {
        for (int plane = 0; plane < planes; ++plane)
            pool.parallelFor(blocks, (blocks + total - 1) / total, [&](int begin, int end) {
                const std::size_t from = std::size_t(begin) * block;
                const std::size_t to = std::min(bytes, std::size_t(end) * block);
                std::memcpy(destination.data() + from, source.data() + from, to - from);
            });
        benchmark::DoNotOptimize(destination.data());
    };
    copyAll();
    return medianSeconds(copyAll, 15);
}

// The floor and the ratio of `perFrame` (seconds) to it.
inline void reportFloor(benchmark::State& state, double perFrame, double floorSeconds)
{
    state.counters["floor"] = floorSeconds;
    state.counters["x_floor"] = perFrame / floorSeconds;
}

} // namespace bench
