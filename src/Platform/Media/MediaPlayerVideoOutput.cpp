#include "Platform/Media/MediaPlayerVideoOutput.h"

#include <cmath>

namespace tessaroy::platform {

namespace {

constexpr std::int32_t nanosecondScale = 1'000'000'000;

std::int64_t toNanoseconds(const MediaTime& time)
{
    if (time.timescale == nanosecondScale)
        return time.value;
    return std::int64_t(std::llround(time.seconds() * 1e9));
}

} // namespace

MediaPlayerVideoOutput::MediaPlayerVideoOutput(const HostClock& hostClock,
    std::shared_ptr<PlaybackClock> clock, std::shared_ptr<VideoPictureQueue> queue)
    : hostClock_(hostClock)
    , clock_(std::move(clock))
    , queue_(std::move(queue))
{
}

MediaTime MediaPlayerVideoOutput::itemTimeForHostTime(std::int64_t hostNanoseconds) const
{
    return MediaTime(clock_->itemNanoseconds(hostNanoseconds), nanosecondScale);
}

MediaTime MediaPlayerVideoOutput::currentItemTime() const
{
    return itemTimeForHostTime(hostClock_.nowNanoseconds());
}

bool MediaPlayerVideoOutput::hasNewPixelBuffer(MediaTime itemTime) const
{
    return itemTime.isNumeric() && queue_->hasPictureDue(toNanoseconds(itemTime));
}

MediaPlayerVideoOutput::CopiedPixelBuffer MediaPlayerVideoOutput::copyPixelBuffer(
    MediaTime itemTime, std::int64_t latenessNanoseconds)
{
    if (!itemTime.isNumeric())
        return {};
    auto picture = queue_->takePictureDue(toNanoseconds(itemTime), latenessNanoseconds);
    if (!picture)
        return {};
    return {std::move(picture->buffer), MediaTime(picture->presentationNanoseconds, nanosecondScale)};
}

std::optional<MediaTime> MediaPlayerVideoOutput::nextDisplayTime() const
{
    const auto next = queue_->frontPresentationNanoseconds();
    if (!next)
        return std::nullopt;
    return MediaTime(*next, nanosecondScale);
}

} // namespace tessaroy::platform
