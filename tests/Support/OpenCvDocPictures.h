// Photographs of real people for the director's detectors, from Debian's opencv-doc package
// (installed for the tests by scripts/install-deps), read where the package puts them; and the
// pixel buffer a camera would hand over with such a picture. For tests and benchmarks that link
// OpenCV's imgcodecs and imgproc.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <string>

namespace tessaroy::test {

// Empty when the package is not installed.
inline cv::Mat openCvDocPicture(const std::string& name)
{
    return cv::imread("/usr/share/doc/opencv-doc/examples/data/" + name, cv::IMREAD_COLOR);
}

// Stamped with `hostTimeNanoseconds`, as a capture stamps its frames; 0: unstamped.
inline platform::SharedPixelBuffer bgraFrameOf(const cv::Mat& bgr, std::int64_t hostTimeNanoseconds = 0)
{
    auto buffer = platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, bgr.cols, bgr.rows).value();
    buffer->setHostTimeNanoseconds(hostTimeNanoseconds);
    const auto plane = buffer->mutablePlane(0);
    cv::Mat bgra(plane.height, plane.width, CV_8UC4, plane.data, plane.bytesPerRow);
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    return buffer;
}

} // namespace tessaroy::test
