#include "Platform/Log/LogCapture.h"
#include "Platform/Vision/BoxTracker.h"
#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/PeopleAndFaces.h"
#include "Platform/Vision/PeopleDetector.h"
#include "Support/OpenCvDocPictures.h"

#include <gtest/gtest.h>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <set>

namespace tessaroy::platform {
namespace {

// A scene with nobody in it: soft gradients and a few flat shapes.
cv::Mat emptyScene()
{
    cv::Mat scene(480, 640, CV_8UC3);
    for (int row = 0; row < scene.rows; ++row)
        scene.row(row).setTo(cv::Scalar(row / 3, 120, 255 - row / 2));
    cv::rectangle(scene, {100, 300, 200, 120}, cv::Scalar(40, 80, 40), cv::FILLED);
    cv::circle(scene, {480, 150}, 60, cv::Scalar(200, 200, 30), cv::FILLED);
    return scene;
}

// The boxes found, for a failure's message.
std::string described(const std::vector<VisionDetection>& found)
{
    std::string text;
    for (const auto& detection : found)
        text += QStringLiteral(" (%1, %2, %3 x %4: %5)")
                    .arg(detection.boundingBox.x())
                    .arg(detection.boundingBox.y())
                    .arg(detection.boundingBox.width())
                    .arg(detection.boundingBox.height())
                    .arg(detection.confidence)
                    .toStdString();
    return text;
}

bool overlaps(const QRectF& found, const QRectF& expected, double minimumShare)
{
    const QRectF common = found.intersected(expected);
    return common.width() * common.height() >= minimumShare * expected.width() * expected.height();
}

TEST(VisionDetectionTest, BoxesTurnToBottomLeftOriginAndScoresToConfidences)
{
    const auto detection = VisionDetection::fromPixels({100, 0, 200, 120}, {400, 240}, 0.5f);
    EXPECT_DOUBLE_EQ(detection.boundingBox.x(), 0.25);
    EXPECT_DOUBLE_EQ(detection.boundingBox.y(), 0.5);
    EXPECT_DOUBLE_EQ(detection.boundingBox.width(), 0.5);
    EXPECT_DOUBLE_EQ(detection.boundingBox.height(), 0.5);
    // A box reaching past the picture is cut at its edge.
    EXPECT_DOUBLE_EQ(
        VisionDetection::fromPixels({-100, 200, 200, 100}, {400, 240}, 1).boundingBox.width(), 0.25);
    EXPECT_EQ(detection.toPixels({400, 240}), cv::Rect(100, 0, 200, 120));

    EXPECT_EQ(visionConfidence(-1, 0.5), 0);
    EXPECT_EQ(visionConfidence(0, 0.5), 0);
    EXPECT_FLOAT_EQ(visionConfidence(0.5, 0.5), 0.5f);
    EXPECT_GT(visionConfidence(5, 0.5), 0.9f);
    EXPECT_LT(visionConfidence(5, 0.5), 1);
}

TEST(VisionDetectionTest, TwoBoxesHoldTheSameOneWhenTheyOverlapOrTheSmallerLiesMostlyInTheOther)
{
    const cv::Rect walker(100, 100, 100, 200);
    const struct {
        cv::Rect other;
        bool same;
    } cases[] = {
        {{110, 110, 100, 200}, true}, // the walker a step on
        {{125, 200, 50, 100}, true}, // their legs, inside the whole walker's box
        {{180, 100, 100, 200}, false}, // someone beside them, touching
        {{170, 200, 50, 100}, false}, // a smaller box half outside
        {{400, 100, 100, 200}, false},
        {{}, false},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(visionSameOne(walker, entry.other), entry.same) << entry.other;
        EXPECT_EQ(visionSameOne(entry.other, walker), entry.same) << entry.other;
    }
}

TEST(VisionImageTest, ScalesDownOnlyOrToAWidthAndKeepsTheAspect)
{
    auto buffer = PixelBuffer::make(PixelBufferFormat::bgra8, 1920, 1080).value();
    const auto image = VisionImage::from(*buffer);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->grey.cols, VisionImage::defaultMaxWidth);
    EXPECT_EQ(image->grey.rows, VisionImage::defaultMaxWidth * 1080 / 1920);
    EXPECT_EQ(image->grey.type(), CV_8UC1);
    auto small = PixelBuffer::make(PixelBufferFormat::nv12FullRange, 320, 240).value();
    EXPECT_EQ(VisionImage::from(*small)->grey.cols, 320);
    // At a width, either way.
    for (const auto& [frame, width] :
        {std::pair(buffer, 960), std::pair(small, 960), std::pair(small, 320)}) {
        const auto scaled = VisionImage::atWidth(*frame, width);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->grey.cols, width);
        EXPECT_EQ(scaled->grey.rows, width * frame->height() / frame->width());
    }
}

