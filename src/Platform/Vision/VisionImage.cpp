#include "Platform/Vision/VisionImage.h"

#include <opencv2/imgproc.hpp>

namespace tessaroy::platform {

namespace {

cv::Mat visionDownscaled(const cv::Mat& grey, int maxWidth)
{
    if (grey.cols <= maxWidth)
        return grey.clone();
    cv::Mat scaled;
    const double factor = double(maxWidth) / grey.cols;
    cv::resize(grey, scaled, cv::Size(maxWidth, std::max(1, int(grey.rows * factor))), 0, 0, cv::INTER_AREA);
    return scaled;
}

} // namespace

std::optional<VisionImage> VisionImage::from(const PixelBuffer& buffer, int maxWidth)
{
    if (buffer.width() <= 0 || buffer.height() <= 0)
        return std::nullopt;
    const PixelBuffer::ConstPlane plane = buffer.plane(0);
    // cv::Mat does not write through this view.
    auto* data = const_cast<std::uint8_t*>(plane.data);
    if (buffer.format() == PixelBufferFormat::bgra8) {
        const cv::Mat bgra(plane.height, plane.width, CV_8UC4, data, plane.bytesPerRow);
        cv::Mat grey;
        cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
        return VisionImage {visionDownscaled(grey, maxWidth)};
    }
    if (buffer.hasSixteenBitSamples()) {
        const cv::Mat luma(plane.height, plane.width, CV_16UC1, data, plane.bytesPerRow);
        cv::Mat grey;
        luma.convertTo(grey, CV_8U, 1.0 / 256);
        return VisionImage {visionDownscaled(grey, maxWidth)};
    }
    const cv::Mat luma(plane.height, plane.width, CV_8UC1, data, plane.bytesPerRow);
    return VisionImage {visionDownscaled(luma, maxWidth)};
}

VisionImage VisionImage::fromBgr(const cv::Mat& bgr, int maxWidth)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return {visionDownscaled(grey, maxWidth)};
}

} // namespace tessaroy::platform
