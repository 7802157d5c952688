/*
 * Checks how a registry of detected subjects joins new detections to the ones it holds, lets them
 * lapse and picks a primary one. The tests register subjects singly or in batches, move a manual
 * clock, and read the outcome through snapshots, active subjects, counts and metrics. The clock
 * that stamps a detection is also the one the registry reads, so a subject ages here when a test
 * advances it.
 */
#include "Director/SubjectRegistry.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessaroy::director {
namespace {

class SubjectRegistryTest : public ::testing::Test {
protected:
    // Every call draws a new tracking ID, so two detections from here can be joined by position
    // and size but not by ID, unless a test copies the ID over.
    Subject detection(QRectF box, const QString& sourceID = "a", float confidence = 0.9f)
    {
        Subject subject;
        subject.label = "Person";
        subject.boundingBox = box;
        subject.confidence = confidence;
        subject.lastSeen = clock.now();
        subject.sourceID = sourceID;
        subject.trackingID = QUuid::createUuid();
        return subject;
    }

    // Declared before the registry, which is built from it and has to be destroyed first.
    platform::ManualClock clock;
    SubjectRegistry registry {clock};
};

TEST_F(SubjectRegistryTest, ADetectionContinuesAHeldSubjectWhenCloseAndOfSimilarSize)
{
    // The held box is centred on (0.2, 0.2) with an area of 0.04. The distance limit is exclusive:
    // x = 0.39 puts the centre at 0.49, 0.29 away, and continues; x = 0.4 gives 0.3 and starts a
    // new subject. An area of 0.05 still counts as similar, while 0.02 and 0.08 do not.
    const struct {
        const char* name;
        QRectF box;
        const char* sourceID;
        bool continues;
        const char* label = "Person";
    } cases[] = {
        {"centre 0.29 away", {0.39, 0.1, 0.2, 0.2}, "a", true},
        {"centre exactly 0.3 away", {0.4, 0.1, 0.2, 0.2}, "a", false},
        {"another source", {0.1, 0.1, 0.2, 0.2}, "b", false},
        {"half the area", {0.1, 0.1, 0.1, 0.2}, "a", false},
        {"twice the area", {0.1, 0.1, 0.4, 0.2}, "a", false},
        {"a little larger", {0.1, 0.1, 0.25, 0.2}, "a", true},
        {"a face where a person was", {0.1, 0.1, 0.2, 0.2}, "a", false, "Face"},
    };
    for (const auto& entry : cases) {
        registry.clearAll();
        const Subject held = detection({0.1, 0.1, 0.2, 0.2});
        registry.registerSubject(held);
        Subject next = detection(entry.box, entry.sourceID, 0.5f);
        next.label = entry.label;
        registry.registerSubject(next);
        const auto subjects = registry.activeSubjects();
        EXPECT_EQ(subjects.size(), entry.continues ? 1 : 2) << entry.name;
        if (entry.continues) {
            // A continued subject takes the new box but keeps the identity of the first detection,
            // both its id and its tracking ID.
            EXPECT_EQ(subjects[0].id, held.id) << entry.name;
            EXPECT_EQ(subjects[0].boundingBox, entry.box) << entry.name;
            EXPECT_EQ(subjects[0].trackingID, held.trackingID) << entry.name;
        }
    }
}

TEST_F(SubjectRegistryTest, MatchesByTrackingIdFirstAndCountsEveryAttempt)
{
    Subject first = detection({0.1, 0.1, 0.01, 0.01});
    registry.registerSubject(first);
    // Far from the first box and 900 times its area, so nothing but the shared tracking ID can
    // join the two.
    Subject again = detection({0.8, 0.8, 0.3, 0.3});
    again.trackingID = first.trackingID;
    Subject later = detection({0.81, 0.81, 0.3, 0.3});
    later.trackingID = first.trackingID;
    // Both entries of one batch may go to the same subject when they carry its tracking ID; they
    // apply in order, so the last box stays.
    registry.registerBatch({again, later});
    ASSERT_EQ(registry.count(), 1);
    EXPECT_EQ(registry.activeSubjects()[0].boundingBox, later.boundingBox);
    const auto metrics = registry.metrics();
    EXPECT_EQ(metrics.total, 1);
    EXPECT_EQ(metrics.correlations, 2);
    // The first registration found nothing to match but is an attempt too: 1 + 2 = 3, of which 2
    // correlated.
    EXPECT_EQ(metrics.attempts, 3);
}

TEST_F(SubjectRegistryTest, SubjectsLapseAfterTheirTimeoutAndThePrimaryWithThem)
{
    const Subject person = detection({0.3, 0.3, 0.4, 0.4});
    registry.registerSubject(person);
    registry.setPrimarySubject(person.id);
    EXPECT_TRUE(registry.snapshot().primarySubject()->isPrimary);
    clock.advance(std::chrono::milliseconds(1900));
    EXPECT_EQ(registry.snapshot().subjects.size(), 1);
    // Now 2500 ms after the detection, past the hold that 1900 ms was still within.
    clock.advance(std::chrono::milliseconds(600));
    const auto snapshot = registry.snapshot();
    EXPECT_EQ(snapshot.subjects.size(), 0);
    EXPECT_TRUE(snapshot.subjectsBySource.isEmpty());
    // The primary's ID must go together with its subject, or a snapshot would name one that is not
    // in its list.
    EXPECT_FALSE(snapshot.primarySubjectID);
    EXPECT_EQ(registry.count(), 0);
}

TEST_F(SubjectRegistryTest, PrimaryChoiceFavoursLargeCentredConfidentSubjects)
{
    // With nothing registered there is no choice to make, and the result is empty.
    EXPECT_FALSE(registry.autoSelectPrimary());
    const Subject corner = detection({0.0, 0.0, 0.05, 0.05}, "a", 0.9f);
    // Area 0.12 close to the middle against 0.0025 in the corner: size and place outweigh the
    // corner's higher confidence of 0.9 to 0.7.
    const Subject centred = detection({0.35, 0.35, 0.3, 0.4}, "b", 0.7f);
    registry.registerBatch({corner, centred});
    EXPECT_EQ(registry.autoSelectPrimary()->id, centred.id);
    EXPECT_EQ(registry.snapshot().subjectsFor("b")[0].isPrimary, true);
    // An ID the registry does not hold leaves no primary at all, and the flag on the former one is
    // cleared as well.
    registry.setPrimarySubject(QUuid::createUuid());
    EXPECT_FALSE(registry.primarySubject());
    EXPECT_FALSE(registry.subjectsFor("b")[0].isPrimary);
    registry.clearSource("b");
    EXPECT_TRUE(registry.subjectsFor("b").isEmpty());
    EXPECT_EQ(registry.count(), 1);
}

TEST_F(SubjectRegistryTest, PeopleSideBySideInOneFrameStayApartEachGoingOnWithTheNearest)
{
    const Subject left = detection({0.1, 0.2, 0.1, 0.3});
    const Subject right = detection({0.25, 0.2, 0.1, 0.3});
    // The centres are 0.15 apart and the sizes equal, so by position alone the second would
    // continue the first; detections of one batch must not do that to each other.
    registry.registerBatch({left, right});
    ASSERT_EQ(registry.count(), 2) << "two people found at once are two subjects";
    // Both moved a little to the right; the right one is listed first, and the left one's old
    // place lies within reach of both.
    registry.registerBatch({detection({0.28, 0.2, 0.1, 0.3}), detection({0.13, 0.2, 0.1, 0.3})});
    // New centres at x = 0.33 and 0.18 meet old ones at 0.15 and 0.30. The first listed is 0.18
    // from the left person but 0.03 from the right one, so taking any subject within reach instead
    // of the nearest would swap the two.
    const auto subjects = registry.activeSubjects();
    ASSERT_EQ(subjects.size(), 2);
    const auto byID = [&](const QUuid& id) { return *std::ranges::find(subjects, id, &Subject::id); };
    EXPECT_DOUBLE_EQ(byID(left.id).boundingBox.x(), 0.13);
    EXPECT_DOUBLE_EQ(byID(right.id).boundingBox.x(), 0.28);
}

TEST_F(SubjectRegistryTest, ASubjectIsActiveWhileConfirmedWithinTheHoldWhateverItsConfidence)
{
    using std::chrono::milliseconds;
    const struct {
        const char* name;
        float confidence;
        milliseconds sinceConfirmed;
        bool active;
    } cases[] = {
        {"just found", 0.9f, milliseconds(0), true},
        {"found unsurely", 0.3f, milliseconds(0), true},
        {"a short miss", 0.9f, milliseconds(1900), true},
        {"not confirmed within the hold", 0.9f, milliseconds(2000), false},
    };
    for (const auto& entry : cases) {
        // The clock runs on from case to case, so just the time since this registration matters.
        registry.clearAll();
        const Subject person = detection({0.3, 0.2, 0.2, 0.5}, "a", entry.confidence);
        registry.registerSubject(person);
        clock.advance(entry.sinceConfirmed);
        // The hold ends at exactly 2000 ms: 1900 is active, 2000 no longer is.
        EXPECT_EQ(
            std::ranges::count(registry.activeSubjects(), person.id, &Subject::id), entry.active ? 1 : 0)
            << entry.name;
    }
    // Found again: the box is where, and from the frame, the detector last saw the person.
    registry.clearAll();
    Subject first = detection({0.3, 0.2, 0.2, 0.5});
    first.frameNumber = 4;
    registry.registerSubject(first);
    // Moved by 0.02 under a new tracking ID, so it is joined by position.
    Subject again = detection({0.32, 0.2, 0.2, 0.5});
    again.frameNumber = 5;
    registry.registerSubject(again);
    const auto active = registry.activeSubjects();
    ASSERT_EQ(active.size(), 1);
    EXPECT_EQ(active[0].frameNumber, 5u);
    EXPECT_DOUBLE_EQ(active[0].boundingBox.x(), 0.32);
}

} // namespace
} // namespace tessaroy::director
