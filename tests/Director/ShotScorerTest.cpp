/*
 * Pins down how a camera source is scored and when the program should switch to another. Tracking,
 * sound, pacing and camera settings each feed their own component of a score; weights combine the
 * components into a total, by which sources are ranked and the switch rule decides. The first
 * tests check components through a fixture that always scores source "a", and the later ones check
 * the ranking and the rule. Tables place their rows on or next to the limits, so moving a limit or
 * changing a strict comparison shows up here.
 */
#include "Director/ShotScorer.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaroy::director {
namespace {

// Stands for no switch so far: an infinite time exceeds every finite limit.
constexpr double never = std::numeric_limits<double>::infinity();

// Takes the centre of a square box, while QRectF wants its top left corner, hence the half size
// taken off.
Subject subjectAt(double x, double y, double size, float confidence = 1)
{
    Subject subject;
    subject.boundingBox = QRectF(x - size / 2, y - size / 2, size, size);
    subject.confidence = confidence;
    return subject;
}

// Without a primary the subjects are still listed, which lets a test tell a group with nobody
// picked out from an empty picture.
TrackState trackOf(QList<Subject> subjects, bool withPrimary = true)
{
    TrackState state;
    state.allSubjects = subjects;
    if (withPrimary && !subjects.isEmpty())
        state.primarySubject = subjects.first();
    return state;
}

class ShotScorerTest : public ::testing::Test {
protected:
    // The source scored is always "a", so passing "a" as the program means that it is on air
    // itself, and any other name that it is not.
    ShotScore scoreOf(const TrackState& track, const AudioState* audio = nullptr, const CameraConfig* config = nullptr,
        std::optional<QString> program = std::nullopt, double sinceSwitch = never) const
    {
        return scorer.score("a", track, audio, program, sinceSwitch, config, clock);
    }

