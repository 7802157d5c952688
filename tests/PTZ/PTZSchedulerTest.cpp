/*
 * Tests how the scheduler turns sightings of a subject into smoothed camera moves, and how its
 * modes change with requests. Most tests register a recording driver and compare the positions and
 * speeds it was handed; two run the real VISCA driver against a simulated camera over the loopback
 * network. Packets there travel in real time while the manual clock stands still, so those tests
 * wait for them to arrive before they advance it.
 */
#include "PTZ/PTZScheduler.h"
#include "PTZ/VISCAOverIPDriver.h"
#include "PTZ/ViscaScaling.h"
#include "Platform/Time/ManualClock.h"
#include "RecordingPTZDriver.h"
#include "Support/EventLoop.h"
#include "Support/ViscaCameraSimulator.h"

#include <gtest/gtest.h>

#include "Platform/Runtime/Task.h"

namespace tessaroy::ptz {
namespace {

using director::PTZPosition;
using director::Subject;
using Mode = PTZScheduler::Mode;

// Has to match the scheduler's own interval. A shorter advance would leave the loop's timer
// pending, and runPasses would count a pass that had not run.
constexpr auto passInterval = std::chrono::milliseconds(33);

// Takes the centre and size in fractions of the frame; QRectF wants a corner, hence the half
// sizes. Centre (0.75, 0.5) with size 0.5 by 0.8 gives the corner (0.5, 0.1).
Subject subjectAt(double x, double y, double width, double height)
{
    Subject subject;
    subject.boundingBox = QRectF(x - width / 2, y - height / 2, width, height);
    return subject;
}

// A tolerance of 0 asks for equal values, as EXPECT_NEAR accepts a difference up to and including
// its bound.
void expectNear(const PTZPosition& actual, const PTZPosition& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.pan, expected.pan, tolerance);
    EXPECT_NEAR(actual.tilt, expected.tilt, tolerance);
    EXPECT_NEAR(actual.zoom, expected.zoom, tolerance);
}

// The scheduler on a manual clock: each pass runs when the test advances the clock by the update
// interval, and is over once the loop has gone back to sleep.
class PTZSchedulerTest : public ::testing::Test {
protected:
    // The one pending timer is the loop asleep between passes, so no other wait on this clock may
    // be open at that moment. A failed ASSERT returns from this helper only; the test itself goes
    // on.
    void startLoop()
    {
        QCoro::waitFor(scheduler.start());
        ASSERT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 1; }));
    }

    void runPasses(int count)
    {
        for (int pass = 0; pass < count; ++pass) {
            clock.advance(passInterval);
            ASSERT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 1; }));
        }
    }

    void registerCamera() { QCoro::waitFor(scheduler.registerDriver(camera)); }

    // The clock is declared first because the scheduler is built from it and has to be destroyed
    // before it.
    platform::ManualClock clock;
    PTZScheduler scheduler {clock, clock};
    std::shared_ptr<test::RecordingPTZDriver> camera = std::make_shared<test::RecordingPTZDriver>("camera-1");
};

TEST_F(PTZSchedulerTest, FollowsInSmoothedStepsAndRestsShortOfTheTarget)
{
    registerCamera();
    // The subject is a quarter frame right of the middle, which makes a pan target of (0.75 - 0.5)
    // * 2 = 0.5.
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.75, 0.5, 0.5, 0.8)));
    EXPECT_EQ(QCoro::waitFor(scheduler.getCurrentPosition("camera-1")), std::nullopt);
    startLoop();
    runPasses(8);

    // Each step covers 0.3 of the way left: pan 0.15, then 0.15 + 0.3 * 0.35 = 0.255, with zoom
    // going towards 0.4 in the same way. Eight passes give four moves, as the steps end while
    // about 0.12 of pan is still to go.
    const auto moves = camera->moves();
    const PTZPosition expected[]
        = {{0.15f, 0, 0.12f}, {0.255f, 0, 0.204f}, {0.3285f, 0, 0.2628f}, {0.38f, 0, 0.304f}};
    ASSERT_EQ(moves.size(), std::size(expected));
    for (std::size_t index = 0; index < moves.size(); ++index)
        expectNear(moves[index].position, expected[index], 1e-3f);
    // The speed is twice the length of the first step: sqrt(0.15 * 0.15 + 0.12 * 0.12) is about
    // 0.192.
    EXPECT_NEAR(moves[0].speed, 0.384f, 1e-3);
    expectNear(QCoro::waitFor(scheduler.getCurrentPosition("camera-1")).value(), moves.back().position, 0);
    const auto metrics = QCoro::waitFor(scheduler.getMetrics());
    EXPECT_EQ(metrics, (PTZSchedulerMetrics {true, 1, 1, 4, 0}));
}

