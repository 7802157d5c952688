// TAKE, AUTO and the director hookup, on a manual clock.
#include "SwitcherRig.h"

#include "Platform/Log/LogCapture.h"
#include "Platform/Observe/NotificationNames.h"

using namespace tessaroy;
using production::ContentSource;

namespace {

// Checks the ways a shot gets from preview or from the director to program: a take at once, a
// timed transition that ends in a take, and a decision posted as a notification. Transitions
// advance only when the test steps the manual clock, 60 ticks to a second, so the state just
// before and at the end can be checked exactly. Decisions and enabling the director need a turn of
// the main loop before their effect is visible. A take or a director's cut during a transition
// must end it, or its timer would later put another shot on program.
struct SwitcherTakeTest : ::testing::Test {
    test::SwitcherRig rig;
    production::PreviewProgramManager& switcher = *rig.switcher;

    // With studio mode off, loadToPreview() goes straight to program and a take would have nothing
    // to move.
    void SetUp() override { switcher.setStudioModeEnabled(true); }

    // Posts to the notification centre the rig gave the switcher, with the decision in the user
    // info. The caller must run a turn before looking for the result.
    void postDecision(const QString& sourceID)
    {
        director::DirectorDecision decision {sourceID, director::DirectorDecision::Reason::motionSwitch};
        rig.notifications.post(platform::NotificationNames::aiEngineerSwitchRequest, nullptr,
            {{director::DirectorDecision::userInfoKey, QVariant::fromValue(decision)}});
    }
};

TEST_F(SwitcherTakeTest, TakeMovesThePreviewBusToProgram)
{
    const auto desk = rig.addCamera("Desk");
    const auto wide = rig.addCamera("Wide");
    switcher.loadToProgram(ContentSource::camera(wide));
    switcher.loadToPreview(ContentSource::camera(desk));
    switcher.previewLoopEnabled = true;
    switcher.previewMuted = true;
    switcher.previewRate = 2.0f;
    switcher.previewVolume = 0.5f;
    switcher.previewAspect = 4.0 / 3.0;
    switcher.crossfaderValue = 0.4;
    rig.turn();
    // The loads above have reported their own events; clearing them leaves those of the take
    // alone.
    rig.telemetry.events.clear();

    platform::LogCapture log;
    // Wide reached program by a plain load, which does not touch the production's camera loop, so
    // the single programSwitches entry expected below comes from this take.
    switcher.take();
    rig.turn();

    // A named condition. The conditions run in the loop after the table, and each failure is
    // reported by name without hiding the rest.
    struct Field {
        const char* name;
        std::function<bool()> holds;
    };
    const Field after[] = {
        {"program source", [&] { return switcher.programSource.get() == ContentSource::camera(desk); }},
        {"preview source", [&] { return switcher.previewSource->isNone(); }},
        {"program loop", [&] { return switcher.programLoopEnabled.get(); }},
        {"program mute", [&] { return switcher.programMuted.get(); }},
        {"program rate", [&] { return switcher.programRate.get() == 2.0f; }},
        {"program volume", [&] { return switcher.programVolume.get() == 0.5f; }},
        {"program aspect", [&] { return switcher.programAspect.get() == 4.0 / 3.0; }},
        {"preview keeps its loop, mute, rate, volume and aspect",
            [&] {
                return switcher.previewLoopEnabled.get() && switcher.previewMuted.get()
                    && switcher.previewRate.get() == 2.0f && switcher.previewVolume.get() == 0.5f
                    && switcher.previewAspect.get() == 4.0 / 3.0;
            }},
        {"preview emptied",
            [&] {
                return !switcher.previewPlayer.get() && switcher.previewImage->isNull()
                    && !switcher.isPreviewPlaying.get() && switcher.previewCurrentTime.get() == 0
                    && switcher.previewDuration.get() == 0;
            }},
        {"crossfader home", [&] { return switcher.crossfaderValue.get() == 0.0; }},
        {"program camera loop switched",
            [&] { return rig.production.programSwitches == std::vector<std::string> {"device-Desk"}; }},
        {"preview camera loop released",
            [&] {
                // The last request must be nullopt, as preview no longer shows a camera. The check
                // for an empty list comes first because back() on one is undefined.
                return !rig.production.previewCameraIDs.empty() && !rig.production.previewCameraIDs.back();
            }},
        {"a switch reported",
            [&] {
                return rig.telemetry.names() == QStringList {"first_switch_completed"}
                && rig.telemetry.events[0].second.value("source_type") == "camera";
            }},
        {"program chain copied from preview",
            [&] { return rig.effects->selectedChain.get() == rig.effects->getProgramEffectChain(); }},
        {"log",
            [&] {
                // No camera frame has been delivered in this test, so the take completes without a
                // program texture.
                return log.contains(u"✂️ TAKE: Moving preview to program")
                    && log.contains(u"✅ TAKE completed - programTexture available: false");
            }},
    };
    for (const auto& field : after)
        EXPECT_TRUE(field.holds()) << field.name;

    // An empty preview takes nothing.
    switcher.crossfaderValue = 0.7;
    // The first take emptied preview. The crossfader staying at 0.7 shows that this one stops
    // before its reset to 0.
    switcher.take();
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk));
    EXPECT_EQ(switcher.crossfaderValue.get(), 0.7);
}

