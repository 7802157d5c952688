#include "PTZ/PTZScheduler.h"
#include "PTZ/VISCAOverIPDriver.h"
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

constexpr auto passInterval = std::chrono::milliseconds(33);

Subject subjectAt(double x, double y, double width, double height)
{
    Subject subject;
    subject.boundingBox = QRectF(x - width / 2, y - height / 2, width, height);
    return subject;
}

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

    platform::ManualClock clock;
    PTZScheduler scheduler {clock, clock};
    std::shared_ptr<test::RecordingPTZDriver> camera = std::make_shared<test::RecordingPTZDriver>("camera-1");
};

TEST_F(PTZSchedulerTest, FollowsInSmoothedStepsAndRestsShortOfTheTarget)
{
    registerCamera();
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.75, 0.5, 0.5, 0.8)));
    EXPECT_EQ(QCoro::waitFor(scheduler.getCurrentPosition("camera-1")), std::nullopt);
    startLoop();
    runPasses(8);

    const auto moves = camera->moves();
    const PTZPosition expected[]
        = {{0.15f, 0, 0.12f}, {0.255f, 0, 0.204f}, {0.3285f, 0, 0.2628f}, {0.38f, 0, 0.304f}};
    ASSERT_EQ(moves.size(), std::size(expected));
    for (std::size_t index = 0; index < moves.size(); ++index)
        expectNear(moves[index].position, expected[index], 1e-3f);
    EXPECT_NEAR(moves[0].speed, 0.384f, 1e-3);
    expectNear(QCoro::waitFor(scheduler.getCurrentPosition("camera-1")).value(), moves.back().position, 0);
    const auto metrics = QCoro::waitFor(scheduler.getMetrics());
    EXPECT_EQ(metrics, (PTZSchedulerMetrics {true, 1, 1, 4, 0}));
}

TEST_F(PTZSchedulerTest, ConvergesOnAMovingTargetWithoutOvershoot)
{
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
    PTZPosition previous = moves[beforeTurn - 1].position;
    for (std::size_t index = beforeTurn; index < moves.size(); ++index) {
        const PTZPosition step = moves[index].position;
        EXPECT_LT(step.pan, previous.pan);
        EXPECT_GE(step.pan, -0.5f);
        EXPECT_GT(step.tilt, previous.tilt);
        EXPECT_LE(step.tilt, 0.5f);
        EXPECT_LE(moves[index].speed, moves[index == beforeTurn ? index : index - 1].speed + 1e-6f);
        previous = step;
    }
    expectNear(moves.back().position, {-0.5f, 0.5f, 0.4f}, 0.005f);
}

TEST_F(PTZSchedulerTest, StopLeavesTheCameraStillAndStartResumes)
{
    registerCamera();
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.75, 0.5, 0.5, 0.8)));
    startLoop();
    QCoro::waitFor(scheduler.start());
    runPasses(2);
    ASSERT_EQ(camera->moves().size(), 2u);

    QCoro::waitFor(scheduler.stop());
    ASSERT_TRUE(test::spinUntil([&] { return camera->stops() == 1; }));
    EXPECT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 0; }));
    clock.advance(std::chrono::seconds(1));
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(camera->moves().size(), 2u);
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::following);

    startLoop();
    runPasses(1);
    ASSERT_EQ(camera->moves().size(), 3u);
    expectNear(camera->moves().back().position, {0.3285f, 0, 0.2628f}, 1e-3f);
}

TEST_F(PTZSchedulerTest, SettledOrLargeSubjectsSendNothing)
{
    registerCamera();
    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.5, 0.5, 0.9, 0.9)));
    startLoop();
    runPasses(5);
    EXPECT_TRUE(camera->moves().empty());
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
    expectNear(camera->moves()[0].position, {0.15f, 0, 0.12f});
}

TEST_F(PTZSchedulerTest, ModesOfRequests)
{
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("unknown")), Mode::idle);
    EXPECT_EQ(QCoro::waitFor(scheduler.moveTo("camera-1", {0.1f, 0, 0})).error(), PTZError::notConnected());
    EXPECT_EQ(QCoro::waitFor(scheduler.gotoPreset("camera-1", 2)).error(), PTZError::notConnected());
    EXPECT_EQ(QCoro::waitFor(scheduler.startContinuousMove("camera-1", 0.5f, 0, 0)).error(),
        PTZError::notConnected());
    EXPECT_TRUE(QCoro::waitFor(scheduler.stopMovement("camera-1")));
    EXPECT_EQ(QCoro::waitFor(scheduler.getTargetPosition("camera-1")), std::nullopt);

    QCoro::waitFor(scheduler.startFollowing("camera-1", subjectAt(0.75, 0.5, 0.5, 0.8)));
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::following);
    registerCamera();
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::idle);

    ASSERT_TRUE(QCoro::waitFor(scheduler.goHome("camera-1")));
    EXPECT_EQ(camera->moves().back().speed, 0.7f);
    EXPECT_EQ(QCoro::waitFor(scheduler.getTargetPosition("camera-1")), PTZPosition::home());
    EXPECT_EQ(QCoro::waitFor(scheduler.getCurrentPosition("camera-1")), std::nullopt);
    ASSERT_TRUE(QCoro::waitFor(scheduler.moveTo("camera-1", {0.2f, 0.1f, 0.3f})));
    EXPECT_EQ(camera->moves().back().speed, 0.5f);
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::idle);

    camera->setFailMoves(true);
    EXPECT_EQ(QCoro::waitFor(scheduler.moveTo("camera-1", {0.2f, 0.1f, 0.3f})).error(), PTZError::timeout());
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::movingToPosition);
    ASSERT_TRUE(QCoro::waitFor(scheduler.startContinuousMove("camera-1", 0.5f, 0, 0)));
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::continuous);
    ASSERT_TRUE(QCoro::waitFor(scheduler.gotoPreset("camera-1", 3)));
    EXPECT_EQ(QCoro::waitFor(scheduler.getMode("camera-1")), Mode::idle);
    QCoro::waitFor(scheduler.stopFollowing("camera-1"));
    EXPECT_EQ(camera->stops(), 1);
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
    startLoop();
    runPasses(8);
    ASSERT_TRUE(test::spinUntil([&] { return head.received().size() == 8; }));
    ASSERT_TRUE(head.isMoving());

    QCoro::waitFor(scheduler.stop());
    ASSERT_TRUE(test::spinUntil([&] { return head.received().size() == 10; }));
    EXPECT_EQ(head.received()[8].payload, QByteArray::fromHex("8101060100000303ff"));
    const auto stoppedAt = head.position();
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(head.position().pan, stoppedAt.pan);
    EXPECT_EQ(head.position().tilt, stoppedAt.tilt);
}

} // namespace
} // namespace tessaroy::ptz
