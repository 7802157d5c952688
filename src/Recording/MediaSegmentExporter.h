// Copies the played range of a media file into a movie file without re-encoding: from the keyframe at or
// before the start (the pictures before the start hidden by the file's edit list) to the end, the
// pictures and the sound as they are in the file. Through a temporary file beside the target, which
// replaces it only once complete. Runs on the caller's thread.
#pragma once

#include "Recording/RecorderConfiguration.h"
#include "Recording/RecordingError.h"

#include <QString>

#include <expected>

namespace tessaroy::recording {

class MediaSegmentExporter {
public:
    static std::expected<void, RecordingError> exportSegment(const QString& source, double startSeconds,
        double endSeconds, const QString& target, RecordingContainer container);
};

} // namespace tessaroy::recording