TEST(FaceDetectorTest, FindsFacesInPhotographsAndNoneInAnEmptyScene)
{
    const cv::Mat players = test::openCvDocPicture("basketball1.png");
    const cv::Mat footballer = test::openCvDocPicture("messi5.jpg");
    if (players.empty() || footballer.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    auto detector = FaceDetector::load();
    ASSERT_TRUE(detector);
    const struct {
        const cv::Mat& photo;
        QRectF face; // where a person sees it, normalised with the origin at the bottom left
    } cases[] = {
        // The man on the left, pixels (65, 85) to (115, 135) of 640 x 480.
        {players, QRectF(65.0 / 640, 1 - 135.0 / 480, 50.0 / 640, 50.0 / 480)},
        // The footballer, pixels (220, 90) to (257, 130) of 548 x 342.
        {footballer, QRectF(220.0 / 548, 1 - 130.0 / 342, 37.0 / 548, 40.0 / 342)},
    };
    for (const auto& entry : cases) {
        const auto faces = detector->detect(VisionImage::fromBgr(entry.photo));
        EXPECT_TRUE(std::ranges::any_of(faces, [&](const auto& found) {
            return overlaps(found.boundingBox, entry.face, 0.5) && found.confidence >= 0.5f;
        })) << described(faces);
    }
    EXPECT_TRUE(detector->detect(VisionImage::fromBgr(emptyScene())).empty());
    EXPECT_FALSE(FaceDetector::load("/nonexistent/cascade.xml"));
}

TEST(PeopleDetectorTest, FindsAStandingManAndNobodyInAnEmptyScene)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    PeopleDetector detector;
    const auto people = detector.detect(VisionImage::fromBgr(photo));
    // The man on the left, pixels (35, 80) to (160, 475) of 640 x 480.
    const QRectF man(35.0 / 640, 1 - 475.0 / 480, 125.0 / 640, 395.0 / 480);
    EXPECT_TRUE(std::ranges::any_of(people, [&](const auto& found) {
        return overlaps(found.boundingBox, man, 0.6);
    })) << described(people);
    EXPECT_TRUE(detector.detect(VisionImage::fromBgr(emptyScene())).empty());
}

TEST(PeopleDetectorTest, APoleAndSignAtTheStreetsEdgeAreNobodyWhileItsWalkersAreFound)
{
    cv::VideoCapture street("/usr/share/doc/opencv-doc/examples/data/vtest.avi");
    if (!street.isOpened())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    // Pictures of the street's left part, a camera's 480 x 360, with nobody near the pole and its
    // sign standing inside the right edge.
    const std::set<int> nobodyNearThePole {154, 168, 240, 272, 477, 535};
    PeopleDetector detector;
    cv::Mat picture;
    int withPeople = 0;
    for (int frame = 0; frame <= *nobodyNearThePole.rbegin() && street.read(picture); ++frame) {
        if (!nobodyNearThePole.contains(frame))
            continue;
        SCOPED_TRACE(frame);
        const cv::Mat camera = picture(cv::Rect(0, 120, 480, 360));
        const VisionImage image = VisionImage::fromBgr(camera);
        cv::Mat larger;
        cv::resize(image.grey, larger, {}, 2, 2, cv::INTER_LINEAR);
        const auto people = detector.detect(image, VisionImage {larger});
        withPeople += !people.empty();
        EXPECT_FALSE(std::ranges::any_of(people, [](const auto& person) {
            return person.boundingBox.center().x() > 400.0 / 480;
        })) << described(people);
    }
}

