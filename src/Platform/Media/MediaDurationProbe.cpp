/*
 * Opens the file in a blocking job, so the slow reading stays off the awaiting thread, and the
 * container is closed again before the job ends.
 */
#include "Platform/Media/MediaDurationProbe.h"

#include "Platform/Media/MediaContainer.h"
#include "Platform/Runtime/BlockingWork.h"

namespace tessaroy::platform {

QCoro::Task<std::expected<MediaTime, MediaError>> MediaDurationProbe::load(std::string path)
{
    auto probe = [path = std::move(path)]() -> std::expected<MediaTime, MediaError> {
        auto container = MediaContainer::open(path);
        if (!container)
            return std::unexpected(container.error());
        const std::int64_t nanoseconds = (*container)->durationNanoseconds();
        // An unknown length is a successful result, distinct from the errors of opening.
        if (nanoseconds < 0)
            return MediaTime::indefinite();
        return MediaTime(nanoseconds, 1'000'000'000);
    };
    co_return co_await BlockingWork::run(std::move(probe));
}

} // namespace tessaroy::platform