TEST_F(PTZSchedulerTest, ConvergesOnAMovingTargetWithoutOvershoot)
{
    // The small second setting lets the steps run on until the camera is almost on target, where
    // the default rests earlier.
    QCoro::waitFor(scheduler.configure({}, 0.001f, {}, {}));
    registerCamera();
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.75, 0.5, 0.5, 0.8)));
    startLoop();
    runPasses(3);
    const std::size_t beforeTurn = camera->moves().size();
    // The subject crosses to the other side of the frame.
    QCoro::waitFor(scheduler.updateFollowTarget("camera-1", subjectAt(0.25, 0.75, 0.5, 0.8)));
    runPasses(40);

    const auto moves = camera->moves();
    ASSERT_GT(moves.size(), beforeTurn + 5);
    // The three passes before the turn have made moves, so there is one to compare with. The first
    // step after it goes from 0.3285 to 0.3285 - 0.3 * 0.8285, about 0.08.
    PTZPosition previous = moves[beforeTurn - 1].position;
    for (std::size_t index = beforeTurn; index < moves.size(); ++index) {
        const PTZPosition step = moves[index].position;
        EXPECT_LT(step.pan, previous.pan);
        EXPECT_GE(step.pan, -0.5f);
        EXPECT_GT(step.tilt, previous.tilt);
        EXPECT_LE(step.tilt, 0.5f);
        // The first step after the turn is compared with itself, since the speed may jump there;
        // from then on it has to fall or hold.
        EXPECT_LE(moves[index].speed, moves[index == beforeTurn ? index : index - 1].speed + 1e-6f);
        previous = step;
    }
    // The camera reads back home, where the subject was seen half a frame left of and above the
    // middle: the camera turns from there.
    expectNear(moves.back().position, {-0.5f, 0.5f, 0.4f}, 0.005f);
}

TEST_F(PTZSchedulerTest, KeepsASubjectMovingAcrossThePictureFramed)
{
    test::ViscaCameraSimulator head(clock);
    auto driver = std::make_shared<VISCAOverIPDriver>(
        "camera-2", "127.0.0.1", head.udpPort(), ConnectionMode::udp, quint8(1), std::nullopt, clock);
    QCoro::waitFor(scheduler.registerDriver(driver));
    ASSERT_TRUE(QCoro::waitFor(driver->connect()));
    // Picks absolute pan-tilt commands by the three bytes after the address, leaving out zoom
    // commands and inquiries. A step sends one such packet, so the count can be set against
    // commandsSent.
    const auto panTiltMoves = [&] {
        return std::ranges::count_if(head.received(),
            [](const auto& packet) { return packet.payload.mid(1, 3) == QByteArray::fromHex("010602"); });
    };
    // The camera's picture spans one unit of pan either side of where its head points; the subject
    // walks from -0.6 to 0.6 and stops there.
    Subject walker = subjectAt(0, 0.5, 0.3, 0.6);
    float walkerPan = -0.6f;
    const auto headPan = [&] { return float(head.position().pan) / ViscaScaling::panUnits; };
    const auto sighting = [&] {
        // Places the subject as the camera would see it now: at pan -0.6 with the head at 0 it
        // lies at 0.5 - 0.3 = 0.2 of the width. The head's own turn therefore shifts the next
        // sighting.
        walker.boundingBox.moveCenter(QPointF(0.5 + (walkerPan - headPan()) / 2, 0.5));
        // A new time marks a new sighting. Handing in the same walker again keeps both the old box
        // and the old time.
        walker.lastSeen = clock.now();
        return walker;
    };
    QCoro::waitFor(scheduler.startFollowing("camera-2", sighting()));
    startLoop();
    std::vector<float> offsets;
    // The first 30 cycles of 0.04 carry the subject over the 1.2 units; the other 60 give the
    // camera time to settle.
    for (int cycle = 0; cycle < 90; ++cycle) {
        if (cycle < 30)
            walkerPan += 0.04f;
        // A tracking result about every 0.2 s, handed in again in between.
        for (int pass = 0; pass < 6; ++pass) {
            runPasses(1);
            // Each step accepted is an absolute pan-tilt move on its way to the camera.
            const auto steps = QCoro::waitFor(scheduler.getMetrics()).commandsSent;
            // The head has to receive the move before the clock goes on, or its motion would start
            // late and the result would depend on network timing.
            ASSERT_TRUE(test::spinUntil([&] { return panTiltMoves() == steps; }));
            QCoro::waitFor(scheduler.updateFollowTarget("camera-2", walker));
        }
        QCoro::waitFor(scheduler.updateFollowTarget("camera-2", sighting()));
        offsets.push_back(walkerPan - headPan());
    }
    // The camera went after the subject and ends with it in the middle third of its picture.
    EXPECT_GT(headPan(), 0.3f);
    // From cycle 60 on the subject has stood still for 30 cycles. The picture spans 2 units of
    // pan, so its middle third reaches 1/3 either side of the centre.
    for (std::size_t cycle = 60; cycle < offsets.size(); ++cycle)
        EXPECT_LT(std::abs(offsets[cycle]), 1.0f / 3) << "cycle " << cycle;
    // Settled: nothing more is sent.
    ASSERT_TRUE(test::spinUntil([&] { return !head.isMoving(); }));
    const auto sent = panTiltMoves();
    for (int cycle = 0; cycle < 5; ++cycle) {
        runPasses(6);
        QCoro::waitFor(scheduler.updateFollowTarget("camera-2", sighting()));
    }
    EXPECT_EQ(panTiltMoves(), sent);
}

