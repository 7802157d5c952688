#include "Platform/Time/RateGate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace std::chrono_literals;
using tessaroy::platform::RateGate;

namespace {

constexpr std::chrono::nanoseconds fifteenth {1'000'000'000 / 15};

// Where each of `count` frames of a `fps` camera comes, each up to `jitter` either side of its
// place; the same every run.
std::vector<std::int64_t> arrivals(double fps, int count, std::chrono::nanoseconds jitter, unsigned seed = 15)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> offset(-jitter.count(), jitter.count());
    std::vector<std::int64_t> times;
    for (int frame = 0; frame < count; ++frame)
        times.push_back(
            1'000'000'000'000 + std::llround(frame * 1e9 / fps) + (jitter.count() ? offset(random) : 0));
    return times;
}

// The frames the gate takes, as a camera's frames come through it.
std::vector<int> takenFrames(RateGate& gate, const std::vector<std::int64_t>& times)
{
    std::vector<int> taken;
    for (int frame = 0; frame < int(times.size()); ++frame) {
        gate.frameCame(times[frame]);
        if (gate.isOpen(times[frame])) {
            gate.taken(times[frame]);
            taken.push_back(frame);
        }
    }
    return taken;
}

} // namespace

TEST(RateGate, A30FpsCameraWithArrivalJitterGivesEveryOtherFrame)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RateGate gate(fifteenth);
        const auto taken = takenFrames(gate, arrivals(30, 300, 2ms, seed));
        ASSERT_EQ(taken.size(), 150u) << "15 a second for 10 s, seed " << seed;
        for (std::size_t index = 0; index < taken.size(); ++index)
            ASSERT_EQ(taken[index], int(2 * index)) << "seed " << seed;
    }
}

TEST(RateGate, AFrameThatComesAHairEarlyIsTaken)
{
    // The frames of a 30 fps camera as clock readings in whole milliseconds: 33, 67, 100, ...
    RateGate gate(fifteenth);
    std::vector<std::int64_t> times;
    for (int frame = 0; frame < 90; ++frame)
        times.push_back(std::int64_t(frame * 1000 / 30) * 1'000'000);
    EXPECT_EQ(takenFrames(gate, times).size(), 45u);
}

TEST(RateGate, SlowerCamerasHaveEveryFrameTakenFasterOnesOnePerInterval)
{
    const struct {
        double fps;
        std::size_t taken;
    } cases[] {
        {15, 60}, // every frame, though half of them come a little early
        {10, 40},
        {60, 60}, // every fourth frame
        {120, 60},
    };
    for (const auto& [fps, expected] : cases) {
        RateGate gate(fifteenth);
        EXPECT_EQ(takenFrames(gate, arrivals(fps, int(fps * 4), 2ms)).size(), expected) << fps << " fps";
    }
    // A camera between the two rates never gives more than one picture per interval on average.
    for (const double fps : {20.0, 24.0, 25.0, 29.97}) {
        RateGate gate(fifteenth);
        const auto taken = takenFrames(gate, arrivals(fps, int(fps * 10), 2ms));
        EXPECT_LE(taken.size(), 151u) << fps << " fps";
        EXPECT_GE(taken.size(), std::size_t(fps * 10 / 2)) << fps << " fps: at least every other frame";
    }
}

TEST(RateGate, TheSlackIsHalfACameraFrameAtMostHalfTheInterval)
{
    RateGate gate(fifteenth);
    EXPECT_EQ(gate.frameInterval(), RateGate::assumedFrameInterval) << "before any frame";
    EXPECT_EQ(gate.slack(), RateGate::assumedFrameInterval / 2);
    EXPECT_TRUE(gate.isOpen(0)) << "the first picture is always taken";
    EXPECT_FALSE(gate.due());
    EXPECT_FALSE(gate.latestTurn());

    // A 60 fps camera.
    for (int frame = 0; frame < 100; ++frame)
        gate.frameCame(std::int64_t(frame) * 16'666'667);
    EXPECT_NEAR(double(gate.frameInterval().count()), 16'666'667, 100'000);
    EXPECT_NEAR(double(gate.slack().count()), 8'333'333, 50'000);

    // A pause is no frame interval; a 10 fps camera's slack is half the gate's interval.
    gate.frameCame(10'000'000'000);
    EXPECT_NEAR(double(gate.frameInterval().count()), 16'666'667, 100'000);
    for (int frame = 1; frame < 100; ++frame)
        gate.frameCame(10'000'000'000 + std::int64_t(frame) * 100'000'000);
    EXPECT_EQ(gate.slack(), fifteenth / 2);
}

TEST(RateGate, EarlyTakesKeepThePaceLateOnesMoveIt)
{
    RateGate gate(fifteenth);
    const std::int64_t interval = fifteenth.count();
    const std::int64_t slack = gate.slack().count();
    gate.taken(0);
    ASSERT_EQ(gate.due(), interval);
    EXPECT_EQ(gate.latestTurn(), interval + slack);
    EXPECT_FALSE(gate.isOpen(interval - slack - 1));
    EXPECT_TRUE(gate.isOpen(interval - slack));

    gate.taken(interval - 5'000'000);
    EXPECT_EQ(gate.due(), 2 * interval) << "taken early: the next is due in its own turn";
    gate.taken(2 * interval + 3'000'000);
    EXPECT_EQ(gate.due(), 3 * interval + 3'000'000) << "taken late: an interval after it";

    // A picture passed over and taken at the end of the slack counts as taken where the gate
    // opened, no later.
    ASSERT_EQ(gate.latestTurn(), 3 * interval + 3'000'000 + slack);
    gate.takenLate();
    EXPECT_EQ(gate.due(), 4 * interval + 3'000'000 - slack);

    gate.restart();
    EXPECT_FALSE(gate.due());
    EXPECT_TRUE(gate.isOpen(3 * interval));
    gate.takenLate();
    EXPECT_FALSE(gate.due()) << "nothing passed over yet";
}

TEST(RateGate, PicturesThatKeepComingEarlyAreTakenInTheirOwnTurnsAfterAFewLateOnes)
{
    // 15 pictures a second whose due times lie 40 ms after them (the first went up as a frame,
    // its preview 40 ms later): each is passed over, taken at the end of the slack if no later one
    // has come, and the pace comes their way until they are taken as they come.
    RateGate gate(fifteenth);
    const std::int64_t interval = fifteenth.count();
    gate.taken(0);
    int late = 0;
    for (int picture = 1; picture < 30; ++picture) {
        const std::int64_t at = picture * interval - 40'000'000;
        if (gate.isOpen(at)) {
            gate.taken(at);
            continue;
        }
        ASSERT_LT(*gate.latestTurn(), at + interval) << "taken late before the next comes";
        gate.takenLate();
        ++late;
    }
    EXPECT_EQ(late, 2);
}
