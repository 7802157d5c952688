/*
 * Drives a Director through its decision cycles on a manual clock and records what it asks of its
 * delegate. Subject registry, audio analyzer and director share that clock, so sightings, speech
 * and switch intervals age together. Tests put people or sound into the first two, start the
 * director, and step time one cycle at a time. Each step waits until the director sleeps on its
 * timer and then until the cycle has reported its scores. The number of pending timers therefore
 * also shows whether a director is still running.
 */
#include "Director/Director.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tessaroy::director {
namespace {

using Reason = DirectorDecision::Reason;

class RecordingDelegate : public DirectorDelegate {
public:
    QCoro::Task<bool> didDecideSwitch(DirectorDecision decision) override
    {
        // The request is listed before the answer is given, so refused switches appear here too.
        // The returned value tells the director whether the source went on program.
        decisions.append(decision);
        co_return switcherTakes;
    }
    QCoro::Task<> didUpdateScores(QList<ShotScore> scores, ShotWeights) override
    {
        lastScores = scores;
        // runFor() waits on this count, so it rises only after the scores are stored.
        ++cycles;
        co_return;
    }

    QList<DirectorDecision> decisions;
    bool switcherTakes = true;
    QList<ShotScore> lastScores;
    int cycles = 0;
};

// A loud 3 kHz tone at 48 kHz: its crossing rate lies in the voice band.
std::vector<float> voiceLikeBlock()
{
    std::vector<float> samples(1024);
    for (std::size_t index = 0; index < samples.size(); ++index)
        samples[index] = 0.5f * float(std::sin(2 * std::numbers::pi * 3000 * double(index) / 48000));
    return samples;
}

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest()
    {
        director.setDelegate(delegate);
        // Equal priorities keep the two cameras level, so that people, sound and time on program
        // decide.
        for (const char* sourceID : {"a", "b"})
            director.registerCamera({.name = sourceID, .sourceID = sourceID, .priority = 10});
    }

    // One person on the left third, seen now.
    void showPerson(const QString& sourceID)
    {
        Subject person;
        person.label = "Person";
        // The centre lies at x = 0.233 + 0.1 = 0.333 and y = 0.5.
        person.boundingBox = QRectF(0.233, 0.3, 0.2, 0.4);
        person.confidence = 0.9f;
        // The sighting ages as the clock moves; a test that needs the person later has to call
        // this again.
        person.lastSeen = clock.now();
        person.sourceID = sourceID;
        registry.registerSubject(person);
    }

    // Moves the clock by `duration` in cycle steps, waiting for each cycle the director runs.
    void runFor(std::chrono::milliseconds duration)
    {
        // A duration that is no multiple of the cycle is rounded up to whole cycles. A failed
        // assertion in here leaves only this helper, and the calling test goes on.
        for (auto passed = std::chrono::milliseconds(0); passed < duration; passed += Director::cycleInterval) {
            const int before = delegate->cycles;
            // Advancing before the director has set its timer would move time past it, and the
            // cycle would not run. Exactly one timer is expected, so no second director may be
            // running on this clock.
            ASSERT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 1; }));
            clock.advance(Director::cycleInterval);
            ASSERT_TRUE(test::spinUntil([&] { return delegate->cycles == before + 1; }));
        }
    }

    platform::ManualClock clock;
    SubjectRegistry registry {clock};
    AudioAnalyzer audio {clock};
    // Declared after the clock, registry and analyzer it is built from. The delegate comes later
    // still, but the constructor body runs once all members exist.
    Director director {registry, audio, AIEngineerSettings {}, clock, clock};
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(DirectorTest, CutsToTheSourceShowingAPersonAndHoldsItForTheMinimumInterval)
{
    showPerson("b");
    director.start();
    // A second start must not add a second loop; runFor() would then find two timers and fail.
    director.start();
    runFor(std::chrono::milliseconds(200));
    ASSERT_EQ(delegate->decisions.size(), 1);
    const DirectorDecision first = delegate->decisions[0];
    EXPECT_EQ(first.toSourceID, "b");
    EXPECT_FALSE(first.fromSourceID);
    // Never switched before: the maximum interval counts as exceeded.
    EXPECT_EQ(first.reason, Reason::varietySwitch);
    EXPECT_EQ(first.scores.size(), 2);
    // A decision's confidence is the chosen source's total score under the weights in use.
    EXPECT_FLOAT_EQ(first.confidence, first.scores["b"].totalScore(director.scorer().weights()));
    EXPECT_EQ(director.currentState().currentProgram, "b");
    EXPECT_EQ(director.currentState().trackStates["b"].mode, TrackState::Mode::tracking);

    // The person moves to "a"; "b" keeps its state until its subject lapses, then looks again.
    showPerson("a");
    // These 2.4 s are long enough for the person on "b" to lapse, yet still within the default
    // minimum interval, so "a" cannot take over.
    runFor(std::chrono::milliseconds(2400));
    EXPECT_EQ(delegate->decisions.size(), 1) << "switched within the minimum interval";
    const TrackState lapsed = director.currentState().trackStates["b"];
    EXPECT_EQ(lapsed.mode, TrackState::Mode::detecting);
    EXPECT_TRUE(lapsed.allSubjects.isEmpty());
    EXPECT_FALSE(lapsed.primarySubject);

    const auto metrics = director.metrics();
    EXPECT_EQ(metrics.totalDecisions, 1);
    EXPECT_EQ(metrics.autoSwitchCount, 1);
    EXPECT_EQ(metrics.cameraCount, 2);
    // The cut fell in the single cycle before the second run, so the whole 2.4 s have passed
    // since.
    EXPECT_NEAR(*metrics.timeSinceLastSwitch, 2.4, 1e-9);

    director.stop();
    EXPECT_FALSE(director.currentState().isEnabled);
    // The sleeping loop needs turns of the event loop to end, hence a wait and not a direct check.
    EXPECT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 0; }));
}

