#include "Platform/Vision/PeopleAndFaces.h"

#include "Platform/Log/Logger.h"
#include "Platform/Vision/BoxTracker.h"
#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/PeopleDetector.h"

#include <QHash>

#include <opencv2/core/utility.hpp>

#include <algorithm>

namespace tessaroy::platform {

namespace {

// More than a stage holds; what is found beyond it is dropped until the next detection.
constexpr std::size_t peopleAndFacesMaxTracks = 8;
// Twice the followed picture's width: HOG's window then holds people about a fifth of the frame high.
constexpr int peopleMaxWidth = 2 * VisionImage::defaultMaxWidth;
// Below this a followed box has lost the person or face it was found on.
constexpr float peopleAndFacesLikenessLostBelow = 0.3f;

// The person inside a people detector's box: its window holds them with a margin of a quarter of its
// width on either side and an eighth of its height above and below. What is followed is the person,
// not the ground around them: ground in the followed picture holds the box to the spot the person
// was on.
cv::Rect personWithin(const cv::Rect& box)
{
    return {box.x + box.width / 4, box.y + box.height / 8, box.width / 2, box.height * 3 / 4};
}

cv::Rect boxAround(const cv::Rect& person)
{
    return {
        person.x - person.width / 2, person.y - person.height / 6, person.width * 2, person.height * 4 / 3};
}

bool reachesEdge(const cv::Rect& box, cv::Size picture)
{
    return box.x <= 0 || box.y <= 0 || box.x + box.width >= picture.width
        || box.y + box.height >= picture.height;
}

} // namespace

struct OpenCvPeopleAndFacesDetector::Stream {
    struct Track {
        BoxTracker tracker;
        cv::Rect box;
        bool isFace = false;
        float confidence = 0;
    };

    int framesSinceDetection = 0;
    // The host time of the frame of the last detection; 0: none, or frames without one.
    std::int64_t detectedAt = 0;
    std::vector<Track> tracks;
};

struct OpenCvPeopleAndFacesDetector::Detectors {
    PeopleDetector people;
    std::optional<FaceDetector> faces;
    QHash<QString, std::shared_ptr<Stream>> streams;
};

PeopleAndFacesDetector::~PeopleAndFacesDetector() = default;

void PeopleAndFacesDetector::forgetStream(const QString&) { }

PeopleAndFacesFound PeopleAndFacesDetector::detect(
    const PixelBuffer& frame, const QString& streamKey, Look look)
{
    PeopleAndFacesFound found = detect(frame, streamKey);
    if (look == Look::faces)
        found.people.clear();
    if (look == Look::people)
        found.faces.clear();
    return found;
}

OpenCvPeopleAndFacesDetector::OpenCvPeopleAndFacesDetector(
    int detectionInterval, const QString& faceCascadePath)
    : detectors_(std::make_unique<Detectors>())
    , detectionInterval_(std::max(1, detectionInterval))
{
    // OpenCV's own pool would spread each detection over every core; all the sources' analyses run
    // on the one thread that calls detect, so they share the director's one core.
    cv::setNumThreads(analysisThreads);
    const QString cascade = faceCascadePath.isEmpty() ? FaceDetector::defaultCascadePath() : faceCascadePath;
    detectors_->faces = FaceDetector::load(cascade);
    if (!detectors_->faces)
        Logger("com.tessaroy", "Vision")
            .error(
                "Face detection is off: the face cascade {} could not be loaded (install opencv-data); only "
                "people are detected",
                logPublic(cascade));
}

OpenCvPeopleAndFacesDetector::~OpenCvPeopleAndFacesDetector() = default;

PeopleAndFacesFound OpenCvPeopleAndFacesDetector::detect(const PixelBuffer& frame, const QString& streamKey)
{
    return detect(frame, streamKey, Look::peopleAndFaces);
}

PeopleAndFacesFound OpenCvPeopleAndFacesDetector::detect(
    const PixelBuffer& frame, const QString& streamKey, Look look)
{
    const auto image = VisionImage::from(frame);
    if (!image)
        return {};
    auto& stream = detectors_->streams[streamKey];
    if (!stream)
        stream = std::make_shared<Stream>();
    const cv::Size size = image->grey.size();
    PeopleAndFacesFound found;
    const std::int64_t time = frame.hostTimeNanoseconds();
    const bool spanPassed
        = time > 0 && stream->detectedAt > 0 && time - stream->detectedAt >= detectionSpanNanoseconds;
    if (stream->framesSinceDetection % detectionInterval_ == 0 || spanPassed) {
        stream->detectedAt = time;
        if (look != Look::faces) {
            // HOG finds only people taller than its window: the small picture would miss everyone
            // under about two fifths of its height, so people are looked for on a larger one.
            const auto large = VisionImage::from(frame, peopleMaxWidth);
            found.people = detectors_->people.detect(large ? *large : *image);
        }
        if (detectors_->faces && look != Look::people)
            found.faces = detectors_->faces->detect(*image);
        stream->framesSinceDetection = 0;
        stream->tracks.clear();
        if (detectionInterval_ > 1) {
            const auto follow = [&](const std::vector<VisionDetection>& detections, bool isFace) {
                for (const VisionDetection& detection : detections) {
                    const cv::Rect box = detection.toPixels(size) & cv::Rect(0, 0, size.width, size.height);
                    if (box.area() > 0 && stream->tracks.size() < peopleAndFacesMaxTracks)
                        stream->tracks.push_back({BoxTracker(*image, isFace ? box : personWithin(box),
                                                      peopleAndFacesLikenessLostBelow),
                            box, isFace, detection.confidence});
                }
            };
            follow(found.people, false);
            follow(found.faces, true);
        }
    } else {
        // Between detections the boxes are followed; one the tracker loses is gone until a detection
        // finds it again, rather than left where it was last seen.
        std::vector<Stream::Track> kept;
        for (Stream::Track& track : stream->tracks) {
            const bool looked = track.isFace ? look != Look::people : look != Look::faces;
            if (looked) {
                const auto followed = track.tracker.follow(*image);
                // A person followed to the picture's edge is leaving it: what is left to follow there
                // is the ground they leave behind.
                if (!followed || (!track.isFace && reachesEdge(*followed, size)))
                    continue;
                track.box = track.isFace ? *followed : boxAround(*followed);
                (track.isFace ? found.faces : found.people)
                    .push_back(VisionDetection::fromPixels(track.box, size, track.confidence));
            }
            kept.push_back(std::move(track));
        }
        stream->tracks = std::move(kept);
    }
    ++stream->framesSinceDetection;
    return found;
}

void OpenCvPeopleAndFacesDetector::forgetStream(const QString& streamKey)
{
    detectors_->streams.remove(streamKey);
}

} // namespace tessaroy::platform
