/*
 * Checks the engine that turns video frames into registered subjects, by running a detector or by
 * following boxes from frame to frame. Some tests hand frames straight to the engine, others
 * publish them on the bus and spin the event loop until the detector has run. A scripted detector
 * supplies fixed findings and counts its runs, and the results are read from the engine's metrics
 * and from the registry it fills. The manual clock decides which frames the rate limit lets
 * through.
 */
#include "Director/TrackerEngine.h"
#include "ScriptedDetector.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Support/OpenCvDocPictures.h"

#include <gtest/gtest.h>

#include <set>

namespace tessaroy::director {
namespace {

Subject subjectIn(QRectF box, float confidence)
{
    Subject subject;
    subject.boundingBox = box;
    subject.confidence = confidence;
    return subject;
}

// A tracker's surroundings on a manual clock, and a small picture to show it.
class TrackerEngineTest : public ::testing::Test {
protected:
    // The bus and the registry are built from this clock, so it comes before them; engines are
    // locals of the tests and are gone before any of these members.
    platform::ManualClock clock;
    FrameBus bus {clock};
    SubjectRegistry registry {clock};
    // Counts the detector's runs, failed ones included. It tells a frame that was never analysed
    // from one that was analysed without a finding.
    int calls = 0;
    const platform::SharedPixelBuffer picture
        = platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, 64, 64).value();
};

TEST_F(TrackerEngineTest, FacesRaiseThePersonWhoseBoxHoldsThem)
{
    // A face adds 0.3 times its confidence to the person's, capped at 1: 0.6 + 0.3 x 0.7 = 0.81,
    // while 0.9 + 0.3 x 0.8 would be 1.14 and becomes 1. What decides is whether the centre of the
    // face lies in the person's box, edges included.
    const QRectF person(0.25, 0.25, 0.5, 0.5);
    const struct {
        const char* name;
        float personConfidence;
        QList<Subject> faces;
        float raisedTo;
        qsizetype facesLeft;
    } cases[] = {
        {"no face", 0.7f, {}, 0.7f, 0},
        {"a sure face", 0.9f, {subjectIn({0.3, 0.6, 0.1, 0.1}, 0.8f)}, 1.0f, 0},
        {"a fair face", 0.6f, {subjectIn({0.3, 0.6, 0.1, 0.1}, 0.7f)}, 0.81f, 0},
        // Centred on the box's right and top edges.
        {"a face on the edge", 0.6f, {subjectIn({0.625, 0.625, 0.25, 0.25}, 0.7f)}, 0.81f, 0},
        {"two faces: the first counts", 0.5f,
            {subjectIn({0.3, 0.6, 0.1, 0.1}, 1.0f), subjectIn({0.3, 0.3, 0.1, 0.1}, 0.1f)}, 0.8f, 0},
        {"a face elsewhere", 0.5f, {subjectIn({0.8, 0.8, 0.1, 0.1}, 0.9f)}, 0.5f, 1},
    };
    for (const auto& entry : cases) {
        const auto merged = TrackerEngine::mergeDetections({subjectIn(person, entry.personConfidence)}, entry.faces);
        // Faces inside the person's box are absorbed, also a second one that adds nothing to the
        // confidence; a face elsewhere stays in the list as a subject of its own.
        ASSERT_EQ(merged.size(), 1 + entry.facesLeft) << entry.name;
        EXPECT_FLOAT_EQ(merged[0].confidence, entry.raisedTo) << entry.name;
        EXPECT_EQ(merged[0].boundingBox, person) << entry.name;
    }
}

TEST_F(TrackerEngineTest, AnalysesEachSourceAtMostFifteenTimesASecond)
{
    platform::PeopleAndFacesFound found {
        {{QRectF(0.1, 0.1, 0.3, 0.6), 0.8f}, {QRectF(0.5, 0.5, 0.2, 0.2), 0.4f}},
        {{QRectF(0.2, 0.5, 0.1, 0.1), 0.6f}}};
    // Not started, so it takes nothing from the bus; frames given to it directly are analysed all
    // the same.
    TrackerEngine engine {registry, bus, std::make_unique<ScriptedDetector>(found, calls), clock};
    const auto frameOf = [&](const char* sourceID) { return CVFrame {sourceID, picture, {}, 0, 1}; };

    engine.processFrameThrottled(frameOf("a"));
    clock.advance(std::chrono::milliseconds(60));
    // Fifteen a second means one every 66.7 ms: at 60 ms this source has to wait, while the next
    // frame passes because the limit is kept for each source separately.
    engine.processFrameThrottled(frameOf("a"));
    engine.processFrameThrottled(frameOf("b"));
    clock.advance(std::chrono::milliseconds(10));
    // 70 ms after this source's last analysis, so it is due again.
    engine.processFrameThrottled(frameOf("a"));
    EXPECT_EQ(calls, 3);
    const auto metrics = engine.metrics();
    EXPECT_EQ(metrics.totalFramesProcessed, 3u);
    // The unsure person is left out; the face raised the sure one and is not listed itself.
    EXPECT_EQ(metrics.totalDetections, 3u);
    const auto subjects = registry.snapshot().subjectsFor("a");
    ASSERT_EQ(subjects.size(), 1);
    // 0.8 + 0.3 x 0.6: the face's centre (0.25, 0.55) lies in the first person's box.
    EXPECT_FLOAT_EQ(subjects[0].confidence, 0.98f);
    EXPECT_EQ(subjects[0].label, "Person");

    // A 30 fps camera for a second: every other frame is analysed, also when the engine reaches
    // some of them late.
    for (const int lateMilliseconds : {0, 8}) {
        SCOPED_TRACE(lateMilliseconds);
        calls = 0;
        // A source of its own gives each round a fresh rate limit.
        const QString source = QStringLiteral("late by %1").arg(lateMilliseconds);
        int arrived = 0;
        int reached = 0;
        for (int frame = 0; frame < 30; ++frame) {
            // Steps of 33, 33 and 34 ms add up to 100 ms for three frames, so 30 frames take
            // exactly one second.
            arrived += frame % 3 == 2 ? 34 : 33;
            const int late = frame % 4 == 2 ? lateMilliseconds : 0;
            // Lateness shifts the moment a frame is reached but not the arrival of later ones, so
            // the delay is taken back on the next step.
            clock.advance(std::chrono::milliseconds(arrived + late - reached));
            reached = arrived + late;
            engine.processFrameThrottled({source, picture, {}, 0, 1});
        }
        EXPECT_EQ(calls, 15);
    }
}

TEST_F(TrackerEngineTest, TheModeSaysWhatEachFrameIsLookedFor)
{
    using Mode = TrackingMode;
    // The first face is centred at (0.25, 0.65) inside the person, the second at (0.75, 0.75)
    // outside. Combined mode therefore gives 0.6 + 0.3 x 0.5 = 0.75 for the person and leaves one
    // face; the single modes report their own kind unmerged.
    const platform::PeopleAndFacesFound found {
        {{QRectF(0.1, 0.1, 0.4, 0.8), 0.6f}}, {{QRectF(0.2, 0.6, 0.1, 0.1), 0.5f}, {QRectF(0.7, 0.7, 0.1, 0.1), 0.8f}}};
    const struct {
        Mode mode;
        QStringList labels;
        // Compared for subjects labelled Person, so the 0 in cases without one is never looked at.
        float personConfidence;
    } cases[] = {
        {Mode::personDetection, {"Person"}, 0.6f},
        {Mode::faceDetection, {"Face", "Face"}, 0},
        {Mode::combined, {"Person", "Face"}, 0.75f},
        // No track on the source and nothing detected on it yet.
        {Mode::objectTracking, {}, 0},
    };
    // An engine can be built without a detector, and combined is the mode it begins in.
    EXPECT_EQ(TrackerEngine(registry, bus, nullptr, clock).metrics().mode, Mode::combined);
    for (const auto& entry : cases) {
        SCOPED_TRACE(int(entry.mode));
        // The registry is shared by all cases; separate sources keep the subjects of one from
        // being joined to those of another.
        const QString source = QStringLiteral("source %1").arg(int(entry.mode));
        TrackerEngine engine {registry, bus, std::make_unique<ScriptedDetector>(found, calls), clock};
        engine.configure(entry.mode, std::nullopt, std::nullopt);
        engine.processFrameThrottled({source, picture, {}, 0, 1});
        EXPECT_EQ(engine.metrics().mode, entry.mode);
        QStringList labels;
        for (const Subject& subject : registry.snapshot().subjectsFor(source)) {
            labels.append(subject.label);
            if (subject.label == "Person") {
                EXPECT_FLOAT_EQ(subject.confidence, entry.personConfidence);
            }
        }
        EXPECT_EQ(labels, entry.labels);
    }
}

TEST_F(TrackerEngineTest, TracksAnObjectOnItsOwnSourceFromABoxOrFromTheLastDetection)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const auto court = test::bgraFrameOf(photo);
    // The man standing on the left of the photograph, clear of its edges.
    const QRectF man(45.0 / 640, 1 - 440.0 / 480, 105.0 / 640, 330.0 / 480);
    TrackerEngine engine {registry, bus,
        std::make_unique<ScriptedDetector>(platform::PeopleAndFacesFound {{{man, 0.9f}}, {}}, calls), clock};
    engine.start();
    std::uint64_t frameNumber = 0;
    // How many subjects the analysis of one frame of the source produced.
    const auto analyse = [&](const char* sourceID) {
        const std::uint64_t before = engine.metrics().totalDetections;
        // Longer than the rate limit's period, so a result of 0 means nothing was found and not
        // that the frame was skipped.
        clock.advance(std::chrono::milliseconds(100));
        engine.processFrameThrottled({sourceID, court, {}, 0, ++frameNumber});
        return engine.metrics().totalDetections - before;
    };
    const auto held = [&] { return registry.snapshot().subjectsFor("court"); };