TEST_F(SwitcherTakeTest, TransitionTicksThenTakes)
{
    const auto desk = rig.addCamera("Desk");
    switcher.loadToPreview(ContentSource::camera(desk));
    std::vector<double> published;
    auto watching
        = switcher.crossfaderValue.didChange.connect([&](double value) { published.push_back(value); });

    switcher.transition(1.0);
    EXPECT_TRUE(switcher.isTransitioning.get());
    // 59 ticks of 16,666,667 ns make about 0.983 s, one tick short of the end.
    rig.advanceTicks(59);
    EXPECT_TRUE(switcher.isTransitioning.get());
    EXPECT_NEAR(switcher.transitionProgress.get(), 59.0 / 60.0, 1e-6);
    EXPECT_EQ(switcher.transitionProgress.get(), switcher.crossfaderValue.get());
    EXPECT_TRUE(switcher.programSource->isNone()) << "program changes only at the take";
    // The sixtieth tick brings the clock to 1.00000002 s, just past the duration, and the take
    // happens on it.
    rig.advanceTicks(1);
    EXPECT_FALSE(switcher.isTransitioning.get());
    EXPECT_EQ(switcher.transitionProgress.get(), 0.0);
    EXPECT_EQ(switcher.crossfaderValue.get(), 0.0);
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk));
    // 60 rising values, one for each tick, and then the take's return to 0, which is why there may
    // be more than 60 and only the first 60 are sorted.
    ASSERT_GE(published.size(), 60u);
    EXPECT_TRUE(std::is_sorted(published.begin(), published.begin() + 60));
    // Exactly 1.0, although the clock stands 20 ns past the duration: progress does not run over.
    EXPECT_EQ(published[59], 1.0);
    EXPECT_EQ(rig.clock.pendingTimerCount(), 0u);
}

TEST_F(SwitcherTakeTest, TransitionDurationsAreClampedAndRestart)
{
    const auto desk = rig.addCamera("Desk");
    for (double duration : {0.0, -3.0}) {
        // Loaded again for each duration, because the take that ends a transition empties preview.
        switcher.loadToPreview(ContentSource::camera(desk));
        // A duration of zero or less must neither divide by zero nor run for ever; it ends, with
        // its take, on the first tick.
        switcher.transition(duration);
        rig.advanceTicks(1);
        EXPECT_FALSE(switcher.isTransitioning.get()) << duration;
        EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk)) << duration;
    }

    // A second transition restarts the clock; one timer only.
    switcher.loadToPreview(ContentSource::camera(desk));
    switcher.transition(1.0);
    rig.advanceTicks(30);
    switcher.transition(1.0);
    EXPECT_EQ(rig.clock.pendingTimerCount(), 1u);
    // 75 ticks after the first start, which would have ended at 60, but only 45 after the second,
    // so the transition must still be running.
    rig.advanceTicks(45);
    EXPECT_TRUE(switcher.isTransitioning.get());

    // Preview emptied meanwhile: no take, and the crossfader goes home.
    switcher.loadToPreview(ContentSource::none());
    // 65 ticks after the restart, past its end at 60.
    rig.advanceTicks(20);
    EXPECT_FALSE(switcher.isTransitioning.get());
    EXPECT_EQ(switcher.crossfaderValue.get(), 0.0);
}

TEST_F(SwitcherTakeTest, AutoRunsItsDurationAndATakeMeanwhileCutsAtOnce)
{
    const auto desk = rig.addCamera("Desk");
    const auto wide = rig.addCamera("Wide");
    switcher.autoTransitionDurationSeconds = 0.5;
    switcher.loadToPreview(ContentSource::camera(desk));
    switcher.autoTransition();
    // Half a second is 30 ticks, so 29 leave the transition running and one more ends it.
    rig.advanceTicks(29);
    EXPECT_TRUE(switcher.isTransitioning.get());
    rig.advanceTicks(1);
    EXPECT_FALSE(switcher.isTransitioning.get());
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk));

    switcher.autoTransitionDurationSeconds = 1.0;
    switcher.loadToPreview(ContentSource::camera(wide));
    switcher.autoTransition();
    rig.advanceTicks(30);
    EXPECT_NEAR(switcher.crossfaderValue.get(), 0.5, 1e-6);
    // Taken halfway, at 30 of 60 ticks: the take must also stop the timer and bring progress and
    // crossfader back to 0.
    switcher.take();
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(wide));
    EXPECT_FALSE(switcher.isTransitioning.get());
    EXPECT_EQ(switcher.transitionProgress.get(), 0.0);
    EXPECT_EQ(switcher.crossfaderValue.get(), 0.0);
    EXPECT_EQ(rig.clock.pendingTimerCount(), 0u);

    // What is loaded next waits on preview: the ended AUTO takes nothing when it would have ended.
    switcher.loadToPreview(ContentSource::camera(desk));
    // The ended AUTO had 30 ticks left, so 60 go well past the moment when its own take would have
    // come.
    rig.advanceTicks(60);
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(wide));
    EXPECT_EQ(switcher.previewSource.get(), ContentSource::camera(desk));
}

