// One capture format of a camera: its pixel-format code (as decimal text), size and frame-rate
// ranges. A plain value; any thread.
#pragma once

#include "Platform/Capture/CameraFormatDescription.h"

#include <string>
#include <vector>

namespace tessaroy::devices {

struct VideoFormatInfo {
    struct FrameRateRange {
        double minFrameRate = 0;
        double maxFrameRate = 0;
        static FrameRateRange from(const platform::CameraFormatDescription::FrameRateRange& range);
        bool operator==(const FrameRateRange&) const = default;
    };
    struct Dimensions {
        double width = 0;
        double height = 0;
        bool operator==(const Dimensions&) const = default;
    };

    // "<subtype>_<width>x<height>", e.g. "875704438_1920x1080"; shared by formats that differ
    // only in their rates.
    std::string id;
    std::string mediaSubType;
    Dimensions dimensions;
    std::vector<FrameRateRange> frameRateRanges;
    std::string pixelFormat;

    static VideoFormatInfo from(const platform::CameraFormatDescription& format);
    bool operator==(const VideoFormatInfo&) const = default;
};

} // namespace tessaroy::devices
