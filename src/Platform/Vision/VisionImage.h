// The picture the detectors look at: a grey copy of a frame's luma, scaled down so that its
// width is at most `maxWidth` (never up). Detection cost grows with the pixel count, and people
// and faces stay findable at this size. Any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"

#include <opencv2/core.hpp>

#include <optional>

namespace tessaroy::platform {

struct VisionImage {
    static constexpr int defaultMaxWidth = 640;

    cv::Mat grey;

    // None for an empty buffer.
    static std::optional<VisionImage> from(const PixelBuffer& buffer, int maxWidth = defaultMaxWidth);
    static VisionImage fromBgr(const cv::Mat& bgr, int maxWidth = defaultMaxWidth);
};

} // namespace tessaroy::platform
