// Turns a finished fragmented movie into the ordinary form (one index, for mp4 at the front so the file
// plays while it downloads), a stream copy through a temporary file beside it that replaces the
// original only once it is complete. A failed rewrite leaves the fragmented file as it was, still
// playable. Runs on the caller's thread; the progress may be read from any thread.
#pragma once

#include "Recording/RecorderConfiguration.h"
#include "Recording/RecordingError.h"

#include <QString>

#include <atomic>
#include <expected>

namespace tessaroy::recording {

class FragmentedMovieRewriter {
public:
    // How the fragmented file ended: finished by its recorder, or cut off by a crash, whose last
    // fragment may be torn (what comes before it is kept).
    enum class Ending { finished, interrupted };

    // `progress` goes from 0 to 1 with the share of the original read.
    static std::expected<void, RecordingError> rewrite(const QString& path, RecordingContainer container,
        std::atomic<double>& progress, Ending ending = Ending::finished);

    // Where the rewrite writes before it replaces `path`.
    static QString temporaryPath(const QString& path);
};

} // namespace tessaroy::recording
