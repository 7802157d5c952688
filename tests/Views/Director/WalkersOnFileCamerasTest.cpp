// The director on two file cameras that play clips of people walking (Debian's opencv-doc sample,
// re-encoded by ffmpeg), on a manual clock: it cuts between them within its maximum switch
// interval, gives the cut a reason, and the boxes it draws over the program lie on the walkers.
// Then its boxes are judged over the very pictures they are drawn over, against what the people
// detector finds on each of those pictures at its full size and at twice it.
#include "Director/DirectorViewModel.h"
#include "Director/TrackerEngine.h"
#include "Platform/Capture/CameraFrameDecoder.h"
#include "Platform/Capture/file/VideoFileCameraBackend.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Vision/PeopleAndFaces.h"
#include "Platform/Vision/PeopleDetector.h"
#include "Platform/Vision/VisionImage.h"
#include "Support/EventLoop.h"
#include "Views/Director/DecisionReasonText.h"
#include "Views/Director/Overlay/AIEngineerOverlay.h"
#include "Views/Director/Overlay/SubjectBoundingBox.h"
#include "Views/Director/OverlayCanvas.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <mutex>

using namespace tessaroy;

namespace {

const QString walkersSample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/vtest.avi");

// Six seconds of the walkers from `start`, as H.264.
QString walkersClip(const QString& name, const QString& start)
{
    return test::MediaFixture::make(name,
        QStringList {QStringLiteral("-ss"), start, QStringLiteral("-i"), walkersSample}
            + QString("-t 6 -an -c:v libx264 -preset ultrafast -pix_fmt yuv420p").split(' '));
}

// One file camera streaming into the latest BGRA picture, decoded as the capture hub does.
class PlayingFileCamera {
public:
    PlayingFileCamera(platform::CameraBackend& backend, const std::string& uniqueId)
        : stream_(std::move(backend.open(uniqueId).value()))
    {
        const auto started = stream_->start(
            [this](const platform::RawCameraFrame& frame) {
                auto buffer = platform::PixelBuffer::make(
                    platform::PixelBufferFormat::bgra8, frame.width, frame.height)
                                  .value();
                const auto plane = buffer->mutablePlane(0);
                if (!decoder_.decode(frame, plane.data, int32_t(plane.bytesPerRow)))
                    return;
                std::lock_guard lock(mutex_);
                latest_ = {std::move(buffer), std::uint64_t(frame.captureTimeNanoseconds)};
            },
            [](platform::CaptureError) {});
        EXPECT_TRUE(started);
    }
    ~PlayingFileCamera() { stream_->stop(); }

    // The picture and when it was taken, in nanoseconds.
    std::pair<platform::SharedPixelBuffer, std::uint64_t> latest()
    {
        std::lock_guard lock(mutex_);
        return latest_;
    }

private:
    std::unique_ptr<platform::CameraStream> stream_;
    platform::CameraFrameDecoder decoder_;
    std::mutex mutex_;
    std::pair<platform::SharedPixelBuffer, std::uint64_t> latest_;
};

QImage imageOf(const platform::SharedPixelBuffer& buffer)
{
    const auto plane = buffer->plane(0);
    return QImage(plane.data, plane.width, plane.height, int(plane.bytesPerRow), QImage::Format_ARGB32)
        .copy();
}

// The share of the pixels in `area` whose brightness differs by more than a little between the
// two pictures of the same street: a person in one changes the pixels under them, the street does not.
double differingShare(const QImage& now, const QImage& other, QRect area)
{
    area &= now.rect();
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            differing += std::abs(qGray(now.pixel(x, y)) - qGray(other.pixel(x, y))) > 30;
    return area.isEmpty() ? 0 : double(differing) / double(area.width() * area.height());
}

// The smallest rectangle around the pixels painted in `colour`.
QRect paintedExtent(const QImage& canvas, QColor colour)
{
    QRect extent;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (test::isColour(canvas, x, y, colour, 2))
                extent |= QRect(x, y, 1, 1);
    return extent;
}

constexpr QSize plazaPictureSize(640, 480);
constexpr std::chrono::nanoseconds plazaPictureInterval = std::chrono::milliseconds(100);

std::uint64_t plazaHostTime(std::size_t picture)
{
    return std::uint64_t(picture + 1) * std::uint64_t(plazaPictureInterval.count());
}

// A camera over the plaza: the sample's pictures (ten a second) from 20 s on, through `filter`, as
// the BGRA pictures a capture gives.
struct PlazaCamera {
    QString sourceID;
    std::vector<platform::SharedPixelBuffer> pictures;

