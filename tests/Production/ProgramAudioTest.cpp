#include "Audio/AudioTestSignals.h"
#include "Audio/StreamWaiting.h"
#include "ProductionTestRig.h"

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

class ProgramAudioTest : public test::TwoCameraProductionTest {
protected:
    // A reader of "program" beside the program audio, as the streamer would be.
    audio::AudioEngine::ResultStream joinProgram()
    {
        return QCoro::waitFor(
            manager->audioEngine()->joinAudioStream(production::UnifiedProductionManager::programStreamKey));
    }
    bool deliverBlock(float level)
    {
        return rig.microphone.deliver(
            audio::test::floatBuffer(1024, 2, 48000.0, [level](int, int) { return level; }));
    }
};

TEST_F(ProgramAudioTest, MicrophoneBlocksReachProgramWhileASecondConsumerStartsAndStops)
{
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto program = joinProgram();
    ASSERT_TRUE(deliverBlock(0.5f));
    EXPECT_TRUE(audio::test::nextValue(program));

    auto recorder = QCoro::waitFor(manager->audioEngine()->startMicrophoneCapture());
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(deliverBlock(0.25f));
    const auto whileBoth = audio::test::nextValue(program);
    ASSERT_TRUE(whileBoth && whileBoth->outputBuffer);
    EXPECT_TRUE(audio::test::nextValue(recorder->results));

    QCoro::waitFor(manager->audioEngine()->stopMicrophoneCapture(recorder->results));
    ASSERT_TRUE(deliverBlock(0.125f));
    const auto afterStop = audio::test::nextValue(program);
    ASSERT_TRUE(afterStop && afterStop->outputBuffer);
    EXPECT_GT(afterStop->peakLevel, 0.0f);
    EXPECT_EQ(rig.microphoneOpenings, 1);
}

TEST_F(ProgramAudioTest, SwitchingTwiceLeavesOneProgramAudioFeedAndKeepsProgramReaders)
{
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto program = joinProgram();
    QCoro::waitFor(manager->switchProgram("B"));
    QCoro::waitFor(manager->switchProgram("A"));
    test::spinFor(std::chrono::milliseconds(50));
    ASSERT_TRUE(rig.microphone.isRunning());
    ASSERT_TRUE(deliverBlock(0.5f));
    // One block in, one block out: a second feed would have submitted it twice.
    EXPECT_TRUE(audio::test::nextValue(program));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(program->tryReceive());
    EXPECT_FALSE(program->isFinished());
}

TEST_F(ProgramAudioTest, WithoutAMicrophoneTheProgramCameraStillRuns)
{
    rig.microphone.failNextStart(audio::AudioProcessingError(
        audio::AudioProcessingError::Code::deviceUnavailable, "No input device."));
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(test::spinUntil([&] {
        rig.devices.cameras.deliverFrames("A");
        return bool(manager->programCurrentTexture.get());
    }));
    EXPECT_TRUE(manager->isProgramActive.get());
    EXPECT_FALSE(rig.microphone.isRunning());
}

} // namespace