    // Detected, then followed once the mode turns to tracking: the registry's subject stays fresh
    // and framed with no detector run.
    ASSERT_EQ(analyse("court"), 1u);
    // No box is given here: the track has to start from the detection just made on this source.
    engine.configure(TrackingMode::objectTracking, std::nullopt, std::nullopt);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(analyse("court"), 1u);
        ASSERT_EQ(held().size(), 1);
        // A followed subject is registered anew with each frame; without that it would lapse
        // although it is still in view.
        EXPECT_EQ(held()[0].lastSeen, clock.now());
        const QRectF common = held()[0].boundingBox.intersected(man);
        // The picture never changes, so the box should hardly drift; at least 80% of the man must
        // stay covered.
        EXPECT_GT(common.width() * common.height(), 0.8 * man.width() * man.height());
    }
    EXPECT_EQ(engine.metrics().activeTrackingCount, 1);
    EXPECT_EQ(calls, 1) << "tracking runs no detector";
    engine.clearTracking();
    EXPECT_EQ(engine.metrics().activeTrackingCount, 0);
    // The old detection does not start another track once tracking has been cleared.
    EXPECT_EQ(analyse("court"), 0u);

    // A box started by hand is followed on its source only, and logged as it starts and stops.
    platform::LogCapture log;
    const QUuid byHand = engine.startTracking(man, "court");
    EXPECT_TRUE(log.contains(QStringLiteral("Started tracking object %1 in source court")
                                 .arg(byHand.toString(QUuid::WithoutBraces))));
    EXPECT_EQ(analyse("other"), 0u);
    EXPECT_EQ(analyse("court"), 1u);
    EXPECT_EQ(analyse("court"), 1u);
    engine.stopTracking(byHand);
    // Stopping a track that is already gone must do no harm.
    engine.stopTracking(byHand);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Stopped tracking object %1").arg(byHand.toString(QUuid::WithoutBraces))));
    EXPECT_EQ(engine.metrics().activeTrackingCount, 0);
    EXPECT_EQ(analyse("court"), 0u);

    engine.startTracking(man, "court");
    engine.startTracking(man, "other");
    // Tracks count from the moment they are started, before their source delivers another frame.
    EXPECT_EQ(engine.metrics().activeTrackingCount, 2);
    engine.stop();
    EXPECT_EQ(engine.metrics().activeTrackingCount, 0);
}

