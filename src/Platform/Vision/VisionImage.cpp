/*
 * Makes the grey picture from a frame or a BGR matrix in two steps: reduce to 8-bit grey, then
 * scale. The grey step may return a mere view of the frame's memory, so the scaling step must
 * always produce new pixels; the finished picture then does not depend on the buffer.
 */
#include "Platform/Vision/VisionImage.h"

#include <opencv2/imgproc.hpp>

namespace tessaroy::platform {

namespace {

cv::Mat visionDownscaled(const cv::Mat& grey, int maxWidth)
{
    // Cloned even at its own size, since `grey` may be a view of the buffer.
    if (grey.cols <= maxWidth)
        return grey.clone();
    cv::Mat scaled;
    const double factor = double(maxWidth) / grey.cols;
    // The height is truncated but kept at 1 or more, as resize rejects an empty size: 1920 x 1080
    // at 480 gives 270 rows, 1920 x 3 gives 1.
    cv::resize(grey, scaled, cv::Size(maxWidth, std::max(1, int(grey.rows * factor))), 0, 0, cv::INTER_AREA);
    return scaled;
}

// The frame's luma as 8-bit grey, at its own size; empty for an empty buffer.
cv::Mat visionGrey(const PixelBuffer& buffer)
{
    if (buffer.width() <= 0 || buffer.height() <= 0)
        return {};
    const PixelBuffer::ConstPlane plane = buffer.plane(0);
    // cv::Mat does not write through this view.
    auto* data = const_cast<std::uint8_t*>(plane.data);
    cv::Mat grey;
    if (buffer.format() == PixelBufferFormat::bgra8) {
        const cv::Mat bgra(plane.height, plane.width, CV_8UC4, data, plane.bytesPerRow);
        cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
    } else if (buffer.hasSixteenBitSamples()) {
        const cv::Mat luma(plane.height, plane.width, CV_16UC1, data, plane.bytesPerRow);
        // Keeps the high byte's range: 32768 becomes 128, and 65535 rounds to 256, which saturates
        // to 255.
        luma.convertTo(grey, CV_8U, 1.0 / 256);
    } else {
        // A view of the buffer: whoever scales it copies it.
        grey = cv::Mat(plane.height, plane.width, CV_8UC1, data, plane.bytesPerRow);
    }
    return grey;
}

} // namespace

std::optional<VisionImage> VisionImage::from(const PixelBuffer& buffer, int maxWidth)
{
    const cv::Mat grey = visionGrey(buffer);
    if (grey.empty())
        return std::nullopt;
    return VisionImage {visionDownscaled(grey, maxWidth)};
}

std::optional<VisionImage> VisionImage::atWidth(const PixelBuffer& buffer, int width)
{
    const cv::Mat grey = visionGrey(buffer);
    if (grey.empty())
        return std::nullopt;
    // An equal width goes this way too, for the clone.
    if (grey.cols >= width)
        return VisionImage {visionDownscaled(grey, width)};
    cv::Mat scaled;
    const double factor = double(width) / grey.cols;
    cv::resize(grey, scaled, cv::Size(width, std::max(1, int(grey.rows * factor))), 0, 0, cv::INTER_LINEAR);
    return VisionImage {scaled};
}

VisionImage VisionImage::fromBgr(const cv::Mat& bgr, int maxWidth)
{
    cv::Mat grey;
    // `bgr` must hold pixels: cvtColor throws on an empty matrix.
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return {visionDownscaled(grey, maxWidth)};
}

} // namespace tessaroy::platform