TEST_F(DirectorTest, AnAudioSwitchWaitsForItsDelayAfterTheLastSwitch)
{
    AIEngineerSettings settings;
    // With no minimum interval, only the audio delay can hold the switch back.
    settings.minSwitchInterval = 0;
    ASSERT_TRUE(director.configure(settings));
    audio.startAnalyzing("b");
    const auto block = voiceLikeBlock();
    audio.processSamples("b", block);
    // One block is enough: its confidence of 0.6 is above the 0.5 that active audio has to exceed.
    ASSERT_TRUE(audio.state("b")->isAudioActive());
    showPerson("b");
    // Announcing "a" counts as a switch, and the audio delay runs from this moment.
    director.setCurrentProgram("a");
    director.start();
    runFor(std::chrono::milliseconds(400));
    EXPECT_TRUE(delegate->decisions.isEmpty()) << "0.4 s after the switch";
    runFor(std::chrono::milliseconds(200));
    ASSERT_EQ(delegate->decisions.size(), 1);
    EXPECT_EQ(delegate->decisions[0].reason, Reason::audioSwitch);
    EXPECT_EQ(delegate->decisions[0].fromSourceID, "a");
}

TEST_F(DirectorTest, FeaturesSwitchedOffPlayNoPart)
{
    audio.startAnalyzing("b");
    const auto block = voiceLikeBlock();
    audio.processSamples("b", block);
    // Person and sound are set up once for all the cases. Each case moves the clock by a single
    // cycle, so the sighting is still fresh in the last.
    showPerson("b");
    const struct {
        const char* name;
        bool subjects;
        bool sound;
        std::optional<Reason> reason;
    } cases[] = {
        {"both", true, true, Reason::audioSwitch},
        {"subjects only", true, false, Reason::varietySwitch},
        // Sound alone does not lift "b" over the threshold.
        {"neither", false, false, std::nullopt},
    };
    for (const auto& entry : cases) {
        // Each case needs its own director: after a cut, the minimum interval would hold back the
        // next case.
        Director fresh {registry, audio, AIEngineerSettings {}, clock, clock};
        auto recorder = std::make_shared<RecordingDelegate>();
        fresh.setDelegate(recorder);
        for (const char* sourceID : {"a", "b"})
            fresh.registerCamera({.name = sourceID, .sourceID = sourceID, .priority = 10});
        AIEngineerSettings settings;
        settings.subjectTrackingEnabled = entry.subjects;
        settings.audioAnalysisEnabled = entry.sound;
        ASSERT_TRUE(fresh.configure(settings));
        fresh.start();
        ASSERT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() >= 1; }));
        clock.advance(Director::cycleInterval);
        ASSERT_TRUE(test::spinUntil([&] { return recorder->cycles == 1; })) << entry.name;
        fresh.stop();
        ASSERT_EQ(recorder->decisions.size(), entry.reason ? 1 : 0) << entry.name;
        if (entry.reason) {
            EXPECT_EQ(recorder->decisions[0].reason, *entry.reason) << entry.name;
        }
        // The old timer must be gone before the next case. Otherwise its wait for a timer could be
        // met by this one, and the clock would move before the new director sleeps.
        EXPECT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 0; }));
    }
}

