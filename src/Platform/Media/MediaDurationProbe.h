// Reads how long a media file is without playing it: the file is opened on a worker thread and the
// awaiting coroutine resumes on its own thread. Only local files are opened. Indefinite when the
// container does not say. Stateless; await from any thread with an event loop.
#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/MediaTime.h"

#include <expected>
#include <string>

namespace tessaroy::platform {

class MediaDurationProbe {
public:
    MediaDurationProbe() = delete;

    static QCoro::Task<std::expected<MediaTime, MediaError>> load(std::string path);
};

} // namespace tessaroy::platform