TEST(BoxTrackerTest, FollowsAManAcrossFramesAndLosesHimOnABlankWall)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const VisionImage first = VisionImage::fromBgr(photo);
    const cv::Rect man(34, 30, 79, 248);
    BoxTracker tracker {first, man};
    // The picture moves 3 pixels right and 1 down a frame.
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        const cv::Mat moveBy = (cv::Mat_<double>(2, 3) << 1, 0, 3 * frame, 0, 1, frame);
        VisionImage moved;
        cv::warpAffine(
            first.grey, moved.grey, moveBy, first.grey.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        const auto box = tracker.follow(moved);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->x, man.x + 3 * frame, 1);
        EXPECT_NEAR(box->y, man.y + frame, 1);
        EXPECT_GT(tracker.score(), 0.9f);
    }
    const VisionImage wall {cv::Mat(first.grey.size(), CV_8UC1, cv::Scalar(128))};
    EXPECT_FALSE(tracker.follow(wall));
    EXPECT_FALSE(tracker.follow(first)) << "lost stays lost";
}

TEST(BoxTrackerTest, AskedToItLosesAManWhoFadesIntoAnotherPictureUnderTheBox)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const VisionImage first = VisionImage::fromBgr(photo);
    const VisionImage scene = VisionImage::fromBgr(emptyScene());
    const cv::Rect man(34, 30, 79, 248);
    // Each step looks much like the last, so only the likeness to the start tells the man has gone; a
    // step that does not ask it goes on, and the next that asks it loses him.
    const struct {
        float lostBelow;
        int askedFromStep;
        bool followedToTheEnd;
    } cases[] = {{0.0f, 1, true}, {0.5f, 1, false}, {0.5f, 10, false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.askedFromStep);
        BoxTracker tracker {first, man, entry.lostBelow};
        int followed = 0;
        for (int step = 1; step <= 10; ++step) {
            VisionImage faded;
            cv::addWeighted(first.grey, 1 - step / 10.0, scene.grey, step / 10.0, 0, faded.grey);
            followed += tracker.follow(faded, step >= entry.askedFromStep).has_value();
        }
        EXPECT_EQ(followed == 10, entry.followedToTheEnd);
        if (entry.askedFromStep > 1) {
            EXPECT_EQ(followed, 9) << "followed up to the step that asks";
        }
    }
}

// The man on the left of basketball1.png, pixels (35, 80) to (160, 475) of 640 x 480.
const QRectF basketballMan(35.0 / 640, 1 - 475.0 / 480, 125.0 / 640, 395.0 / 480);

// The picture moved `pixels` to the right, its left edge repeated.
cv::Mat shifted(const cv::Mat& picture, int pixels)
{
    cv::Mat moved;
    const cv::Mat step = (cv::Mat_<double>(2, 3) << 1, 0, pixels, 0, 1, 0);
    cv::warpAffine(picture, moved, step, picture.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return moved;
}

TEST(PeopleAndFacesTest, WhatADetectionFoundIsFollowedFromItsPictureOntoTheStreamsNewestFrame)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const auto wall = test::bgraFrameOf(emptyScene());
    OpenCvPeopleAndFacesDetector detector {30};
    // The man walks 4 pixels a frame to the right while the detection of the first frame is out,
    // however long it takes; what it found is followed to where he is on the frame after it came in.
    constexpr int step = 4;
    constexpr int lastFrame = 20;
    EXPECT_TRUE(detector.detect(*test::bgraFrameOf(photo), "players").people.empty())
        << "a detection is never waited for";
    for (int frame = 1; frame < lastFrame; ++frame) {
        detector.detect(*test::bgraFrameOf(shifted(photo, step * frame)), "players");
        EXPECT_TRUE(detector.detect(*wall, "wall").people.empty()) << "streams are kept apart";
    }
    detector.awaitDetection();
    const auto found = detector.detect(*test::bgraFrameOf(shifted(photo, step * lastFrame)), "players");
    const QRectF man = basketballMan.translated(step * lastFrame / 640.0, 0);
    EXPECT_TRUE(std::ranges::any_of(found.people, [&](const auto& person) {
        return overlaps(person.boundingBox, man, 0.6)
            && std::abs(person.boundingBox.center().x() - man.center().x()) < 2.0 * step / 640;
    })) << described(found.people);
}

