#include "Platform/Vision/PeopleAndFaces.h"

#include "Platform/Runtime/ReleaseInBackground.h"
#include "Platform/Vision/BoxTracker.h"
#include "Platform/Vision/DetectionWorker.h"
#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/PeopleDetector.h"
#include "Platform/Vision/VisionImage.h"

#include <QHash>

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <deque>

namespace tessaroy::platform {

namespace {

// More than a stage holds; what is found beyond it is dropped until the next detection.
constexpr std::size_t peopleAndFacesMaxTracks = 8;
// Twice the followed picture's width: HOG's window then holds people about a fifth of the frame high
// (of a 16:9 frame; a quarter of a 4:3 one).
constexpr int peopleWidth = 2 * VisionImage::defaultMaxWidth;
// Below this a followed box has lost the person or face it was found on.
constexpr float peopleAndFacesLikenessLostBelow = 0.3f;
// A detector's halfway score: a box found less surely is as likely nobody as somebody, and one
// followed does not count as somebody shown.
constexpr float peopleAndFacesSureFrom = 0.5f;
// How much sooner a stream that shows nobody is looked at again.
constexpr int peopleAndFacesSoonerDivisor = 3;
// Two seconds of a stream analysed 15 times a second: more than a detection takes on a busy machine.
constexpr std::size_t peopleAndFacesMostPicturesKept = 30;
// Detections in a row a followed box may go unconfirmed by and still be shown: HOG misses a walker now
// and then, but a box no detection finds again has most often slid off its walker onto something
// still behind them (a sign on a pole), which the tracker follows for good.
constexpr int peopleAndFacesMostMissedDetections = 1;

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

// A person followed to the picture's edge is leaving it: what is left to follow there is the ground
// they leave behind, or the part of them still in. One whose box is smaller than those the detector
// finds reaching past the edge is leaving once that box reaches it.
bool leaving(const cv::Rect& person, cv::Size picture)
{
    const cv::Rect box = boxAround(person);
    return reachesEdge(person, picture)
        || (box.height < PeopleDetector::borderFromHeightShare * picture.height && reachesEdge(box, picture));
}

} // namespace

struct OpenCvPeopleAndFacesDetector::Stream {
    struct Track {
        BoxTracker tracker;
        cv::Rect box;
        bool isFace = false;
        float confidence = 0;
        // Detections in a row that did not find it again.
        int missedDetections = 0;
    };

    // Since the last detection came in.
    int framesSinceDetection = 0;
    // Whether a track was lost since the last detection came in.
    bool lostSinceDetection = false;
    bool everHandedIn = false;
    // The host time of the frame of the last detection; 0: none, or frames without one.
    std::int64_t detectedAt = 0;
    // The number of the stream's detection still out.
    std::optional<std::uint64_t> awaited;
    // What it finds is dropped: the stream was forgotten while it was out.
    bool awaitedForgotten = false;
    // While a detection is out, the stream's pictures from the one it looks at on.
    std::deque<VisionImage> since;
    std::vector<Track> tracks;

