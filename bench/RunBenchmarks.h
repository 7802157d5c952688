// The Google Benchmark run that every benchmark program's main makes once its Qt application exists
// (the event loop that the code under test posts to).
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