TEST_F(PTZSchedulerTest, StopLeavesTheCameraStillAndStartResumes)
{
    registerCamera();
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.75, 0.5, 0.5, 0.8)));
    startLoop();
    // A second start must not add a second loop: with two loops asleep the timer count would not
    // come back to 1.
    QCoro::waitFor(scheduler.start());
    runPasses(2);
    ASSERT_EQ(camera->moves().size(), 2u);

    QCoro::waitFor(scheduler.stop());
    ASSERT_TRUE(test::spinUntil([&] { return camera->stops() == 1; }));
    EXPECT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 0; }));
    // One second is worth about 30 passes, enough for a loop left running to show itself by a
    // further move.
    clock.advance(std::chrono::seconds(1));
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(camera->moves().size(), 2u);
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::following);

    startLoop();
    runPasses(1);
    ASSERT_EQ(camera->moves().size(), 3u);
    // This is the third step of the sequence, so smoothing goes on from 0.255; a fresh start would
    // send 0.15 again.
    expectNear(camera->moves().back().position, {0.3285f, 0, 0.2628f}, 1e-3f);
}

TEST_F(PTZSchedulerTest, SettledOrLargeSubjectsSendNothing)
{
    registerCamera();
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.5, 0.5, 0.9, 0.9)));
    startLoop();
    runPasses(5);
    EXPECT_TRUE(camera->moves().empty());
    // With the first setting at 1.0 even a small subject near the corner is left alone.
    QCoro::waitFor(scheduler.configure(1.0f, {}, {}, {}));
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.9, 0.9, 0.1, 0.1)));
    runPasses(5);
    EXPECT_TRUE(camera->moves().empty());
}

TEST_F(PTZSchedulerTest, FailedFollowStepIsTriedAgain)
{
    registerCamera();
    camera->setFailMoves(true);
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.75, 0.5, 0.5, 0.8)));
    startLoop();
    runPasses(2);
    EXPECT_EQ(QCoro::waitFor(scheduler.getCurrentPosition("camera-1")), std::nullopt);
    camera->setFailMoves(false);
    runPasses(1);
    ASSERT_EQ(camera->moves().size(), 1u);
    // The first accepted step is 0.15 although two passes went before: refused steps do not count
    // as progress.
    expectNear(camera->moves()[0].position, {0.15f, 0, 0.12f});
}