    // What a detection found on `pictures`' first, followed through the rest. Its tracks take the place
    // of those they overlap, with the surer of the two confidences; the others go on through
    // peopleAndFacesMostMissedDetections detections that miss them, so someone one detection missed
    // keeps their box.
    void takeIn(const PeopleAndFacesFound& found, const std::deque<VisionImage>& pictures)
    {
        const VisionImage& picture = pictures.front();
        const cv::Size size = picture.grey.size();
        Stream detected;
        const auto add = [&](const std::vector<VisionDetection>& detections, bool isFace) {
            for (const VisionDetection& detection : detections) {
                const cv::Rect box = detection.toPixels(size) & cv::Rect(0, 0, size.width, size.height);
                if (box.area() > 0 && detected.tracks.size() < peopleAndFacesMaxTracks)
                    detected.tracks.push_back({BoxTracker(picture, isFace ? box : personWithin(box),
                                                   peopleAndFacesLikenessLostBelow),
                        box, isFace, detection.confidence});
            }
        };
        add(found.people, false);
        add(found.faces, true);
        // A walker's stride makes their likeness to the picture they were found in dip now and then:
        // asked on each of the pictures a late detection is carried through, it would lose most of
        // them before they are ever shown. It is asked on the newest picture.
        for (auto later = std::next(pictures.begin()); later != pictures.end(); ++later)
            detected.follow(*later, Look::peopleAndFaces, std::next(later) == pictures.end());
        for (Track& track : tracks) {
            bool overlapped = false;
            for (Track& fresh : detected.tracks) {
                if (fresh.isFace != track.isFace || !visionSameOne(fresh.box, track.box))
                    continue;
                overlapped = true;
                // Someone found surely once stays as sure while found again, less surely, as they turn.
                fresh.confidence = std::max(fresh.confidence, track.confidence);
            }
            if (!overlapped && ++track.missedDetections <= peopleAndFacesMostMissedDetections
                && detected.tracks.size() < peopleAndFacesMaxTracks)
                detected.tracks.push_back(std::move(track));
        }
        tracks = std::move(detected.tracks);
        // Someone found and lost on the way to the newest picture was lost: looked for again at once.
        lostSinceDetection = detected.lostSinceDetection;
    }

    // Whether a person is followed, or where only faces are looked for, a face, sure enough to be shown.
    bool follows(Look look) const
    {
        return std::ranges::any_of(tracks, [&](const Track& track) {
            return track.isFace == (look == Look::faces) && track.confidence >= peopleAndFacesSureFrom;
        });
    }

    // The tracks of what `look` asks for, onto the next picture; one the tracker loses is gone until
    // a detection finds it again, rather than left where it was last seen.
    PeopleAndFacesFound follow(const VisionImage& picture, Look look, bool askLikeness = true)
    {
        const cv::Size size = picture.grey.size();
        PeopleAndFacesFound found;
        std::vector<Track> kept;
        for (Track& track : tracks) {
            const bool looked = track.isFace ? look != Look::people : look != Look::faces;
            if (looked) {
                const auto followed = track.tracker.follow(picture, askLikeness);
                if (!followed || (!track.isFace && leaving(*followed, size))) {
                    lostSinceDetection = true;
                    continue;
                }
                track.box = track.isFace ? *followed : boxAround(*followed);
                (track.isFace ? found.faces : found.people)
                    .push_back(VisionDetection::fromPixels(track.box, size, track.confidence));
            }
            kept.push_back(std::move(track));
        }
        tracks = std::move(kept);
        return found;
    }
};

struct OpenCvPeopleAndFacesDetector::Detectors {
    explicit Detectors(const QString& faceCascadePath)
        : worker(PeopleDetector(), faceCascadePath)
    {
    }

    DetectionWorker worker;
    QHash<QString, std::shared_ptr<Stream>> streams;
};

PeopleAndFacesDetector::~PeopleAndFacesDetector() = default;

void PeopleAndFacesDetector::forgetStream(const QString&) { }

void PeopleAndFacesDetector::loseFollowing(const QString&) { }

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
    : detectionInterval_(std::max(1, detectionInterval))
{
    // OpenCV's own pool would spread each detection over every core: the sources' detections share
    // the detector's few threads, and their following the caller's.
    cv::setNumThreads(analysisThreads);
    const QString cascade = faceCascadePath.isEmpty() ? FaceDetector::defaultCascadePath() : faceCascadePath;
    detectors_ = std::make_unique<Detectors>(cascade);
}

OpenCvPeopleAndFacesDetector::~OpenCvPeopleAndFacesDetector()
{
    // The worker waits for a detection under way before it ends: not on the caller's thread.
    releaseInBackground(std::move(detectors_));
}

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
    if (detectionInterval_ == 1) {
        handIn(frame, *image, *stream, look);
        detectors_->worker.awaitFindings();
        auto findings = detectors_->worker.take();
        stream->awaited.reset();
        stream->since.clear();
        if (findings && findings->failure)
            std::rethrow_exception(findings->failure);
        return findings ? std::move(findings->found) : PeopleAndFacesFound {};
    }
    takeFindings();
    PeopleAndFacesFound found = stream->follow(*image, look);
    if (stream->awaited) {
        // Bounded: past it a detection's findings make longer steps through what is kept.
        if (stream->since.size() >= peopleAndFacesMostPicturesKept)
            stream->since.erase(stream->since.begin() + 1);
        stream->since.push_back(*image);
    }
    // A stream that shows everything its last detection found waits its whole interval; one that shows
    // nobody is looked at again sooner, and one that lost somebody at once: a walker the following lost
    // is boxed again within a detection's time. Where people are looked for, a face followed alone (as
    // often a pattern on the ground as a face) does not hold back the search for the people in view,
    // nor does a person found too unsurely to be boxed.
    const int divisor = stream->follows(look) ? 1 : peopleAndFacesSoonerDivisor;
    const std::int64_t time = frame.hostTimeNanoseconds();
    const bool spanPassed = time > 0 && stream->detectedAt > 0
        && time - stream->detectedAt >= detectionSpanNanoseconds / divisor;
    if (!stream->awaited
        && (!stream->everHandedIn || stream->lostSinceDetection
            || stream->framesSinceDetection >= detectionInterval_ / divisor || spanPassed))
        handIn(frame, *image, *stream, look);
    ++stream->framesSinceDetection;
    return found;
}