    PlazaCamera(const QString& name, const QString& filter)
        : sourceID(name)
    {
        const QString path = test::MediaFixture::make(name + QStringLiteral(".bgra"),
            QStringList {QStringLiteral("-ss"), QStringLiteral("20"), QStringLiteral("-t"),
                QStringLiteral("6"), QStringLiteral("-i"), walkersSample, QStringLiteral("-vf"), filter}
                + QString("-f rawvideo -pix_fmt bgra").split(' '));
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return;
        const qint64 rowBytes = qint64(plazaPictureSize.width()) * 4;
        while (file.bytesAvailable() >= rowBytes * plazaPictureSize.height()) {
            auto buffer = platform::PixelBuffer::make(
                platform::PixelBufferFormat::bgra8, plazaPictureSize.width(), plazaPictureSize.height())
                              .value();
            const auto plane = buffer->mutablePlane(0);
            for (int row = 0; row < plazaPictureSize.height(); ++row)
                file.read(reinterpret_cast<char*>(plane.data) + row * qint64(plane.bytesPerRow), rowBytes);
            buffer->setHostTimeNanoseconds(std::int64_t(plazaHostTime(pictures.size())));
            pictures.push_back(std::move(buffer));
        }
    }
};

// Intersection over union.
double overlap(const QRectF& a, const QRectF& b)
{
    const QRectF common = a & b;
    const double shared = common.width() * common.height();
    const double joined = a.width() * a.height() + b.width() * b.height() - shared;
    return joined > 0 ? shared / joined : 0;
}

// Where a normalised box (origin at the bottom left) is drawn on a plaza picture.
QRectF drawnRect(const QRectF& box)
{
    director::Subject subject;
    subject.boundingBox = box;
    return views::SubjectBoundingBox(subject, false, false, false, plazaPictureSize).screenRect();
}

TEST(WalkersOnFileCamerasTest, TheDirectorCutsBetweenTheWalkersWithinItsMaximumIntervalAndBoxesThem)
{
    if (!QFile::exists(walkersSample))
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const QString street = walkersClip(QStringLiteral("walkers-street.mp4"), QStringLiteral("0"));
    const QString later = walkersClip(QStringLiteral("walkers-later.mp4"), QStringLiteral("52"));
    ASSERT_FALSE(street.isEmpty());
    ASSERT_FALSE(later.isEmpty());
    platform::VideoFileCameraBackend backend(
        {QFile::encodeName(street).toStdString(), QFile::encodeName(later).toStdString()});
    const auto cameras = backend.cameras();
    ASSERT_EQ(cameras.size(), 2u);
    PlayingFileCamera first(backend, cameras[0].uniqueId);
    PlayingFileCamera second(backend, cameras[1].uniqueId);
    const QString firstID = QStringLiteral("camera-street");
    const QString secondID = QStringLiteral("camera-later");

    platform::ManualClock clock;
    platform::NotificationCenter notifications;
    // A cycle here lasts as long as its analyses take, and the cameras play on meanwhile: nothing found
    // on one cycle's picture could be followed onto the next, so every picture is looked at afresh.
    auto detector = std::make_unique<platform::OpenCvPeopleAndFacesDetector>(1);
    director::DirectorViewModel engine(
        director::DirectorViewModel::Environment {clock, clock, notifications, std::move(detector)});
    // The switcher's part: a requested cut is taken at once.
    const auto taking = notifications.addObserver(platform::NotificationNames::aiEngineerSwitchRequest,
        [&](const platform::Notification& notification) {
            const auto decision = notification.userInfo.value(director::DirectorDecision::userInfoKey)
                                      .value<director::DirectorDecision>();
            engine.setCurrentProgram(decision.toSourceID);
        });
    director::AIEngineerSettings settings;
    settings.maxSwitchInterval = 10;
    QCoro::waitFor(engine.updateSettings(settings));
    QCoro::waitFor(engine.start());
    QCoro::waitFor(engine.addCamera({.name = "Street", .sourceID = firstID}));
    QCoro::waitFor(engine.addCamera({.name = "Later", .sourceID = secondID}));
    QCoro::waitFor(engine.setCurrentProgram(firstID));
    ASSERT_TRUE(test::spinUntil([&] { return first.latest().first && second.latest().first; }));

    // One picture of each camera per decision cycle, each analysed before the clock moves on; a box
    // names the frame of its source it was found in, so the frame's number is the cycle's.
    std::vector<std::pair<QImage, QImage>> shown;
    const auto pictureOf = [&](const director::Subject& subject) {
        const auto& cycle = shown[std::size_t(subject.frameNumber - 1)];
        return subject.sourceID == firstID ? std::pair(cycle.first, cycle.second)
                                           : std::pair(cycle.second, cycle.first);
    };
    int boxes = 0;
    int onPeople = 0;
    int cyclesWithBoxes = 0;
    std::size_t mostBoxes = 0;
    // Every box the overlay would draw, over the picture it was drawn for: the other camera films
    // the same street nearly a minute earlier, so the two pictures differ where people are, whether
    // they walk or stand.
    const auto judge = [&](const QList<director::Subject>& drawn) {
        int onPeopleNow = 0;
        for (const director::Subject& subject : drawn) {
            ASSERT_GE(subject.frameNumber, 1u);
            ASSERT_LE(subject.frameNumber, shown.size());
            EXPECT_GE(subject.confidence, director::TrackerEngine::defaultConfidenceThreshold);
            const auto [picture, other] = pictureOf(subject);
            const views::SubjectBoundingBox box(subject, false, false, false, picture.size());
            const QImage canvas
                = test::paintedCanvas(picture.size(), [&](QPainter& painter) { box.paint(painter); });
            const QRect painted = paintedExtent(canvas, box.boxColor());
            ASSERT_FALSE(painted.isEmpty());
            const double street = differingShare(picture, other, picture.rect());
            onPeopleNow += differingShare(picture, other, painted) > 2 * street;
        }
        boxes += int(drawn.size());
        onPeople += onPeopleNow;
        cyclesWithBoxes += !drawn.isEmpty();
        mostBoxes = std::max(mostBoxes, std::size_t(drawn.size()));
        // Most of the boxes of every cycle lie on people.
        if (!drawn.isEmpty()) {
            EXPECT_GT(2 * onPeopleNow, int(drawn.size()))
                << onPeopleNow << " of " << drawn.size() << " boxes on people";
        }
    };
    bool walkersSeen = false;
    const auto maximum = std::chrono::milliseconds(std::int64_t(settings.maxSwitchInterval * 1000));
    auto held = std::chrono::milliseconds(0);
    // On until the cut, and until the second camera's walkers were seen.
    while ((engine.state.recentDecisions->isEmpty() || !walkersSeen)
        && held <= maximum + director::Director::cycleInterval) {
        const auto [street, streetTaken] = first.latest();
        const auto [later, laterTaken] = second.latest();
        shown.emplace_back(imageOf(street), imageOf(later));
        const auto time = std::uint64_t(shown.size());
        QCoro::waitFor(engine.publishFrame(firstID, street, platform::MediaTime::zero(), streetTaken));
        QCoro::waitFor(engine.publishFrame(secondID, later, platform::MediaTime::zero(), laterTaken));
        ASSERT_TRUE(test::spinUntil(
            [&] { return QCoro::waitFor(engine.trackerMetrics()).totalFramesProcessed >= 2 * time; },
            std::chrono::seconds(30)));
        clock.advance(director::Director::cycleInterval);
        held += director::Director::cycleInterval;
        test::spinUntil(
            [&] { return !engine.state.recentDecisions->isEmpty(); }, std::chrono::milliseconds(50));
        judge(engine.state.subjects);
        walkersSeen = walkersSeen || !engine.subjects(secondID).isEmpty();
    }
    ASSERT_FALSE(engine.state.recentDecisions->isEmpty()) << "no cut in " << held.count() << " ms";
    const director::DirectorDecision cut = engine.state.recentDecisions->front();
    EXPECT_EQ(cut.toSourceID, secondID);
    EXPECT_EQ(cut.fromSourceID, std::optional(firstID));
    EXPECT_FALSE(views::decisionReasonText(cut.reason).isEmpty());
    EXPECT_EQ(engine.state.currentProgramSource.get(), std::optional(secondID));
    EXPECT_TRUE(walkersSeen) << "nobody seen on the program camera";
    // Several walkers at once get a box each.
    EXPECT_GE(mostBoxes, 3u) << onPeople << " of " << boxes << " boxes on people in " << cyclesWithBoxes
                             << " of " << shown.size() << " cycles";
    QCoro::waitFor(engine.stop());
}

TEST(WalkersOnFileCamerasTest, TheBoxesDrawnOverEachPictureLieOnItsPeopleAndLeaveWithThem)
{
    if (!QFile::exists(walkersSample))
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    // Two crops of the plaza, the second mirrored, each as large as a camera's picture.
    const std::array cameras {
        PlazaCamera(QStringLiteral("plaza-west"), QStringLiteral("crop=384:288:0:40,scale=640:480")),
        PlazaCamera(
            QStringLiteral("plaza-east"), QStringLiteral("crop=384:288:384:180,scale=640:480,hflip"))};
    const std::size_t count = std::min(cameras[0].pictures.size(), cameras[1].pictures.size());
    ASSERT_GE(count, 50u);

    platform::ManualClock clock;
    platform::NotificationCenter notifications;
    auto detector = std::make_unique<platform::OpenCvPeopleAndFacesDetector>();
    // Frames come faster than their time here: each waits for the detection it started.
    platform::OpenCvPeopleAndFacesDetector& detections = *detector;
    director::DirectorViewModel engine(
        director::DirectorViewModel::Environment {clock, clock, notifications, std::move(detector)});
    QCoro::waitFor(engine.start());
    for (const PlazaCamera& camera : cameras)
        QCoro::waitFor(engine.addCamera({.name = camera.sourceID, .sourceID = camera.sourceID}));
    QCoro::waitFor(engine.setCurrentProgram(cameras[0].sourceID));
    int refreshes = 0;
    const auto counting = engine.state.subjects.didChange.connect([&](const auto&) { ++refreshes; });

    // Each picture is analysed, and the detection it started has come in, before the clock moves on to
    // the next; the subjects its analysis hands over are drawn over the next picture shown.
    std::vector<QList<director::Subject>> storedOver(count);
    for (std::size_t index = 0; index < count; ++index) {
        const int before = refreshes;
        for (const PlazaCamera& camera : cameras)
            QCoro::waitFor(engine.publishFrame(
                camera.sourceID, camera.pictures[index], platform::MediaTime::zero(), plazaHostTime(index)));
        ASSERT_TRUE(test::spinUntil(
            [&] { return QCoro::waitFor(engine.trackerMetrics()).totalFramesProcessed >= 2 * (index + 1); },
            std::chrono::seconds(30)));
        detections.awaitDetection();
        // The hand-overs were posted before the analyses counted; the last one runs in this turn.
        ASSERT_TRUE(test::spinUntil([&] { return refreshes > before; }, std::chrono::seconds(30)));
        QCoreApplication::processEvents();
        clock.advance(plazaPictureInterval);
        if (index + 1 < count)
            storedOver[index + 1] = engine.state.subjects;
    }
    QCoro::waitFor(engine.stop());

    platform::PeopleDetector reference;
    int drawn = 0;
    int onPeople = 0;
    int people = 0;
    int boxed = 0;
    for (const PlazaCamera& camera : cameras) {
        // How many pictures in a row each subject's box has been drawn away from everybody.
        QHash<QUuid, int> offPeople;
        int longestOff = 0;
        for (std::size_t shown = 0; shown < count; ++shown) {
            std::vector<QRectF> found;
            // At its full size, and those under the detector's window there at twice it.
            const auto& picture = *camera.pictures[shown];
            for (const auto& person :
                reference.detect(*platform::VisionImage::from(picture, plazaPictureSize.width()),
                    *platform::VisionImage::atWidth(picture, 2 * plazaPictureSize.width()))) {
                // The tracker's own threshold.
                if (person.confidence >= 0.5f)
                    found.push_back(drawnRect(person.boundingBox));
            }
            QList<director::Subject> stored = storedOver[shown];
            stored.removeIf(
                [&](const director::Subject& subject) { return subject.sourceID != camera.sourceID; });
            QHash<QUuid, int> stillOff;
            std::vector<QRectF> boxes;
            for (const director::Subject& subject :
                views::AIEngineerOverlay(stored, std::nullopt, true, false, false, plazaHostTime(shown))
                    .drawnSubjects()) {
                const QRectF box = drawnRect(subject.boundingBox);
                boxes.push_back(box);
                const bool onPerson = std::ranges::any_of(
                    found, [&](const QRectF& person) { return overlap(box, person) >= 0.3; });
                onPeople += onPerson;
                if (!onPerson) {
                    stillOff.insert(subject.id, offPeople.value(subject.id) + 1);
                    longestOff = std::max(longestOff, stillOff.value(subject.id));
                }
            }
            offPeople = stillOff;
            drawn += int(boxes.size());
            for (const QRectF& person : found) {
                if (person.height() <= plazaPictureSize.height() / 6.0)
                    continue;
                ++people;
                boxed += std::ranges::any_of(
                    boxes, [&](const QRectF& box) { return overlap(box, person) >= 0.3; });
            }
        }
        // Half a second.
        EXPECT_LE(longestOff, 5) << camera.sourceID.toStdString() << ": a box stayed " << longestOff
                                 << " pictures where nobody was";
    }
    EXPECT_GE(onPeople * 10, drawn * 9) << onPeople << " of " << drawn << " boxes on people";
    EXPECT_GE(boxed * 10, people * 7) << boxed << " of " << people << " people boxed";
}

} // namespace
