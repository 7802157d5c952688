/*
 * Pins the state the director starts from and how its fields announce writes. A
 * default-constructed AIEngineerState must hold no source, decision or message, with empty
 * collections and zero counters. Listeners on the whole object and on one field then count what
 * two assignments send out.
 */
#include "Director/AIEngineerState.h"

#include <gtest/gtest.h>

namespace tessaroy::director {
namespace {

TEST(AIEngineerStateTest, StartsEmptyAndAnnouncesEveryAssignmentEvenOfAnEqualValue)
{
    AIEngineerState state;
    EXPECT_FALSE(state.isEnabled.get());
    EXPECT_FALSE(state.isProcessing.get());
    EXPECT_FALSE(state.currentProgramSource.get());
    EXPECT_FALSE(state.lastDecision.get());
    EXPECT_TRUE(state.subjects->isEmpty());
    EXPECT_FALSE(state.primarySubjectID.get());
    EXPECT_TRUE(state.shotScores->isEmpty());
    EXPECT_TRUE(state.audioStates->isEmpty());
    EXPECT_TRUE(state.cameraConfigs->isEmpty());
    EXPECT_EQ(state.settings.get(), AIEngineerSettings {});
    EXPECT_TRUE(state.recentDecisions->isEmpty());
    EXPECT_FALSE(state.errorMessage.get());
    EXPECT_EQ(state.fps.get(), 0);
    EXPECT_EQ(state.totalDecisions.get(), 0);
    EXPECT_EQ(state.autoSwitchCount.get(), 0);
    EXPECT_TRUE(state.ptzConnected->isEmpty());
    EXPECT_TRUE(state.ptzPositions->isEmpty());
    EXPECT_TRUE(state.ptzFollowing->isEmpty());

    int signals = 0;
    std::vector<AIEngineerSettings> delivered;
    const auto change = state.objectWillChange.connect([&] { ++signals; });
    const auto settings
        = state.settings.didChange.connect([&](const auto& value) { delivered.push_back(value); });
    // Both assignments store the value already there, and each must still raise objectWillChange,
    // which brings signals to 2. Only settings has a didChange listener here, so delivered gets
    // one entry.
    state.settings = state.settings.get();
    state.isEnabled = false;
    EXPECT_EQ(signals, 2);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], AIEngineerSettings {});
}

} // namespace
} // namespace tessaroy::director
