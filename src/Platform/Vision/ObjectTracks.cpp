/*
 * Keeps a table of boxes by id and moves those of one stream onto each new frame. add only stores
 * the box; the first follow on that stream builds its tracker from the frame's pixels, and later
 * calls advance it. A track that yields no usable box is left out of the result and removed, so
 * its id is gone from the table afterwards.
 */
#include "Platform/Vision/ObjectTracks.h"

#include "Platform/Log/Logger.h"
#include "Platform/Vision/BoxTracker.h"
#include "Platform/Vision/VisionImage.h"

#include <algorithm>
#include <optional>

namespace tessaroy::platform {

struct ObjectTracks::Track {
    QString streamKey;
    // Until the stream's next frame starts the tracker.
    QRectF startBox;
    // Empty until the first follow, which is how that call tells a new track from a running one.
    std::optional<BoxTracker> tracker;
};

ObjectTracks::ObjectTracks() = default;
ObjectTracks::~ObjectTracks() = default;
ObjectTracks::ObjectTracks(ObjectTracks&&) noexcept = default;
ObjectTracks& ObjectTracks::operator=(ObjectTracks&&) noexcept = default;

void ObjectTracks::add(const QUuid& id, const QString& streamKey, const QRectF& box)
{
    // Adding under an id already present discards its tracker, so following starts over from the
    // new box.
    tracks_.insert(id, std::make_shared<Track>(Track {streamKey, box, std::nullopt}));
}

void ObjectTracks::remove(const QUuid& id)
{
    tracks_.remove(id);
}

void ObjectTracks::removeStream(const QString& streamKey)
{
    tracks_.removeIf([&](const auto& entry) { return entry.value()->streamKey == streamKey; });
}

void ObjectTracks::clear()
{
    tracks_.clear();
}

bool ObjectTracks::contains(const QUuid& id) const
{
    return tracks_.contains(id);
}

bool ObjectTracks::hasTracksOn(const QString& streamKey) const
{
    return std::ranges::any_of(tracks_, [&](const auto& track) { return track->streamKey == streamKey; });
}

qsizetype ObjectTracks::size() const
{
    return tracks_.size();
}

std::vector<std::pair<QUuid, VisionDetection>> ObjectTracks::follow(
    const PixelBuffer& frame, const QString& streamKey)
{
    std::vector<std::pair<QUuid, VisionDetection>> followed;
    if (!hasTracksOn(streamKey))
        return followed;
    const auto image = VisionImage::from(frame);
    // A frame that gives no image leaves the tracks in place for the next one.
    if (!image)
        return followed;
    const cv::Size size = image->grey.size();
    // Gathered here and removed after the loop, since removing from the hash during the walk would
    // disturb its iterator.
    std::vector<QUuid> lost;
    for (auto entry = tracks_.begin(); entry != tracks_.end(); ++entry) {
        Track& track = **entry;
        if (track.streamKey != streamKey)
            continue;
        std::optional<cv::Rect> box;
        try {
            if (!track.tracker) {
                // The confidence of 1 only fills the struct; the start box is needed just for its
                // pixel position.
                const cv::Rect start = VisionDetection {track.startBox, 1}.toPixels(size);
                track.tracker.emplace(*image, start);
                box = start;
            } else {
                box = track.tracker->follow(*image);
            }
        } catch (const std::exception& failure) {
            // A track that cannot be followed is dropped; the others go on.
            Logger("com.tessaroy", "Vision")
                .error("Object tracking failed: {}", logPublic(std::string(failure.what())));
        }
        // A tracker that threw while being built leaves box empty, so score() is never asked of a
        // missing tracker.
        if (box && box->area() > 0)
            followed.emplace_back(
                entry.key(), VisionDetection::fromPixels(*box, size, track.tracker->score()));
        else
            lost.push_back(entry.key());
    }
    for (const QUuid& id : lost)
        tracks_.remove(id);
    return followed;
}

} // namespace tessaroy::platform