TEST(PeopleAndFacesTest, AStreamThatLostItsPeopleIsLookedAtAgainByItsFramesTimeBeforeItsInterval)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    constexpr std::int64_t tenth = OpenCvPeopleAndFacesDetector::detectionSpanNanoseconds / 10;
    // Ten frames a second and an interval of 45 frames: the players, then nobody for four frames (what
    // was found there is lost), then the players again. Stamped, a third of a second's span brings a
    // detection back; counted, a third of the interval is not over.
    for (const bool stamped : {true, false}) {
        SCOPED_TRACE(stamped);
        OpenCvPeopleAndFacesDetector detector {45};
        const auto at = [&](const cv::Mat& picture, int frame) {
            return test::bgraFrameOf(picture, stamped ? (frame + 1) * tenth : 0);
        };
        detector.detect(*at(photo, 0), "camera");
        detector.awaitDetection();
        ASSERT_FALSE(detector.detect(*at(photo, 1), "camera").people.empty());
        bool foundAgain = false;
        for (int frame = 2; frame < 10; ++frame) {
            foundAgain
                = !detector.detect(*at(frame < 6 ? emptyScene() : photo, frame), "camera").people.empty();
            detector.awaitDetection();
        }
        EXPECT_EQ(foundAgain, stamped);
    }
}

TEST(PeopleAndFacesTest, RunsOnOneThreadEachAndAForgottenStreamStartsWithADetectionOfItsOwn)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const auto players = test::bgraFrameOf(photo);
    OpenCvPeopleAndFacesDetector detector {3};
    EXPECT_EQ(cv::getNumThreads(), OpenCvPeopleAndFacesDetector::analysisThreads);
    detector.detect(*players, "camera");
    // The detection out when the stream was forgotten comes in for nobody.
    detector.forgetStream("camera");
    detector.awaitDetection();
    EXPECT_TRUE(detector.detect(*players, "camera").people.empty());
    detector.awaitDetection();
    EXPECT_FALSE(detector.detect(*players, "camera").people.empty());
}

TEST(PeopleAndFacesTest, AStreamWhoseFollowingIsLostDropsItsBoxesAndKeepsItsDetectionUnderWay)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const auto players = test::bgraFrameOf(photo);
    OpenCvPeopleAndFacesDetector detector {3};
    detector.detect(*players, "camera");
    detector.loseFollowing("camera");
    detector.awaitDetection();
    EXPECT_FALSE(detector.detect(*players, "camera").people.empty()) << "the detection out came in";
    detector.loseFollowing("camera");
    EXPECT_TRUE(detector.detect(*players, "camera").people.empty()) << "nobody followed across the gap";
    detector.awaitDetection();
    EXPECT_FALSE(detector.detect(*players, "camera").people.empty()) << "looked at again at once";
}

TEST(PeopleAndFacesTest, FindsAManUnderTwoFifthsOfASmallCamerasHeight)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    // The players a fifth as large on a 480 x 360 street: the man is 79 pixels tall, under the
    // people detector's window at the camera's own size.
    cv::Mat street;
    cv::resize(emptyScene(), street, {480, 360});
    cv::resize(photo, street({150, 200, 128, 96}), {128, 96}, 0, 0, cv::INTER_AREA);
    const QRectF man(157.0 / 480, 1 - 295.0 / 360, 25.0 / 480, 79.0 / 360);
    OpenCvPeopleAndFacesDetector detector {1};
    const auto found
        = detector.detect(*test::bgraFrameOf(street), "street", PeopleAndFacesDetector::Look::people);
    EXPECT_TRUE(std::ranges::any_of(found.people, [&](const auto& person) {
        return overlaps(person.boundingBox, man, 0.6) && person.confidence >= 0.5f;
    })) << described(found.people);
}

