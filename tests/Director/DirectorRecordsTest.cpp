#include "Director/Model/PTZPosition.h"
#include "Director/Model/Subject.h"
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
    EXPECT_FLOAT_EQ(a.distance(b), 0.5f);
    EXPECT_EQ(a.distance(b), b.distance(a));
    EXPECT_EQ(a.lerp(b, 0.5f), (PTZPosition {0.15f, 0.2f, 0}));
    EXPECT_EQ(a.lerp(b, 2), (PTZPosition {0.6f, 0.8f, 0}));
}

TEST(PTZPositionTest, JsonFormNeedsAllThreeNumbers)
{
    const auto decoded = platform::decodeFromJson<PTZPosition>(R"({"zoom": 1, "pan": 0.5, "tilt": -0.25})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (PTZPosition {0.5f, -0.25f, 1}));
    EXPECT_EQ(platform::encodeAsJson(PTZPosition {0.5f, -0.25f, 1}).value(),
        R"({"pan":0.5,"tilt":-0.25,"zoom":1.0})");

    EXPECT_EQ(platform::decodeFromJson<PTZPosition>(R"({"pan": 0.5, "tilt": -0.25})").error().kind,
        platform::JsonDecodeError::Kind::missingKey);
    EXPECT_EQ(platform::decodeFromJson<PTZPosition>(R"({"pan": "left", "tilt": 0, "zoom": 0})").error().kind,
        platform::JsonDecodeError::Kind::wrongType);
    EXPECT_EQ(platform::decodeFromJson<PTZPosition>(R"({"pan": 1e300, "tilt": 0, "zoom": 0})").error().kind,
        platform::JsonDecodeError::Kind::corruptData);
}

TEST(SubjectTest, GeometryIdentityAndAge)
{
    Subject subject;
    subject.label = "Person";
    subject.boundingBox = QRectF(0.5, 0.5, -0.2, 0.3);
    EXPECT_NEAR(subject.area(), 0.06, 1e-12);
    EXPECT_NEAR(subject.center().x(), 0.4, 1e-12);
    EXPECT_NEAR(subject.center().y(), 0.65, 1e-12);

    Subject moved = subject;
    moved.boundingBox = QRectF(0, 0, 1, 1);
    moved.sourceID = "other";
    EXPECT_EQ(moved, subject);
    EXPECT_EQ(QSet<Subject>({subject, moved}).size(), 1);
    EXPECT_FALSE(Subject {} == subject);

    platform::ManualClock clock;
    subject.lastSeen = clock.now();
    clock.advance(std::chrono::milliseconds(1900));
    EXPECT_TRUE(subject.isValid(2.0, clock));
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(subject.isValid(2.0, clock));
}

} // namespace
} // namespace tessaroy::director
