// The picture the detectors look at: a grey copy of a frame's luma, scaled down so that its
// width is at most `maxWidth` (never up), or at a width exactly for a detector whose window needs
// it. Detection cost grows with the pixel count: measured on
// a 1080p frame, 640 wide costs about twice 480, and at 320 faces of people a few metres away
// are lost, so 480 it is. Any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"

#include <opencv2/core.hpp>

#include <optional>

namespace tessaroy::platform {

struct VisionImage {
    static constexpr int defaultMaxWidth = 480;

    cv::Mat grey;

    // None for an empty buffer.
    static std::optional<VisionImage> from(const PixelBuffer& buffer, int maxWidth = defaultMaxWidth);
    // Scaled to `width` exactly, up or down, keeping the aspect; none for an empty buffer.
    static std::optional<VisionImage> atWidth(const PixelBuffer& buffer, int width);
    static VisionImage fromBgr(const cv::Mat& bgr, int maxWidth = defaultMaxWidth);
};

} // namespace tessaroy::platform
