// The director hears the production's microphone, as one more consumer of the audio engine's.
#include "Audio/AudioTestSignals.h"
#include "FakeAIEngineer.h"
#include "ProductionTestRig.h"

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

// Builds a whole production manager around a fake director, turns the director's switching on, and
// delivers microphone blocks by hand until one reaches the director, then checks which source that
// block names and how many samples it holds.
TEST(SwitcherDirectorMicrophone, TheDirectorHearsTheMicrophoneWhileItsSwitchingIsOn)
{
    test::ProductionTestRig rig;
    production::ProductionDependencies made = rig.dependencies();
    const auto director = std::make_shared<test::FakeAIEngineer>();
    // Set before create(), which receives these dependencies and builds the switcher with them.
    made.switcher.aiEngineer = director;
    auto built = QCoro::waitFor(production::UnifiedProductionManager::create(made));
    ASSERT_TRUE(built);
    production::UnifiedProductionManager& manager = *built->manager;
    QCoro::waitFor(manager.previewProgramManager().setAIEngineerEnabled(true));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    // Blocks go on until the director's consumer has joined the microphone.
    ASSERT_TRUE(test::spinUntil([&] {
        // Goes in as 1024 frames of two channels, 2048 values. The check below wants 1024, so the
        // director gets one channel's worth.
        rig.microphone.deliver(audio::test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.5f; }));
        test::spinFor(std::chrono::milliseconds(2));
        return !director->audioBlocks.empty();
    }));
    EXPECT_EQ(director->audioBlocks.front(), std::make_pair(QStringLiteral("microphone"), std::size_t(1024)))
        << "one mono sample per frame";
    QCoro::waitFor(manager.previewProgramManager().setAIEngineerEnabled(false));
    QCoro::waitFor(manager.cleanup());
}

} // namespace
