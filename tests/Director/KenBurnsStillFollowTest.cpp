/*
 * Checks how a still picture is framed over time: a source is enabled with a movement pattern, the
 * clock moves on, a pass updates the viewports, and the test reads the result. Most tests make the
 * passes by hand through the fixture, while the last lets the follower's own loop make them. The
 * pure calculations, from key frames to viewport and from viewport to crop or matrix, are tested
 * without enabling a source.
 */
#include "Director/KenBurnsStillFollow.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace tessaroy::director {
namespace {

using Viewport = KenBurnsStillFollow::Viewport;
using Kind = KenBurnsStillFollow::MovementPattern::Kind;
using KeyFrame = KenBurnsStillFollow::KeyFrames::KeyFrame;

class KenBurnsStillFollowTest : public ::testing::Test {
protected:
    // Moves the clock on and makes one pass, as the loop would.
    Viewport after(double seconds, const QString& sourceID = "still")
    {
        clock.advance(std::chrono::milliseconds(qint64(seconds * 1000)));
        follower.updateAllViewports();
        // The source must be enabled before this is called, since viewport() returns an empty
        // optional for one that is not.
        return *follower.viewport(sourceID);
    }

    platform::ManualClock clock;
    // One manual clock fills both clock parameters, so a single advance moves everything the
    // follower measures.
    KenBurnsStillFollow follower {clock, clock};
};

void expectViewport(const Viewport& actual, const Viewport& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.scale, expected.scale, 1e-4);
}

TEST_F(KenBurnsStillFollowTest, ZoomAndPanCyclesEaseToTheirTargetAndStartAgain)
{
    struct Case {
        Kind kind;
        Viewport start;
        Viewport halfway;
        Viewport end;
    };
    // A zoom-out runs the zoom-in backwards, so it moves as well.
    const Case cases[] = {
        {Kind::slowZoomIn, {0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.25f}, {0.5f, 0.5f, 1.5f}},
        {Kind::slowZoomOut, {0.5f, 0.5f, 1.5f}, {0.5f, 0.5f, 1.25f}, {0.5f, 0.5f, 1.0f}},
        {Kind::panAcross, {0.5f, 0.5f, 1.0f}, {0.6f, 0.5f, 1.1f}, {0.7f, 0.5f, 1.2f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.kind));
        // Enabling a source that is already enabled replaces its pattern and restarts its cycle,
        // so the cases can share one source without disabling it in between.
        follower.enable("still", {test.kind, {}}, 10.0);
        expectViewport(*follower.viewport("still"), test.start);
        expectViewport(after(5), test.halfway);
        // A pass that lands exactly on the full 10 s still shows the target; the restart shows on
        // the pass after it.
        expectViewport(after(5), test.end);
        // The next cycle begins at the pattern's first framing again.
        EXPECT_LT(after(0.033).distance(test.start), 0.01f);
    }
}

TEST_F(KenBurnsStillFollowTest, EnableWithoutADurationUsesTheDefault)
{
    follower.configure(4.0, std::nullopt, std::nullopt, std::nullopt);
    follower.enable("still", {Kind::slowZoomIn, {}}, std::nullopt);
    // Two seconds are half of the configured 4, so the zoom from 1.0 to 1.5 stands at 1.25.
    expectViewport(after(2), {0.5f, 0.5f, 1.25f});
}

TEST_F(KenBurnsStillFollowTest, RandomDriftStaysWithinItsFramings)
{
    follower.enable("still", {Kind::random, {}}, 1.0);
    Viewport previous = *follower.viewport("still");
    // 300 passes of 33 ms make 9.9 s, or more than nine cycles of one second, so the limit on
    // movement also covers the change from one cycle to the next.
    for (int pass = 0; pass < 300; ++pass) {
        const Viewport next = after(0.033);
        // It drifts: no pass moves far.
        EXPECT_LT(next.distance(previous), 0.05f);
        EXPECT_GE(next.x, 0.3f - 1e-4f);
        EXPECT_LE(next.x, 0.7f + 1e-4f);
        EXPECT_GE(next.scale, 1.0f - 1e-4f);
        EXPECT_LE(next.scale, 1.8f + 1e-4f);
        previous = next;
    }
}

