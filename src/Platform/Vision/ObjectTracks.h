// Boxes followed from frame to frame of their own stream, each under an id, by a BoxTracker on the
// grey picture the detectors look at. A box is taken on the next frame of its stream and followed on
// every frame after; a box the tracker loses is dropped. Boxes are normalised with the origin at the
// bottom left. Not thread-safe: one table on one worker.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Vision/VisionDetection.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <memory>
#include <utility>
#include <vector>

namespace tessaroy::platform {

class ObjectTracks {
public:
    ObjectTracks();
    ~ObjectTracks();
    ObjectTracks(ObjectTracks&&) noexcept;
    ObjectTracks& operator=(ObjectTracks&&) noexcept;

    // Replaces a track of the same id.
    void add(const QUuid& id, const QString& streamKey, const QRectF& box);
    void remove(const QUuid& id);
    void removeStream(const QString& streamKey);
    void clear();
    bool contains(const QUuid& id) const;
    bool hasTracksOn(const QString& streamKey) const;
    qsizetype size() const;

    // Where each of the stream's boxes is in `frame`, by id, with the tracker's score as its
    // confidence; lost ones are dropped from the table.
    std::vector<std::pair<QUuid, VisionDetection>> follow(const PixelBuffer& frame, const QString& streamKey);

private:
    struct Track;

    QHash<QUuid, std::shared_ptr<Track>> tracks_;
};

} // namespace tessaroy::platform
