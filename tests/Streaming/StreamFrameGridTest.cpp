#include "Streaming/StreamFrameGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tessaroy::streaming {
namespace {

TEST(StreamFrameGrid, TakesThePicturesOfTheStreamsRateStampedOnItsGrid)
{
    struct Case {
        const char* what;
        double programRate;
        double streamRate;
        int ticks;
        // Added to odd ticks, taken from even ones.
        std::int64_t jitterNanoseconds;
        // Each tick at n * this when set, instead of the exact n / programRate.
        std::int64_t tickNanoseconds;
        std::size_t taken;
        // Stream frames between two stamps.
        int stampStep;
    };
    const Case table[] = {
        {"60 fps on 30", 60, 30, 120, 0, 0, 60, 1},
        {"50 fps on 30", 50, 30, 100, 0, 0, 60, 1},
        {"30 fps on 30 with 2 ms of jitter", 30, 30, 90, 2'000'000, 0, 90, 1},
        {"30 fps on 60", 30, 60, 90, 0, 0, 90, 2},
        {"an hour of 30 fps whose stamps drift from the grid by their rounding", 30, 30, 108'000, 0,
            33'333'333, 108'000, 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        StreamFrameGrid grid(c.streamRate);
        std::vector<std::int64_t> stamps;
        for (int tick = 0; tick < c.ticks; ++tick) {
            const std::int64_t due = c.tickNanoseconds != 0 ? tick * c.tickNanoseconds
                                                            : std::llround(tick * 1e9 / c.programRate);
            const std::int64_t jitter = tick % 2 ? c.jitterNanoseconds : -c.jitterNanoseconds;
            if (const std::optional<std::int64_t> stamp = grid.take(1'000'000'000 + due + jitter))
                stamps.push_back(*stamp);
        }
        ASSERT_EQ(stamps.size(), c.taken);
        const double step = c.stampStep * 1e9 / c.streamRate;
        for (std::size_t i = 1; i < stamps.size(); ++i) {
            const double expected = stamps.front() + std::round(static_cast<double>(i) * step);
            ASSERT_LE(std::abs(static_cast<double>(stamps[i]) - expected), 1.0) << "picture " << i;
        }
    }
}

TEST(StreamFrameGrid, APictureNoLaterThanTheLastTakenIsLetGo)
{
    StreamFrameGrid grid(30);
    EXPECT_EQ(grid.take(1'000), 1'000);
    EXPECT_FALSE(grid.take(1'000));
    EXPECT_FALSE(grid.take(500));
    EXPECT_EQ(grid.take(1'000 + 33'333'333), 1'000 + 33'333'333);
}

} // namespace
} // namespace tessaroy::streaming
