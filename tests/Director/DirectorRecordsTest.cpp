/*
 * Checks the plain records the director passes between its parts: geometry, identity, scores,
 * derived times and JSON forms. Records are built directly, with no engine running, and the
 * time-dependent ones take a clock as argument so that a manual one can age them. JSON is tested
 * both as text and as a parsed document. Most refusals are checked by error kind, so that an input
 * rejected for another reason does not pass.
 */
#include "Director/Model/AIEngineerSettings.h"
#include "Director/Model/AudioState.h"
#include "Director/Model/CameraConfig.h"
#include "Director/Model/DirectorDecision.h"
#include "Director/Model/PTZPosition.h"
#include "Director/Model/Subject.h"
#include "Director/Model/TrackState.h"
#include "Director/Model/TrackingResults.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <QSet>

namespace tessaroy::director {
namespace {

TEST(PTZPositionTest, HomeDistanceAndLerp)
{
    EXPECT_EQ(PTZPosition::home(), (PTZPosition {0, 0, 0}));
    const PTZPosition a {0, 0, 0};
    const PTZPosition b {0.3f, 0.4f, 0};
    // The offsets form a 3-4-5 triangle: the root of 0.09 + 0.16 is 0.5.
    EXPECT_FLOAT_EQ(a.distance(b), 0.5f);
    EXPECT_EQ(a.distance(b), b.distance(a));
    EXPECT_EQ(a.lerp(b, 0.5f), (PTZPosition {0.15f, 0.2f, 0}));
    // The fraction is not clamped: 2 runs past b to twice its offsets.
    EXPECT_EQ(a.lerp(b, 2), (PTZPosition {0.6f, 0.8f, 0}));
}

TEST(PTZPositionTest, JsonFormNeedsAllThreeNumbers)
{
    // The keys come in another order than the fields, so decoding has to go by name.
    const auto decoded = platform::decodeFromJson<PTZPosition>(R"({"zoom": 1, "pan": 0.5, "tilt": -0.25})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (PTZPosition {0.5f, -0.25f, 1}));
    EXPECT_EQ(platform::encodeAsJson(PTZPosition {0.5f, -0.25f, 1}).value(),
        R"({"pan":0.5,"tilt":-0.25,"zoom":1.0})");

    EXPECT_EQ(platform::decodeFromJson<PTZPosition>(R"({"pan": 0.5, "tilt": -0.25})").error().kind,
        platform::JsonDecodeError::Kind::missingKey);
    EXPECT_EQ(platform::decodeFromJson<PTZPosition>(R"({"pan": "left", "tilt": 0, "zoom": 0})").error().kind,
        platform::JsonDecodeError::Kind::wrongType);
    // 1e300 is a valid JSON number but exceeds the largest float, about 3.4e38. It therefore
    // counts as corrupt data, not as a wrong type.
    EXPECT_EQ(platform::decodeFromJson<PTZPosition>(R"({"pan": 1e300, "tilt": 0, "zoom": 0})").error().kind,
        platform::JsonDecodeError::Kind::corruptData);
}

TEST(SubjectTest, GeometryIdentityAndAge)
{
    Subject subject;
    subject.label = "Person";
    // A negative width makes the box reach left from 0.5 to 0.3. The area must still be positive,
    // 0.2 * 0.3 = 0.06, and the centre is (0.4, 0.65).
    subject.boundingBox = QRectF(0.5, 0.5, -0.2, 0.3);
    EXPECT_NEAR(subject.area(), 0.06, 1e-12);
    EXPECT_NEAR(subject.center().x(), 0.4, 1e-12);
    EXPECT_NEAR(subject.center().y(), 0.65, 1e-12);

    // Box and source play no part in equality. The hash has to agree with that, or the set below
    // would hold two entries.
    Subject moved = subject;
    moved.boundingBox = QRectF(0, 0, 1, 1);
    moved.sourceID = "other";
    EXPECT_EQ(moved, subject);
    EXPECT_EQ(QSet<Subject>({subject, moved}).size(), 1);
    EXPECT_FALSE(Subject {} == subject);

    platform::ManualClock clock;
    subject.lastSeen = clock.now();
    // The age must stay below the limit: 1.9 s is valid for a limit of 2 s, exactly 2.0 s no
    // longer is.
    clock.advance(std::chrono::milliseconds(1900));
    EXPECT_TRUE(subject.isValid(2.0, clock));
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(subject.isValid(2.0, clock));
}

TEST(ShotWeightsTest, DefaultsSumToOneAndNormalise)
{
    ShotWeights weights;
    // The comparison is exact on purpose: with a sum of precisely 1, normalising leaves each
    // default weight unchanged.
    EXPECT_EQ(weights.sum(), 1.0f);
    weights.normalize();
    EXPECT_EQ(weights, ShotWeights {});

    // A zero sum cannot be divided by; the weights have to stay zero instead of turning into NaN.
    ShotWeights zero {0, 0, 0, 0, 0, 0};
    zero.normalize();
    EXPECT_EQ(zero, (ShotWeights {0, 0, 0, 0, 0, 0}));
    ShotWeights two {1, 1, 0, 0, 0, 0};
    two.normalize();
    EXPECT_EQ(two, (ShotWeights {0.5f, 0.5f, 0, 0, 0, 0}));
}

TEST(AIEngineerSettingsTest, JsonFormNeedsEveryKey)
{
    AIEngineerSettings settings;
    // One top-level and one nested value leave their defaults, so a decoder that dropped either
    // would fail the round trip.
    settings.minSwitchInterval = 2;
    settings.scoreWeights.audio = 0.5f;
    const QByteArray text = platform::encodeAsJson(settings).value();
    EXPECT_EQ(platform::decodeFromJson<AIEngineerSettings>(text).value(), settings);

    const auto document = nlohmann::json::parse(text.toStdString());
    // Takes one key out of a fresh copy, from the inner object when nested is given, so the
    // removals do not add up.
    const auto without = [&](const char* key, const char* nested = nullptr) {
        auto copy = document;
        if (nested)
            copy[key].erase(nested);
        else
            copy.erase(key);
        return platform::fromJson<AIEngineerSettings>(copy);
    };
    EXPECT_EQ(without("audioSwitchDelay").error().kind, platform::JsonDecodeError::Kind::missingKey);
    EXPECT_EQ(without("scoreWeights", "quality").error().kind, platform::JsonDecodeError::Kind::missingKey);
    EXPECT_EQ(without("kenBurnsEnabled").error().kind, platform::JsonDecodeError::Kind::missingKey);

    // A maximum interval not above the minimum would divide the variety score by zero or less.
    auto equalIntervals = document;
    // The minimum encoded in this document is 2, so a maximum of 2.0 is the equal case, which is
    // refused too.
    equalIntervals["maxSwitchInterval"] = 2.0;
    EXPECT_EQ(platform::fromJson<AIEngineerSettings>(equalIntervals).error().kind,
        platform::JsonDecodeError::Kind::corruptData);
}

TEST(CameraConfigTest, JsonFormLeavesOutAbsentPortsAndTheHomePose)
{
    const CameraConfig plain {.name = "Camera A", .sourceID = "camera:a"};
    const auto plainJson = platform::toJson(plain);
    EXPECT_FALSE(plainJson.contains("ptzAddress"));
    EXPECT_FALSE(plainJson.contains("ptzPort"));
    EXPECT_EQ(platform::fromJson<CameraConfig>(plainJson).value(), plain);
    EXPECT_NE(CameraConfig {}.id, CameraConfig {}.id);
    EXPECT_TRUE(CameraConfig {}.isEnabled);

    CameraConfig ptz {.name = "PTZ", .sourceID = "camera:p", .isPTZ = true, .ptzAddress = "10.0.0.9",
        .ptzPort = 52381, .homePosition = PTZPosition {0.1f, 0.2f, 0.3f}, .priority = 7, .isEnabled = false};
    auto decoded = platform::fromJson<CameraConfig>(platform::toJson(ptz)).value();
    // The home pose is not written to JSON. It is cleared in the original before the comparison,
    // which then covers the remaining fields.
    EXPECT_FALSE(decoded.homePosition);
    ptz.homePosition.reset();
    EXPECT_EQ(decoded, ptz);

    auto json = platform::toJson(ptz);
    // A port has 16 bits and ends at 65535, so 70000 must be refused and not cut down to 4464.
    json["ptzPort"] = 70000;
    EXPECT_EQ(platform::fromJson<CameraConfig>(json).error().kind, platform::JsonDecodeError::Kind::corruptData);
    json.erase("priority");
    EXPECT_FALSE(platform::fromJson<CameraConfig>(json));
}

TEST(DirectorRecordsTest, StatesScoresAndDecisions)
{
    TrackState track;
    EXPECT_FALSE(track.isActive());
    EXPECT_EQ(track.subjectCount(), 0);
    // A subject lost from view leaves the track active; only the mode changed here.
    track.mode = TrackState::Mode::lost;
    EXPECT_TRUE(track.isActive());
    // The count comes from the subject list, so a primary subject on its own does not raise it.
    track.primarySubject = Subject {};
    EXPECT_EQ(track.subjectCount(), 0);

    platform::ManualClock clock;
    AudioState audio {.sourceID = "a", .lastUpdateTime = clock.now()};
    EXPECT_FALSE(audio.isAudioActive());
    EXPECT_EQ(audio.currentSpeechDuration(clock), 0);
    audio.speechActivity = AudioState::SpeechActivity::speaking;
    // Confidence has to exceed 0.5: the bound itself is not enough, 0.51 is.
    audio.voiceConfidence = 0.5f;
    EXPECT_FALSE(audio.isAudioActive());
    audio.voiceConfidence = 0.51f;
    EXPECT_TRUE(audio.isAudioActive());
    // Speaking without a start time yields a duration of 0.
    EXPECT_EQ(audio.currentSpeechDuration(clock), 0);
    audio.speechStartTime = clock.now();
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_DOUBLE_EQ(audio.currentSpeechDuration(clock), 1.5);
    audio.speechActivity = AudioState::SpeechActivity::paused;
    // The stored duration is ignored while paused; the method reports only speech that is running.
    audio.speechDuration = 3.2;
    EXPECT_EQ(audio.currentSpeechDuration(clock), 0);
    // Loudness was left at its default, which maps to the bottom of the scale, -60 dB.
    EXPECT_FLOAT_EQ(AudioAnalysisResult::from(audio).loudnessDB, -60);

    ShotScore score {.sourceID = "a"};
    EXPECT_EQ(score.totalScore(ShotWeights {}), 0);
    score = {"a", {}, 1, 1, 1, 1, 1, 1};
    // With all six parts at 1 the total equals the sum of the default weights, exactly 1.
    EXPECT_EQ(score.totalScore(ShotWeights {}), 1.0f);

    // Halves round to the even neighbour: 12.5 becomes 12 and 37.5 becomes 38. Both fractions are
    // exact in binary, so no representation error decides the result.
    const struct {
        float confidence;
        const char* text;
    } percentages[] = {{1, "100%"}, {0, "0%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.87f, "87%"}};
    for (const auto& entry : percentages) {
        const DirectorDecision decision {"cam1", DirectorDecision::Reason::audioSwitch, {}, {}, entry.confidence};
        EXPECT_EQ(decision.description(), QStringLiteral("Switch to cam1: audioSwitch (confidence: %1)").arg(entry.text));
    }

    for (const auto mode : platform::allCases<TrackState::Mode>())
        EXPECT_EQ(platform::fromRawValue<TrackState::Mode>(platform::rawValue(mode)), mode);
    // Raw values are case-sensitive: the capital A finds no match.
    EXPECT_EQ(platform::fromRawValue<DirectorDecision::Reason>("AudioSwitch"), std::nullopt);
    EXPECT_EQ(platform::fromRawValue<AudioState::SpeechActivity>("speaking"), AudioState::SpeechActivity::speaking);
    EXPECT_FALSE((TrackingResult {.error = QString()}).isSuccess());
    EXPECT_TRUE(TrackingResult {}.isSuccess());
}

} // namespace
} // namespace tessaroy::director