    platform::ManualClock clock;
    ShotScorer scorer {ShotWeights {}, AIEngineerSettings {}};
};

TEST_F(ShotScorerTest, CompositionSubjectsAndMotionFollowThePrimarySubject)
{
    const auto empty = scoreOf(TrackState {});
    EXPECT_FLOAT_EQ(empty.compositionScore, 0.3f);
    EXPECT_EQ(empty.subjectScore, 0);
    EXPECT_FLOAT_EQ(empty.motionScore, 0.5f);

    // The terms are a base of 0.5, up to 0.3 for being near a vertical third line and up to 0.2
    // for height. In the centre, 0.167 from the line, the second is (1 - 0.501) * 0.3, or about
    // 0.15, for a total near 0.85. Heights 0.2 and 0.7 score alike, as do 0.1 and 0.8, so the best
    // height lies midway, at 0.45.
    const struct {
        double x, y;
        float composition;
    } placements[] = {
        {0.333, 0.5, 1.0f},
        {0.5, 0.5, 0.5f + (1 - 0.167f * 3) * 0.3f + 0.2f},
        {0.333, 0.2, 0.5f + 0.3f + 0.14f},
        {0.333, 0.7, 0.5f + 0.3f + 0.14f},
        {0.333, 0.1, 0.5f + 0.3f + 0.06f},
        {0.333, 0.8, 0.5f + 0.3f + 0.06f},
    };
    for (const auto& entry : placements)
        EXPECT_NEAR(scoreOf(trackOf({subjectAt(entry.x, entry.y, 0.3)})).compositionScore, entry.composition, 1e-4)
            << entry.x << "," << entry.y;

    // With no primary, two to four subjects score a little above a lone one, and a fifth brings
    // the score back down to 0.3.
    const struct {
        int count;
        bool withPrimary;
        float subjects;
    } groups[] = {{1, true, 1.0f}, {1, false, 0.3f}, {2, false, 0.4f}, {4, false, 0.4f}, {5, false, 0.3f}};
    for (const auto& entry : groups) {
        QList<Subject> subjects;
        for (int index = 0; index < entry.count; ++index)
            subjects.append(subjectAt(0.5, 0.5, 0.3));
        EXPECT_FLOAT_EQ(scoreOf(trackOf(subjects, entry.withPrimary)).subjectScore, entry.subjects) << entry.count;
    }
    // Confidence 0.5, a tiny box, no flag: 0.6 + 0.1.
    EXPECT_FLOAT_EQ(scoreOf(trackOf({subjectAt(0.5, 0.5, 0.1, 0.5f)})).subjectScore, 0.7f);

    const struct {
        double speed;
        float motion;
    } speeds[] = {{0, 1}, {0.01, 0.8f}, {0.05, 0.6f}, {0.1, 0.4f}, {0.2, 0.2f}};
    for (const auto& entry : speeds) {
        Subject moving = subjectAt(0.5, 0.5, 0.3);
        moving.velocity = {entry.speed, 0};
        EXPECT_FLOAT_EQ(scoreOf(trackOf({moving})).motionScore, entry.motion) << entry.speed;
    }
}

TEST_F(ShotScorerTest, AudioVarietyAndQuality)
{
    using Activity = AudioState::SpeechActivity;
    // Speaking gives 0.7, full confidence adds 0.3, and speech longer than 2 s adds 0.1: exactly 2
    // s stays at 0.7 while 2.5 s gives 0.8. The sum is capped, so the second row remains at 1.0
    // rather than reaching 1.1.
    const struct {
        Activity activity;
        float confidence;
        float loudness;
        double spokenFor;
        float audio;
    } sounds[] = {
        {Activity::speaking, 1, 0, 0, 1.0f},
        {Activity::speaking, 1, 0, 3, 1.0f},
        {Activity::speaking, 0, 0, 2, 0.7f},
        {Activity::speaking, 0, 0, 2.5, 0.8f},
        {Activity::paused, 1, 1, 0, 0.4f},
        {Activity::none, 0, 0.31f, 0, 0.2f},
        {Activity::ended, 0, 0.3f, 0, 0},
    };
    for (const auto& entry : sounds) {
        // The duration becomes a start time counted back from the clock, which stands still here,
        // so the scorer sees exactly the span in the row.
        AudioState audio {.sourceID = "a", .speechActivity = entry.activity, .voiceConfidence = entry.confidence,
            .loudness = entry.loudness, .speechStartTime = clock.now().addMSecs(qint64(-entry.spokenFor * 1000)),
            .hasAudio = true};
        EXPECT_EQ(scoreOf(TrackState {}, &audio).audioTerm(), std::optional(entry.audio)) << int(entry.activity);
    }
    // No state, or one no sound has reached yet: no audio, not a measured 0.
    const AudioState unheard {.sourceID = "a"};
    EXPECT_FALSE(scoreOf(TrackState {}).audioTerm());
    EXPECT_FALSE(scoreOf(TrackState {}, &unheard).audioTerm());

    // On air, the score stays at 1 up to 3 s and then falls evenly to 0 at 30 s: at 16.5 s it is
    // (30 - 16.5) / 27 = 0.5. A source off air scores 0.3 before 3 s and 0.7 from then on.
    const struct {
        std::optional<QString> program;
        double sinceSwitch;
        float variety;
    } pacing[] = {
        {std::nullopt, 1, 0.5f},
        {"a", 2.9, 1.0f},
        {"a", 3, 1.0f},
        {"a", 16.5, 0.5f},
        {"a", 30, 0},
        {"a", never, 0},
        {"b", 2.9, 0.3f},
        {"b", 3, 0.7f},
    };
    for (const auto& entry : pacing)
        EXPECT_FLOAT_EQ(scoreOf(TrackState {}, nullptr, nullptr, entry.program, entry.sinceSwitch).varietyScore,
            entry.variety)
            << entry.sinceSwitch;

    // The rows fit 0.1 + 0.08 * priority, plus 0.1 for PTZ: priority 1 gives 0.18. Priority 12
    // scores the 0.9 that 10 would give, so the scale is capped, and a disabled camera gets 0
    // whatever its priority.
    const struct {
        std::int64_t priority;
        bool isPTZ;
        bool isEnabled;
        float quality;
    } configs[] = {{10, true, true, 1.0f}, {12, false, true, 0.9f}, {1, false, true, 0.18f}, {10, true, false, 0}};
    for (const auto& entry : configs) {
        const CameraConfig config {.isPTZ = entry.isPTZ, .priority = entry.priority, .isEnabled = entry.isEnabled};
        EXPECT_FLOAT_EQ(scoreOf(TrackState {}, nullptr, &config).qualityScore, entry.quality) << entry.priority;
    }
    EXPECT_FLOAT_EQ(scoreOf(TrackState {}).qualityScore, 0.5f);
}

TEST_F(ShotScorerTest, RanksOnlyTrackedSourcesHighestFirst)
{
    EXPECT_TRUE(scorer.scoreAll({}, {}, std::nullopt, never, {}, clock).isEmpty());
    const QHash<QString, TrackState> tracks {{"empty", TrackState {}}, {"person", trackOf({subjectAt(0.333, 0.5, 0.3)})}};
    // This source has settings but no track, so it must not appear in the ranking.
    const QHash<QString, CameraConfig> configs {{"config-only", CameraConfig {}}};
    const auto ranking = scorer.scoreAll(tracks, {}, std::nullopt, never, configs, clock);
    ASSERT_EQ(ranking.size(), 2);
    EXPECT_EQ(ranking[0].sourceID, "person");
    EXPECT_EQ(ranking[1].sourceID, "empty");
}

TEST_F(ShotScorerTest, SwitchRuleBoundaries)
{
    // Composition alone counts, so a total is exactly the value given.
    AIEngineerSettings compositionOnly;
    compositionOnly.scoreWeights = {1, 0, 0, 0, 0, 0};
    const ShotScorer scorer {compositionOnly.scoreWeights, compositionOnly};
    const auto withTotal = [](const QString& sourceID, float value) {
        return ShotScore {sourceID, {}, value, 0, 0, 0, 0, 0};
    };
    // The minimum interval is inclusive, since 3 s is enough, but the threshold is strict, since
    // 0.6 is not. A program held for 30.5 s calls for a switch even when it is itself the best and
    // far below the threshold. The leads use 0.5, 0.625 and 0.75, which a float holds exactly, so
    // no rounding blurs them.
    const struct {
        const char* name;
        std::optional<ShotScore> current;
        ShotScore best;
        double sinceSwitch;
        bool switches;
    } cases[] = {
        {"before the minimum interval", std::nullopt, withTotal("b", 1), 2.9, false},
        {"at the minimum interval", std::nullopt, withTotal("b", 1), 3, true},
        {"best exactly at the threshold", std::nullopt, withTotal("b", 0.6f), 10, false},
        {"program held too long and still best", withTotal("a", 0.1f), withTotal("a", 0.1f), 30.5, true},
        {"lead of 0.25", withTotal("a", 0.5f), withTotal("b", 0.75f), 10, true},
        {"lead of 0.125", withTotal("a", 0.625f), withTotal("b", 0.75f), 10, false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(scorer.shouldSwitch(entry.current, entry.best, entry.sinceSwitch), entry.switches) << entry.name;

    AIEngineerSettings settings;
    // Weights that sum to zero are kept as given, and a best with full composition still does not
    // win a switch. The limit on holding a program does not depend on totals, so it applies all
    // the same.
    settings.scoreWeights = {0, 0, 0, 0, 0, 0};
    const ShotScorer unweighted {settings.scoreWeights, settings};
    EXPECT_EQ(unweighted.weights(), settings.scoreWeights);
    EXPECT_FALSE(unweighted.shouldSwitch(std::nullopt, withTotal("b", 1), 10));
    EXPECT_TRUE(unweighted.shouldSwitch(withTotal("b", 1), withTotal("b", 1), 31));
}

} // namespace
} // namespace tessaroy::director
