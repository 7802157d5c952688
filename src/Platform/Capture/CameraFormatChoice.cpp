/*
 * Ranks a camera's formats by a tuple compared from left to right and lets a configure request
 * override the result. preferred() scores each format with the help of bestInterval() and
 * decodeCost(), then pairs the winner with its best interval. apply() starts from the current
 * choice, or from preferred() when there is none, then takes the requested size and last the
 * requested interval.
 */
#include "Platform/Capture/CameraFormatChoice.h"

#include "Platform/Capture/CameraPixelFormat.h"

namespace tessaroy::platform {

namespace {

int decodeCost(uint32_t code)
{
    switch (code) {
    case CameraPixelFormat::bgra:
        return 0;
    case CameraPixelFormat::nv12VideoRange:
    case CameraPixelFormat::nv21:
    case CameraPixelFormat::i420:
        return 1;
    case CameraPixelFormat::yuyv:
    case CameraPixelFormat::uyvy:
        return 2;
    default:
        return 3;
    }
}

CameraFormatDescription::FrameInterval bestInterval(const CameraFormatDescription& format)
{
    CameraFormatDescription::FrameInterval best {1, 30};
    double bestRate = -1;
    for (const auto& interval : format.frameIntervals) {
        const double rate = interval.framesPerSecond();
        if (rate <= 30.5 && rate > bestRate) {
            best = interval;
            bestRate = rate;
        }
    }
    // When each offered rate is above 30.5, the last entry is taken, the slowest where the driver
    // lists the fastest first: 60 and 50 fps give 50. An empty list keeps 1/30.
    if (bestRate < 0 && !format.frameIntervals.empty())
        best = format.frameIntervals.back();
    return best;
}

} // namespace

std::optional<CameraActiveFormat> CameraFormatChoice::preferred(
    const std::vector<CameraFormatDescription>& formats)
{
    const CameraFormatDescription* best = nullptr;
    auto score = [](const CameraFormatDescription& f) {
        const bool fits = f.width <= 1920 && f.height <= 1080;
        const double rate = bestInterval(f).framesPerSecond();
        // Area turns negative outside the limits, so the smallest oversize format wins when none
        // fits: 2560x1440 scores -3686400, above -8294400 for 3840x2160.
        return std::tuple(fits, fits ? int64_t(f.width) * f.height : -int64_t(f.width) * f.height,
            std::min(rate, 30.5), -decodeCost(f.pixelFormatCode));
    };
    for (const auto& format : formats) {
        if (!best || score(format) > score(*best))
            best = &format;
    }
    if (!best)
        return std::nullopt;
    return CameraActiveFormat {*best, bestInterval(*best)};
}

std::optional<CameraActiveFormat> CameraFormatChoice::apply(
    const std::vector<CameraFormatDescription>& formats, std::optional<CameraActiveFormat> current,
    const CameraBackend::FormatRequest& request)
{
    if (!current)
        current = preferred(formats);
    if (request.size) {
        const auto match
            = std::find_if(formats.begin(), formats.end(), [&](const CameraFormatDescription& f) {
                  return f.width == request.size->first && f.height == request.size->second;
              });
        if (match != formats.end())
            current = CameraActiveFormat {*match, bestInterval(*match)};
    }
    // Comes after the size, because a size match brings its own interval; the requested one is not
    // compared with frameIntervals.
    if (current && request.frameInterval)
        current->frameInterval = *request.frameInterval;
    return current;
}

} // namespace tessaroy::platform
