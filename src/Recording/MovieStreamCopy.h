// What the two stream copies of a finished movie share (the rewrite of a fragmented recording into
// the ordinary form, and the export of a played range of one media file): opening the source,
// setting up a mov/mp4 output with copies of its streams, and writing through a temporary file
// beside the target that replaces it in one rename() only once it is complete.
#pragma once

#include "Recording/RecorderConfiguration.h"
#include "Recording/RecordingError.h"

#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <vector>

struct AVFormatContext;

namespace tessaroy::recording::movie_copy {

struct InputClose {
    void operator()(AVFormatContext* context) const;
};

struct OutputFree {
    void operator()(AVFormatContext* context) const;
};

using Input = std::unique_ptr<AVFormatContext, InputClose>;

struct Output {
    std::unique_ptr<AVFormatContext, OutputFree> context;
    // For each input stream, its output stream, or -1 where it is left out.
    std::vector<int> streamIndex;
};

// Opens `path` with its stream information read.
std::expected<Input, RecordingError> openInput(const QString& path);

// A mov/mp4 (+faststart for mp4) output at `target` with its header written, holding copies of the
// input's streams, or only of its pictures and sound when `picturesAndSoundOnly`.
std::expected<Output, RecordingError> openOutput(
    AVFormatContext& input, const QString& target, RecordingContainer container, bool picturesAndSoundOnly);

// Runs `write` with a temporary path beside `target`, then renames it over `target`; on any failure
// the temporary file is removed and `target` is left as it was.
std::expected<void, RecordingError> writeThroughTemporary(
    const QString& target, const std::function<std::expected<void, RecordingError>(const QString&)>& write);

} // namespace tessaroy::recording::movie_copy