TEST_F(KenBurnsStillFollowTest, FollowingASubjectFramesItByItsSize)
{
    struct Case {
        QRectF box;
        float scale;
    };
    // The box of side 0.1 and the empty one both end at 2.5, so a subject without size must still
    // give a finite scale. The box of side 0.8 is shown at full frame.
    const Case cases[]
        = {{{0.45, 0.45, 0.1, 0.1}, 2.5f}, {{0.1, 0.1, 0.8, 0.8}, 1.0f}, {{0.5, 0.5, 0, 0}, 2.5f}};
    for (const Case& test : cases) {
        Subject subject;
        subject.boundingBox = test.box;
        follower.followSubject(subject, "still");
        EXPECT_FALSE(follower.isEnabled("still")) << "only an enabled source follows";
        follower.enable("still", {Kind::slowZoomIn, {}}, std::nullopt);
        follower.followSubject(subject, "still");
        EXPECT_EQ(follower.pattern("still")->kind, Kind::subjectFollow);
        Viewport current = *follower.viewport("still");
        // The framing approaches the subject gradually; 400 passes, 13.2 s in all, give it time to
        // settle within the tolerance.
        for (int pass = 0; pass < 400; ++pass)
            current = after(0.033);
        expectViewport(current, {float(subject.center().x()), float(subject.center().y()), test.scale});
        // Disabling forgets the source, which the next case relies on when it expects the source
        // not to be enabled.
        follower.disable("still");
        EXPECT_FALSE(follower.viewport("still"));
        EXPECT_FALSE(follower.pattern("still"));
    }
}

TEST_F(KenBurnsStillFollowTest, KeyFramesInterpolateAndHoldTheirEnds)
{
    const KenBurnsStillFollow::KeyFrames twoFrames {
        {{0, {0, 0, 1, 1}, KeyFrame::Easing::linear}, {4, {0.25, 0.25, 0.5, 0.5}, KeyFrame::Easing::linear}}};
    struct Case {
        double time;
        Viewport expected;
    };
    // Scale is interpolated, not the width of the rectangle: widths 1 and 0.5 mean scales 1 and 2,
    // so halfway is 1.5, where a mean width of 0.75 would give 1.33. Times before the first or
    // after the last key frame hold that frame.
    const Case cases[] = {
        {-1, {0.5f, 0.5f, 1.0f}}, {2, {0.5f, 0.5f, 1.5f}}, {4, {0.5f, 0.5f, 2.0f}}, {9, {0.5f, 0.5f, 2.0f}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.time);
        expectViewport(KenBurnsStillFollow::interpolateKeyFrames(twoFrames, test.time), test.expected);
    }
    const KenBurnsStillFollow::KeyFrames late {{{2, {0.25, 0.25, 0.5, 0.5}, KeyFrame::Easing::easeIn}}};
    expectViewport(KenBurnsStillFollow::interpolateKeyFrames(late, 1), {0.5f, 0.5f, 2.0f});
    expectViewport(KenBurnsStillFollow::interpolateKeyFrames({}, 1), Viewport::full());

    follower.enable("still", {Kind::custom, twoFrames}, std::nullopt);
    expectViewport(after(2), {0.5f, 0.5f, 1.5f});
    // Twelve seconds in, the last key frame still holds; a custom pattern does not start again as
    // the zooms do.
    expectViewport(after(10), {0.5f, 0.5f, 2.0f});
}

TEST_F(KenBurnsStillFollowTest, CropRectAndTransformOfAViewport)
{
    const QRectF crop = Viewport {0.5f, 0.5f, 2.0f}.cropRect();
    EXPECT_EQ(crop, QRectF(0.25, 0.25, 0.5, 0.5));
    EXPECT_EQ(Viewport::full().cropRect(), QRectF(0, 0, 1, 1));
    const KenBurnsStillFollow::Matrix identity {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(KenBurnsStillFollow::transformMatrix(Viewport::full()), identity);
    const auto shifted = KenBurnsStillFollow::transformMatrix(Viewport {0.75f, 0.5f, 2.0f});
    // The fourth row holds the translation: (0.5 - 0.75) * 2 * 2 = -1, the offset of the centre in
    // a space two units wide, times the scale.
    EXPECT_EQ(shifted[3], (std::array<float, 4> {-1.0f, 0, 0, 1}));
    EXPECT_FALSE(follower.transformMatrix("unknown", {1920, 1080}));
}

TEST_F(KenBurnsStillFollowTest, TheLoopPassesOnTheClockAndOnlyOnceHoweverOftenStarted)
{
    follower.enable("still", {Kind::slowZoomIn, {}}, 10.0);
    follower.start();
    follower.start();
    for (int pass = 0; pass < 150; ++pass) {
        clock.advance(KenBurnsStillFollow::passInterval);
        QCoreApplication::processEvents();
    }
    // No pass is made by hand here, so this movement can come only from the loop.
    EXPECT_GT(follower.viewport("still")->scale, 1.2f);
    // One stop is enough even though start was called twice.
    follower.stop();
    EXPECT_FALSE(follower.isRunning());
    EXPECT_TRUE(follower.isEnabled("still")) << "the sources outlive a stop";
}

} // namespace
} // namespace tessaroy::director