TEST_F(SwitcherTakeTest, DirectorSwitchesOnlyWhileOnAndRegistersCamerasOnce)
{
    const auto desk = rig.addCamera("Desk");
    const auto wide = rig.addCamera("Wide");
    const QString deskID = ContentSource::camera(desk).id();

    // Posted before the director is enabled: the request must be dropped, not kept for later.
    postDecision(deskID);
    rig.turn();
    EXPECT_TRUE(switcher.programSource->isNone()) << "switching is off";

    auto enabling = switcher.setAIEngineerEnabled(true);
    rig.turn();
    ASSERT_TRUE(enabling.isReady());
    EXPECT_EQ(rig.director->starts, 1);
    ASSERT_EQ(rig.director->cameras.size(), 2u);
    EXPECT_EQ(rig.director->cameras[0].sourceID, deskID);
    EXPECT_EQ(rig.director->cameras[0].name, "Desk");
    EXPECT_EQ(rig.director->cameras[0].priority, 1);
    EXPECT_FALSE(rig.director->cameras[0].isPTZ);
    // On enabling, the director is told what is on program, here nothing.
    EXPECT_EQ(rig.director->programs, std::vector<std::optional<QString>> {std::nullopt});

    platform::LogCapture log;
    postDecision(deskID);
    rig.turn();
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk));
    // Unlike a plain load to program, a director's cut also switches the production's camera loop.
    EXPECT_EQ(rig.production.programSwitches, std::vector<std::string> {"device-Desk"});
    EXPECT_EQ(rig.director->programs.back(), std::optional<QString>(deskID)) << "the director hears the switch";
    EXPECT_TRUE(log.contains(
        QStringLiteral("AI Engineer switching to: ") + deskID + QStringLiteral(" (reason: motionSwitch)")));

    // This ID belongs to no camera feed, so the request is logged and program stays on Desk.
    postDecision(QStringLiteral("preview_media"));
    rig.turn();
    EXPECT_TRUE(log.contains(u"AI Engineer: Source preview_media not found in camera feeds"));
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk));

    auto disabling = switcher.setAIEngineerEnabled(false);
    rig.turn();
    // The director is off, so the frame must not reach it; the check follows a turn, which would
    // have let a queued frame through.
    auto feeding = switcher.feedFrameToAIEngineer(deskID, nullptr, platform::MediaTime::zero(), 0);
    rig.turn();
    EXPECT_TRUE(rig.director->frames.empty());
    auto again = switcher.setAIEngineerEnabled(true);
    rig.turn();
    EXPECT_EQ(rig.director->cameras.size(), 2u) << "each camera is registered once";
    EXPECT_EQ(rig.director->state.currentProgramSource.get(), std::optional<QString>(deskID));
    (void)wide;
}

TEST_F(SwitcherTakeTest, ADirectorCutDuringAutoEndsTheTransitionAndStaysOnProgram)
{
    const auto desk = rig.addCamera("Desk");
    const auto wide = rig.addCamera("Wide");
    const auto stage = rig.addCamera("Stage");
    auto enabling = switcher.setAIEngineerEnabled(true);
    rig.turn();
    ASSERT_TRUE(enabling.isReady());
    switcher.loadToProgram(ContentSource::camera(desk));
    switcher.loadToPreview(ContentSource::camera(wide));
    // Uses the switcher's own default duration, which must be longer than the 30 ticks, half a
    // second, stepped next.
    switcher.autoTransition();
    rig.advanceTicks(30);
    ASSERT_TRUE(switcher.isTransitioning.get());

    postDecision(ContentSource::camera(stage).id());
    rig.turn();
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(stage));
    // Ending the transition is what protects the cut: a timer still running would take Wide to
    // program at its end.
    EXPECT_FALSE(switcher.isTransitioning.get());
    EXPECT_EQ(switcher.crossfaderValue.get(), 0.0);
    // Past the AUTO's end: the director's cut is still on air, and the operator's shot still waits.
    rig.advanceTicks(60);
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(stage));
    // A director's cut goes directly to program and, unlike a take, does not empty preview.
    EXPECT_EQ(switcher.previewSource.get(), ContentSource::camera(wide));
    EXPECT_EQ(rig.production.programSwitches.back(), "device-Stage");
}

} // namespace