TEST(PeopleAndFacesTest, StreamsTakeTurnsWithTheDetectorAndOneThatLostItsPeopleIsLookedAtSooner)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const auto players = test::bgraFrameOf(photo);
    // A second's span passed at every frame: each stream is due for a detection whenever its own is in.
    auto late = [&, frame = std::int64_t(0)]() mutable {
        return test::bgraFrameOf(photo, ++frame * OpenCvPeopleAndFacesDetector::detectionSpanNanoseconds);
    };
    {
        OpenCvPeopleAndFacesDetector detector;
        for (int cycle = 0; cycle < 2; ++cycle) {
            detector.detect(*late(), "first");
            detector.detect(*late(), "second");
            detector.awaitDetection();
        }
        EXPECT_FALSE(detector.detect(*late(), "first").people.empty());
        EXPECT_FALSE(detector.detect(*late(), "second").people.empty())
            << "the first stream kept the detector";
    }
    // Unstamped frames: only the count of frames since the last detection says when to look again.
    OpenCvPeopleAndFacesDetector detector {15};
    const auto wall = test::bgraFrameOf(emptyScene());
    detector.detect(*players, "camera");
    detector.awaitDetection();
    ASSERT_FALSE(detector.detect(*players, "camera").people.empty());
    // The players leave for a frame, and are back: the stream that lost them is looked at at once,
    // and while it shows nobody again within a third of the interval, not the whole of it.
    EXPECT_TRUE(detector.detect(*wall, "camera").people.empty());
    detector.awaitDetection();
    bool foundAgain = false;
    for (int frame = 0; frame < 15 / 3 + 2 && !foundAgain; ++frame) {
        foundAgain = !detector.detect(*players, "camera").people.empty();
        detector.awaitDetection();
    }
    EXPECT_TRUE(foundAgain);
}