void OpenCvPeopleAndFacesDetector::handIn(
    const PixelBuffer& frame, const VisionImage& image, Stream& stream, Look look)
{
    // HOG finds only people taller than its window: those under it on the picture followed are looked
    // for on a larger one too, a small camera's scaled up.
    const auto large = look != Look::faces ? VisionImage::atWidth(frame, peopleWidth) : std::nullopt;
    const std::uint64_t number = ++detectionsHandedIn_;
    // The worker gets pictures of its own: nothing it reads is shared with this thread. Another
    // stream's picture handed in earlier is looked at first.
    detectors_->worker.handIn({number, large.value_or(VisionImage {}), VisionImage {image.grey.clone()},
        look != Look::faces, look != Look::people});
    stream.awaited = number;
    stream.since = {image};
    stream.everHandedIn = true;
    stream.detectedAt = frame.hostTimeNanoseconds();
}

void OpenCvPeopleAndFacesDetector::takeFindings()
{
    while (auto findings = detectors_->worker.take()) {
        const auto owner = std::ranges::find_if(detectors_->streams,
            [&](const std::shared_ptr<Stream>& stream) { return stream->awaited == findings->number; });
        if (owner == detectors_->streams.end())
            continue;
        Stream& stream = **owner;
        const std::deque<VisionImage> pictures = std::exchange(stream.since, {});
        stream.awaited.reset();
        if (std::exchange(stream.awaitedForgotten, false))
            continue;
        stream.framesSinceDetection = 0;
        stream.lostSinceDetection = false;
        if (findings->failure)
            std::rethrow_exception(findings->failure);
        stream.takeIn(findings->found, pictures);
    }
}

void OpenCvPeopleAndFacesDetector::awaitDetection()
{
    detectors_->worker.awaitFindings();
}

void OpenCvPeopleAndFacesDetector::forgetStream(const QString& streamKey)
{
    const auto stream = detectors_->streams.find(streamKey);
    if (stream == detectors_->streams.end())
        return;
    if (!(*stream)->awaited) {
        detectors_->streams.erase(stream);
        return;
    }
    // Its detection still out is dropped when it comes in, and the stream starts afresh only then:
    // one picture of a stream waits for the worker at a time, however often it is forgotten.
    Stream& forgotten = **stream;
    const std::optional<std::uint64_t> awaited = forgotten.awaited;
    forgotten = Stream {};
    forgotten.awaited = awaited;
    forgotten.awaitedForgotten = true;
}

void OpenCvPeopleAndFacesDetector::loseFollowing(const QString& streamKey)
{
    const auto stream = detectors_->streams.find(streamKey);
    if (stream == detectors_->streams.end())
        return;
    // Looked at again at once when no detection is out.
    (*stream)->tracks.clear();
    (*stream)->lostSinceDetection = true;
}

} // namespace tessaroy::platform