TEST_F(PTZSchedulerTest, ModesOfRequests)
{
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("unknown")), Mode::idle);
    EXPECT_EQ(QCoro::waitFor(scheduler.moveTo("camera-1", {0.1f, 0, 0})).error(), PTZError::notConnected());
    EXPECT_EQ(QCoro::waitFor(scheduler.gotoPreset("camera-1", 2)).error(), PTZError::notConnected());
    EXPECT_EQ(QCoro::waitFor(scheduler.startContinuousMove("camera-1", 0.5f, 0, 0)).error(),
        PTZError::notConnected());
    // Stopping an unknown camera succeeds, while the calls that would move it report notConnected.
    // None of them leaves a target behind.
    EXPECT_TRUE(QCoro::waitFor(scheduler.stopMovement("camera-1")));
    EXPECT_EQ(QCoro::waitFor(scheduler.getTargetPosition("camera-1")), std::nullopt);

    // Following can be set before a driver exists; registering the driver then puts the mode back
    // to idle.
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.75, 0.5, 0.5, 0.8)));
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::following);
    registerCamera();
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::idle);

    ASSERT_TRUE(QCoro::waitFor(scheduler.goHome("camera-1")));
    EXPECT_EQ(camera->moves().back().speed, 0.7f);
    EXPECT_EQ(QCoro::waitFor(scheduler.getTargetPosition("camera-1")), PTZPosition::home());
    // The driver has recorded the move home, yet the scheduler gives no current position: a
    // request sets the target only.
    EXPECT_EQ(QCoro::waitFor(scheduler.getCurrentPosition("camera-1")), std::nullopt);
    ASSERT_TRUE(QCoro::waitFor(scheduler.moveTo("camera-1", {0.2f, 0.1f, 0.3f})));
    EXPECT_EQ(camera->moves().back().speed, 0.5f);
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::idle);

    camera->setFailMoves(true);
    EXPECT_EQ(QCoro::waitFor(scheduler.moveTo("camera-1", {0.2f, 0.1f, 0.3f})).error(), PTZError::timeout());
    // An accepted move is back at idle when the call returns; a refused one stays in
    // movingToPosition until another request changes the mode.
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::movingToPosition);
    ASSERT_TRUE(QCoro::waitFor(scheduler.startContinuousMove("camera-1", 0.5f, 0, 0)));
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::continuous);
    ASSERT_TRUE(QCoro::waitFor(scheduler.gotoPreset("camera-1", 3)));
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::idle);
    QCoro::waitFor(scheduler.stopFollowing("camera-1"));
    EXPECT_EQ(camera->stops(), 1);
    // Four commands were accepted: home, one move, the continuous move and the preset. The refused
    // move and the stop are not in that count.
    EXPECT_EQ(QCoro::waitFor(scheduler.getMetrics()), (PTZSchedulerMetrics {false, 1, 0, 4, 0}));

    QCoro::waitFor(scheduler.unregisterDriver("camera-1"));
    EXPECT_EQ(camera->disconnects(), 1);
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::idle);
    EXPECT_EQ(QCoro::waitFor(scheduler.getDriver("camera-1")), nullptr);
    EXPECT_EQ(QCoro::waitFor(scheduler.getTargetPosition("camera-1")), std::nullopt);
}

TEST_F(PTZSchedulerTest, FollowsWithACameraOnTheNetwork)
{
    test::ViscaCameraSimulator head(clock);
    auto driver = std::make_shared<VISCAOverIPDriver>(
        "camera-2", "127.0.0.1", head.udpPort(), ConnectionMode::udp, quint8(1), std::nullopt, clock);
    QCoro::waitFor(scheduler.registerDriver(driver));
    ASSERT_TRUE(QCoro::waitFor(driver->connect()));
    QCoro::waitFor(scheduler.startFollowing("camera-2", subjectAt(0.75, 0.5, 0.5, 0.8)));
    // Where the head points was asked for first.
    const auto asked = head.received().size();
    ASSERT_GT(asked, 0);
    startLoop();
    runPasses(8);
    // Four steps of two packets each, pan-tilt and zoom, make the 8.
    ASSERT_TRUE(test::spinUntil([&] { return head.received().size() == asked + 8; }));
    ASSERT_TRUE(head.isMoving());

    QCoro::waitFor(scheduler.stop());
    // Stopping adds a pan-tilt and a zoom packet. Both must be in before the clock moves, or the
    // head would go on turning through the two seconds.
    ASSERT_TRUE(test::spinUntil([&] { return head.received().size() == asked + 10; }));
    EXPECT_EQ(head.received()[asked + 8].payload, QByteArray::fromHex("8101060100000303ff"));
    const auto stoppedAt = head.position();
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(head.position().pan, stoppedAt.pan);
    EXPECT_EQ(head.position().tilt, stoppedAt.tilt);
}

} // namespace
} // namespace tessaroy::ptz
