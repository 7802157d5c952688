// The switcher with the real automatic director on a manual clock: two cameras, one showing
// people in a photograph from Debian's opencv-doc package, the other a plain wall. The director
// sees the cameras' frames through the switcher, puts the camera with people on program and turns
// that camera's head, a VISCA camera on loopback, towards them.
#include "SwitcherRig.h"

#include "Director/DirectorViewModel.h"
#include "Platform/Vision/PeopleAndFaces.h"
#include "Support/OpenCvDocPictures.h"
#include "Support/ViscaCameraSimulator.h"

using namespace tessaroy;
using production::ContentSource;

namespace {

// A photograph of people, a plain wall and the switcher with the real director beside it.
class SwitcherDirectorEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const cv::Mat photo = test::openCvDocPicture("basketball1.png");
        if (photo.empty())
            GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
        people = test::bgraFrameOf(photo);
    }

    platform::SharedPixelBuffer people;
    const platform::SharedPixelBuffer wall
        = test::bgraFrameOf(cv::Mat(480, 640, CV_8UC3, cv::Scalar(180, 170, 160)));
    test::SwitcherRig rig;
    production::PreviewProgramManager& switcher = *rig.switcher;
    std::unique_ptr<platform::OpenCvPeopleAndFacesDetector> detector
        = std::make_unique<platform::OpenCvPeopleAndFacesDetector>();
    // Frames come faster than their time here: a test waits for the detection a frame started.
    platform::OpenCvPeopleAndFacesDetector& detections = *detector;
    const std::shared_ptr<director::DirectorViewModel> engine
        = std::make_shared<director::DirectorViewModel>(director::DirectorViewModel::Environment {
            rig.clock, rig.clock, rig.notifications, std::move(detector)});
};

TEST_F(SwitcherDirectorEndToEndTest, TheDirectorPutsTheCameraShowingPeopleOnProgramAndTurnsItsHeadToThem)
{
    test::ViscaCameraSimulator head {rig.clock};
    switcher.aiEngineer = engine;
    const auto wide = rig.addCamera("Wide");
    const auto stage = rig.addCamera("Stage");
    const QString stageID = ContentSource::camera(stage).id();
    // The stage camera's head is known to the director before the switcher registers its cameras.
    QCoro::waitFor(engine->addCamera({.name = "Stage",
        .sourceID = stageID,
        .isPTZ = true,
        .ptzAddress = "127.0.0.1",
        .ptzPort = head.udpPort()}));
    auto enabling = switcher.setAIEngineerEnabled(true);
    ASSERT_TRUE(test::spinUntil([&] { return enabling.isReady(); }));
    ASSERT_TRUE(engine->state.isEnabled.get());

    int cycles = 0;
    // One frame of each camera per decision cycle; the clock moves on once both are analysed.
    const auto runCycle = [&] {
        ++cycles;
        wide->handleSample({wall, platform::MediaTime::zero(), 0, std::uint64_t(cycles)});
        stage->handleSample({people, platform::MediaTime::zero(), 0, std::uint64_t(cycles)});
        ASSERT_TRUE(test::spinUntil(
            [&] {
                return QCoro::waitFor(engine->trackerMetrics()).totalFramesProcessed
                    >= std::uint64_t(2 * cycles);
            },
            std::chrono::seconds(30)));
        detections.awaitDetection();
        rig.clock.advance(director::Director::cycleInterval);
        test::spinUntil([&] { return switcher.programSource.get() == ContentSource::camera(stage); },
            std::chrono::milliseconds(100));
    };
    while (cycles < 20 && switcher.programSource.get() != ContentSource::camera(stage))
        runCycle();
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(stage)) << "after " << cycles << " cycles";
    EXPECT_EQ(rig.production.programSwitches, std::vector<std::string> {"device-Stage"});
    EXPECT_EQ(engine->state.currentProgramSource.get(), std::optional<QString>(stageID));

    // Within the minimum switch interval the program holds, and the head turns meanwhile.
    for (int held = 0; held < 10; ++held)
        runCycle();
    EXPECT_EQ(rig.production.programSwitches.size(), 1u);
    EXPECT_FALSE(engine->state.ptzFollowing->isEmpty());
    ASSERT_TRUE(test::spinUntil([&] {
        rig.clock.advance(std::chrono::milliseconds(100));
        return head.position().pan < 0;
    })) << "the men stand left of the middle";

    auto disabling = switcher.setAIEngineerEnabled(false);
    ASSERT_TRUE(test::spinUntil([&] { return disabling.isReady(); }));
    switcher.aiEngineer = nullptr;
}

TEST_F(SwitcherDirectorEndToEndTest, AClipOfPeopleIsNoCandidateAndTheDirectorStillCutsBetweenCameras)
{
    switcher.aiEngineer = engine;
    const auto wide = rig.addCamera("Wide");
    const auto stage = rig.addCamera("Stage");
    auto enabling = switcher.setAIEngineerEnabled(true);
    ASSERT_TRUE(test::spinUntil([&] { return enabling.isReady(); }));
    switcher.loadToProgram(ContentSource::camera(wide));
    // The clip on preview hands its pictures to the director as a playing bus does.
    const QString clip = QStringLiteral("media-clip");

    int cycles = 0;
    std::uint64_t analysed = 0;
    // Each picture is analysed before the next is handed in.
    const auto analyse = [&](const std::function<void()>& handIn) {
        handIn();
        ++analysed;
        const bool done = test::spinUntil(
            [&] { return QCoro::waitFor(engine->trackerMetrics()).totalFramesProcessed >= analysed; },
            std::chrono::seconds(30));
        detections.awaitDetection();
        return done;
    };
    const auto runCycle = [&](const platform::SharedPixelBuffer& onStage) {
        ++cycles;
        const auto time = std::uint64_t(cycles);
        ASSERT_TRUE(analyse([&] { wide->handleSample({wall, platform::MediaTime::zero(), 0, time}); }));
        ASSERT_TRUE(analyse([&] { stage->handleSample({onStage, platform::MediaTime::zero(), 0, time}); }));
        ASSERT_TRUE(analyse(
            [&] { QCoro::waitFor(engine->publishFrame(clip, people, platform::MediaTime::zero(), time)); }));
        rig.clock.advance(director::Director::cycleInterval);
        test::spinFor(std::chrono::milliseconds(20));
    };
    // Only the clip shows people: nothing to cut to.
    for (int cycle = 0; cycle < 20; ++cycle)
        runCycle(wall);
    EXPECT_FALSE(engine->subjects(clip).isEmpty()) << "the clip's people are seen";
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(wide));
    EXPECT_TRUE(engine->state.recentDecisions->isEmpty());
    EXPECT_EQ(engine->state.totalDecisions.get(), 0);
    for (const director::ShotScore& score : engine->state.shotScores.get())
        EXPECT_NE(score.sourceID, clip);

    // People on the stage camera: the director cuts to it and records that cut alone.
    while (cycles < 60 && switcher.programSource.get() != ContentSource::camera(stage))
        runCycle(people);
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(stage)) << "after " << cycles << " cycles";
    runCycle(people);
    ASSERT_EQ(engine->state.recentDecisions->size(), 1);
    EXPECT_EQ(engine->state.recentDecisions->front().toSourceID, ContentSource::camera(stage).id());

    auto disabling = switcher.setAIEngineerEnabled(false);
    ASSERT_TRUE(test::spinUntil([&] { return disabling.isReady(); }));
    switcher.aiEngineer = nullptr;
}

} // namespace
