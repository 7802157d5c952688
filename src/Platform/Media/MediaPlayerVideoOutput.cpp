#include "Platform/Media/MediaPlayerVideoOutput.h"

#include <cmath>

namespace tessaroy::platform {

namespace {

constexpr std::int32_t nanosecondTimescale = 1'000'000'000;

std::int64_t outputNanoseconds(const MediaTime& time)
{
    if (time.timescale == nanosecondTimescale)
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
    return MediaTime(clock_->itemNanoseconds(hostNanoseconds), nanosecondTimescale);
}

MediaTime MediaPlayerVideoOutput::currentItemTime() const
{
    return itemTimeForHostTime(hostClock_.nowNanoseconds());
}

bool MediaPlayerVideoOutput::hasNewPixelBuffer(MediaTime itemTime) const
{
    return itemTime.isNumeric() && queue_->hasPictureDue(outputNanoseconds(itemTime));
}

MediaPlayerVideoOutput::CopiedPixelBuffer MediaPlayerVideoOutput::copyPixelBuffer(
    MediaTime itemTime, std::int64_t latenessNanoseconds)
{
    if (!itemTime.isNumeric())
        return {};
    auto picture = queue_->takePictureDue(outputNanoseconds(itemTime), latenessNanoseconds);
    if (!picture)
        return {};
    return {std::move(picture->buffer), MediaTime(picture->presentationNanoseconds, nanosecondTimescale)};
}

std::optional<MediaTime> MediaPlayerVideoOutput::nextDisplayTime() const
{
    const auto next = queue_->frontPresentationNanoseconds();
    if (!next)
        return std::nullopt;
    return MediaTime(*next, nanosecondTimescale);
}

} // namespace tessaroy::platform