TEST_F(TrackerEngineTest, TakesFramesFromTheBusWhileRunning)
{
    TrackerEngine engine {
        registry, bus, std::make_unique<ScriptedDetector>(platform::PeopleAndFacesFound {}, calls), clock};
    engine.start();
    // A second start must not subscribe again, or every frame would arrive twice.
    engine.start();
    EXPECT_EQ(bus.subscriberCount(), 1);
    bus.publish("a", picture, {}, 0);
    ASSERT_TRUE(test::spinUntil([&] { return calls == 1; }));
    engine.stop();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(bus.subscriberCount(), 0);
    // Rules out the rate limit as the reason why the next frame is not analysed.
    clock.advance(std::chrono::seconds(1));
    bus.publish("a", picture, {}, 0);
    // A frame that should not arrive cannot be waited for, so the event loop gets a little time to
    // deliver it wrongly.
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 1);
}

TEST_F(TrackerEngineTest, AFrameWhoseAnalysisThrowsIsReportedAndTheNextOneIsAnalysed)
{
    // Numbers of the detector runs that throw. The detector gets a pointer to this set, so it is
    // declared before the engine and outlives it.
    const std::set<int> failing {1};
    TrackerEngine engine {registry, bus,
        std::make_unique<ScriptedDetector>(
            platform::PeopleAndFacesFound {{{QRectF(0.1, 0.1, 0.3, 0.6), 0.8f}}, {}}, calls, &failing),
        clock};
    engine.start();
    bus.publish("desk", picture, {}, 0);
    ASSERT_TRUE(test::spinUntil([&] { return calls == 1; }));
    TrackerMetrics metrics = engine.metrics();
    // A failed frame must not stop the engine, and the error names both the source and the message
    // thrown.
    EXPECT_TRUE(metrics.isRunning);
    EXPECT_EQ(metrics.failedFrames, 1u);
    ASSERT_TRUE(metrics.lastError);
    EXPECT_TRUE(metrics.lastError->contains("desk")) << metrics.lastError->toStdString();
    EXPECT_TRUE(metrics.lastError->contains("scripted failure")) << metrics.lastError->toStdString();
    EXPECT_TRUE(registry.snapshot().subjectsFor("desk").isEmpty());

    clock.advance(std::chrono::milliseconds(100));
    bus.publish("desk", picture, {}, 0);
    ASSERT_TRUE(test::spinUntil([&] { return calls == 2; }));
    metrics = engine.metrics();
    // The count of failures remains after a success, and the frame that failed is not counted
    // among the processed ones.
    EXPECT_EQ(metrics.failedFrames, 1u);
    EXPECT_EQ(metrics.totalFramesProcessed, 1u);
    EXPECT_EQ(registry.snapshot().subjectsFor("desk").size(), 1);
}

