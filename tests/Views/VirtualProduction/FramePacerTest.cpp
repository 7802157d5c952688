// Draws held to the display's pace on a manual clock: a burst of requests is one draw, a request
// inside the interval after a draw waits for the interval's end, and nothing is drawn unasked.
#include "Views/VirtualProduction/Viewport/FramePacer.h"

#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

// Counts the draws a pacer asks for while the test moves its clock by hand. One manual clock
// serves as both of the pacer's time sources, so a requested draw runs inside advance(), even
// advance(0ns), and not inside request(). The callback raises the counter, and SetUp sets a 60 Hz
// interval before a test makes its first request.
struct PacedDraws : ::testing::Test {
    platform::ManualClock clock;
    int draws = 0;
    views::FramePacer pacer {clock, clock, [this] { ++draws; }};

    void SetUp() override { pacer.setInterval(views::FramePacer::intervalForRate(60)); }
    void requests(int count)
    {
        for (int each = 0; each < count; ++each)
            pacer.request();
    }
};

TEST_F(PacedDraws, ABurstOfRequestsIsOneDrawAtOnceAndTheNextWaitsForTheIntervalsEnd)
{
    requests(50);
    clock.advance(0ns);
    EXPECT_EQ(draws, 1) << "the first request after a quiet spell is drawn at the next turn";

    clock.advance(4ms);
    requests(50);
    // 4 ms and 12 ms make 16 ms, just short of the 16.67 ms interval; the 1 ms below passes its
    // end.
    clock.advance(12ms);
    EXPECT_EQ(draws, 1) << "still inside the interval of the first draw";
    clock.advance(1ms);
    EXPECT_EQ(draws, 2) << "the burst is drawn once, when the interval ends";

    clock.advance(1s);
    EXPECT_EQ(draws, 2) << "nothing is drawn unasked";
    requests(1);
    clock.advance(0ns);
    EXPECT_EQ(draws, 3) << "after a quiet spell, a request is not held back";
}

TEST_F(PacedDraws, ADrawMadeAtOnceTakesThePendingRequestAndTheIntervalsSlot)
{
    clock.advance(1s);
    requests(1);
    // The caller has drawn by itself here, so the callback is not run and the counter stays at 0.
    pacer.drawnNow();
    clock.advance(1s);
    EXPECT_EQ(draws, 0) << "the request was served by the draw made at once";
    requests(1);
    clock.advance(0ns);
    EXPECT_EQ(draws, 1);
}

TEST(FramePacerRate, ScreensWithoutAUsableRateArePacedAsACommonDisplay)
{
    struct Case {
        double framesPerSecond;
        std::chrono::nanoseconds interval;
    };
    // Fractions of a nanosecond are cut off: 1e9 / 60 gives 16'666'666.
    for (const auto& [rate, interval] : {Case {60, 16'666'666ns}, Case {144, 6'944'444ns},
             Case {0, 16'666'666ns}, Case {-1, 16'666'666ns}, Case {1e9, 16'666'666ns}})
        EXPECT_EQ(views::FramePacer::intervalForRate(rate), interval) << rate;
}

} // namespace
