/*
 * Builds the format value from the platform's description, copying the rate ranges in their given
 * order.
 */
#include "Devices/VideoFormatInfo.h"

namespace tessaroy::devices {

VideoFormatInfo::FrameRateRange VideoFormatInfo::FrameRateRange::from(
    const platform::CameraFormatDescription::FrameRateRange& range)
{
    return {range.minFrameRate, range.maxFrameRate};
}

VideoFormatInfo VideoFormatInfo::from(const platform::CameraFormatDescription& format)
{
    VideoFormatInfo info;
    // The numeric code is written in decimal, not as four characters; `pixelFormat` repeats this
    // text and `id` starts with it, so it is set first.
    info.mediaSubType = std::to_string(format.pixelFormatCode);
    info.pixelFormat = info.mediaSubType;
    info.id = info.mediaSubType + "_" + std::to_string(format.width) + "x" + std::to_string(format.height);
    info.dimensions = {double(format.width), double(format.height)};
    for (const auto& range : format.frameRateRanges)
        info.frameRateRanges.push_back(FrameRateRange::from(range));
    return info;
}

} // namespace tessaroy::devices