TEST_F(TrackerEngineTest, MeasuresTheAnalysisRateOfEachSource)
{
    TrackerEngine engine {
        registry, bus, std::make_unique<ScriptedDetector>(platform::PeopleAndFacesFound {}, calls), clock};
    EXPECT_FALSE(engine.metrics().analysisRate) << "nothing analysed yet";
    engine.processFrameThrottled({"a", picture, {}, 0, 1});
    // A rate needs the time between two analyses of a source.
    EXPECT_FALSE(engine.metrics().analysisRate) << "one analysis is no rate";
    // Two sources, each analysed every 100 ms.
    for (int step = 0; step < 10; ++step) {
        clock.advance(std::chrono::milliseconds(50));
        engine.processFrameThrottled({step % 2 ? "a" : "b", picture, {}, 0, 1});
    }
    ASSERT_TRUE(engine.metrics().analysisRate);
    // Twenty analyses a second in all, but ten for each source, and that is the figure reported.
    EXPECT_NEAR(*engine.metrics().analysisRate, 10, 0.01);
    clock.advance(std::chrono::seconds(5));
    // The rate lapses with the clock alone; no further frame is needed to clear it.
    EXPECT_FALSE(engine.metrics().analysisRate) << "no analysis for a while is no rate";
}

} // namespace
} // namespace tessaroy::director