TEST_F(DirectorTest, OnlyRegisteredCamerasAreCandidatesAndARefusedCutIsNotRecorded)
{
    // People on a clip the switcher shows are seen by the tracker, but it is no camera.
    showPerson("media-clip");
    director.setCurrentProgram("a");
    director.start();
    runFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(delegate->decisions.isEmpty());
    EXPECT_FALSE(director.currentState().trackStates.contains("media-clip"));
    for (const ShotScore& score : delegate->lastScores)
        EXPECT_NE(score.sourceID, "media-clip");

    // A camera the switcher will not take: the program stays and nothing is counted or listed.
    delegate->switcherTakes = false;
    // Past the minimum interval since "a" went on program.
    runFor(std::chrono::milliseconds(2600));
    showPerson("b");
    runFor(std::chrono::milliseconds(200));
    // The director did ask for the cut, so the unchanged program below is due to the refusal.
    ASSERT_FALSE(delegate->decisions.isEmpty());
    EXPECT_EQ(director.currentState().currentProgram, "a");
    EXPECT_TRUE(director.recentDecisions().isEmpty());
    EXPECT_EQ(director.metrics().totalDecisions, 0);
    EXPECT_EQ(director.metrics().autoSwitchCount, 0);

    // Once taken, the same cut is recorded.
    delegate->switcherTakes = true;
    showPerson("b");
    // One cycle suffices, since the refused cut did not start a new minimum interval.
    runFor(std::chrono::milliseconds(200));
    EXPECT_EQ(director.currentState().currentProgram, "b");
    ASSERT_EQ(director.recentDecisions().size(), 1);
    EXPECT_EQ(director.metrics().autoSwitchCount, 1);
    director.stop();
}

TEST_F(DirectorTest, AShotHeldPastTheMaximumIntervalGivesWayToTheBestOtherCamera)
{
    AIEngineerSettings settings;
    settings.maxSwitchInterval = 10;
    ASSERT_TRUE(director.configure(settings));
    // Nobody in view: no camera passes the threshold, and the program stays best.
    director.setCurrentProgram("a");
    director.start();
    // Fifty cycles of 200 ms bring the shot to exactly 10 s, which does not yet exceed the
    // maximum. The next cycle, at 10.2 s, cuts.
    runFor(std::chrono::milliseconds(10000));
    EXPECT_TRUE(delegate->decisions.isEmpty()) << "within the maximum interval";
    runFor(std::chrono::milliseconds(200));
    ASSERT_EQ(delegate->decisions.size(), 1);
    EXPECT_EQ(delegate->decisions[0].toSourceID, "b");
    EXPECT_EQ(delegate->decisions[0].fromSourceID, "a");
    EXPECT_EQ(delegate->decisions[0].reason, Reason::varietySwitch);

    // With nothing announced on program, the interval runs from the start.
    Director fresh {registry, audio, settings, clock, clock};
    auto recorder = std::make_shared<RecordingDelegate>();
    fresh.setDelegate(recorder);
    fresh.registerCamera({.name = "a", .sourceID = "a"});
    fresh.registerCamera({.name = "b", .sourceID = "b"});
    // Both directors would sleep on the same clock, and the loop below expects a single timer.
    director.stop();
    ASSERT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 0; }));
    fresh.start();
    for (int cycle = 0; cycle < 52 && recorder->decisions.isEmpty(); ++cycle) {
        ASSERT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 1; }));
        clock.advance(Director::cycleInterval);
        ASSERT_TRUE(test::spinUntil([&] { return recorder->cycles == cycle + 1; }));
        // Index 50 is the 51st cycle, the first one past 10 s; a cut at any earlier index fails
        // here.
        EXPECT_TRUE(cycle >= 50 || recorder->decisions.isEmpty()) << "cut after " << cycle + 1 << " cycles";
    }
    EXPECT_EQ(recorder->decisions.size(), 1);
    fresh.stop();
}

TEST_F(DirectorTest, ManualSwitchesAreRecordedButNotCountedAsAutomatic)
{
    // One switch more than the history holds: the list is trimmed to 50 while the total goes on to
    // 51. The alternation makes each call change the source.
    for (int index = 0; index < 51; ++index)
        QCoro::waitFor(director.forceSwitch(index % 2 ? "a" : "b"));
    const auto history = director.recentDecisions();
    ASSERT_EQ(history.size(), 50);
    EXPECT_EQ(history.last().reason, Reason::manualOverride);
    EXPECT_EQ(history.last().confidence, 1);
    EXPECT_TRUE(history.last().scores.isEmpty());
    EXPECT_EQ(director.metrics().totalDecisions, 51);
    EXPECT_EQ(director.metrics().autoSwitchCount, 0);
    EXPECT_FALSE(director.currentState().isEnabled);
    EXPECT_EQ(delegate->decisions.size(), 51);
    // Forced switches work without start() and leave no cycle timer behind.
    EXPECT_EQ(clock.pendingTimerCount(), 0u);
}

TEST_F(DirectorTest, RefusesAMaximumIntervalNotAboveTheMinimum)
{
    AIEngineerSettings settings;
    settings.maxSwitchInterval = settings.minSwitchInterval;
    EXPECT_FALSE(director.configure(settings));
    // The refused settings must leave no trace: the scorer keeps the maximum of 30 s it was built
    // with.
    EXPECT_EQ(director.scorer().settings().maxSwitchInterval, 30.0);
}

} // namespace
} // namespace tessaroy::director