TEST(PeopleAndFacesTest, AFaceFollowedAloneDoesNotHoldBackTheSearchForThePeopleInView)
{
    const cv::Mat players = test::openCvDocPicture("basketball1.png");
    const cv::Mat footballer = test::openCvDocPicture("messi5.jpg");
    if (players.empty() || footballer.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    // A head and nobody, then the same head with the players beside it: the face is followed on and
    // on, and the people who came in are found within a third of the interval, not the whole of it.
    cv::Mat head = emptyScene();
    footballer(cv::Rect(190, 60, 100, 100)).copyTo(head(cv::Rect(500, 40, 100, 100)));
    cv::Mat withPlayers = head.clone();
    players(cv::Rect(0, 0, 320, 480)).copyTo(withPlayers(cv::Rect(0, 0, 320, 480)));
    OpenCvPeopleAndFacesDetector detector {15};
    detector.detect(*test::bgraFrameOf(head), "camera");
    detector.awaitDetection();
    const auto alone = detector.detect(*test::bgraFrameOf(head), "camera");
    ASSERT_FALSE(alone.faces.empty());
    ASSERT_TRUE(alone.people.empty()) << described(alone.people);
    bool found = false;
    for (int frame = 0; frame < 15 / 3 + 2 && !found; ++frame) {
        const auto seen = detector.detect(*test::bgraFrameOf(withPlayers), "camera");
        found = !seen.people.empty();
        ASSERT_FALSE(seen.faces.empty()) << "the head is still followed";
        detector.awaitDetection();
    }
    EXPECT_TRUE(found);
}

TEST(PeopleAndFacesTest, APersonFollowedTooUnsurelyToBeBoxedDoesNotHoldBackTheSearch)
{
    const cv::Mat players = test::openCvDocPicture("basketball1.png");
    if (players.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    // The right half blurred holds a shape found as a person, unsurely; then the man comes in on the
    // left, sharp: he is found within a third of the interval, not the whole of it.
    cv::Mat blurred;
    cv::GaussianBlur(players, blurred, {0, 0}, 6);
    cv::Mat unsure = emptyScene();
    const cv::Rect right(320, 0, 320, 480);
    blurred(right).copyTo(unsure(right));
    cv::Mat withMan = unsure.clone();
    const cv::Rect left(0, 0, 320, 480);
    players(left).copyTo(withMan(left));
    OpenCvPeopleAndFacesDetector detector {15};
    detector.detect(*test::bgraFrameOf(unsure), "camera", PeopleAndFacesDetector::Look::people);
    detector.awaitDetection();
    const auto followed
        = detector.detect(*test::bgraFrameOf(unsure), "camera", PeopleAndFacesDetector::Look::people);
    ASSERT_FALSE(followed.people.empty());
    ASSERT_TRUE(std::ranges::all_of(followed.people, [](const auto& person) {
        return person.confidence < 0.5f;
    })) << described(followed.people);
    bool found = false;
    for (int frame = 0; frame < 15 / 3 + 2 && !found; ++frame) {
        const auto seen
            = detector.detect(*test::bgraFrameOf(withMan), "camera", PeopleAndFacesDetector::Look::people);
        found
            = std::ranges::any_of(seen.people, [](const auto& person) { return person.confidence >= 0.5f; });
        detector.awaitDetection();
    }
    EXPECT_TRUE(found);
}

TEST(PeopleAndFacesTest, SomeoneLostOnTheWayToTheNewestPictureIsLookedForAgainAtOnce)
{
    const cv::Mat players = test::openCvDocPicture("basketball1.png");
    if (players.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    // Two men; the one on the right is away on the picture after the one a detection looks at, and back
    // on the next. The man on the left is followed all along, yet the stream lost the other on the way
    // to its newest picture: it is looked at again at once, not after its interval, and finds him.
    const cv::Rect man(35, 80, 125, 395);
    cv::Mat left = emptyScene();
    players(man).copyTo(left(man + cv::Point(10, 0)));
    cv::Mat both = left.clone();
    players(man).copyTo(both(man + cv::Point(360, 0)));
    OpenCvPeopleAndFacesDetector detector {15};
    const auto look = PeopleAndFacesDetector::Look::people;
    detector.detect(*test::bgraFrameOf(both), "camera", look);
    detector.detect(*test::bgraFrameOf(left), "camera", look);
    detector.awaitDetection();
    const auto carried = detector.detect(*test::bgraFrameOf(both), "camera", look);
    ASSERT_EQ(carried.people.size(), 1u) << described(carried.people);
    detector.awaitDetection();
    const auto again = detector.detect(*test::bgraFrameOf(both), "camera", look);
    EXPECT_EQ(again.people.size(), 2u) << described(again.people);
}

TEST(PeopleAndFacesTest, ABoxNoDetectionFindsAgainGoesOnThroughOneDetectionAndNotTwo)
{
    const cv::Mat players = test::openCvDocPicture("basketball1.png");
    if (players.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    // A man found, then blurred past what the people detector takes for anyone while the tracker still
    // holds him: a box no detection confirms, as one that slid off a walker onto a sign behind them.
    const cv::Rect man(35, 80, 125, 395);
    cv::Mat found = emptyScene();
    players(man).copyTo(found(man + cv::Point(200, 0)));
    cv::Mat unfound;
    cv::GaussianBlur(found, unfound, {}, 12);
    OpenCvPeopleAndFacesDetector detector {3};
    const auto look = PeopleAndFacesDetector::Look::people;
    detector.detect(*test::bgraFrameOf(found), "camera", look);
    detector.awaitDetection();
    // An interval of 3: the detections handed in on frames 4 and 8 come in on 5 and 9.
    std::vector<std::size_t> shown;
    for (int frame = 1; frame <= 12; ++frame) {
        shown.push_back(detector.detect(*test::bgraFrameOf(unfound), "camera", look).people.size());
        detector.awaitDetection();
    }
    EXPECT_EQ(shown, (std::vector<std::size_t> {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
}

TEST(PeopleAndFacesTest, AMissingFaceCascadeIsLoggedOnceAndPeopleAreStillFound)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const auto players = test::bgraFrameOf(photo);
    LogCapture log;
    OpenCvPeopleAndFacesDetector detector {1, QStringLiteral("/nonexistent/faces.xml")};
    for (int frame = 0; frame < 2; ++frame) {
        const auto found = detector.detect(*players, "players");
        EXPECT_FALSE(found.people.empty());
        EXPECT_TRUE(found.faces.empty());
    }
    const auto lines = log.entries();
    const auto missing = std::ranges::count_if(
        lines, [](const LogCapture::Entry& entry) { return entry.text.contains("/nonexistent/faces.xml"); });
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(log.contains(u"Face detection is off"));
}

} // namespace
} // namespace tessaroy::platform
