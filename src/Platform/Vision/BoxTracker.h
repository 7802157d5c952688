// Follows one box from frame to frame of the same stream with OpenCV's KCF tracker on grey
// pictures, much cheaper than finding it again: the detectors run now and then, and this carries
// what they found between. Not thread-safe: one per box on one worker.
#pragma once

#include "Platform/Vision/VisionImage.h"

#include <opencv2/core/types.hpp>
#include <opencv2/video/tracking.hpp>

#include <optional>

namespace tessaroy::platform {

class BoxTracker {
public:
    // `box` in the picture's pixels; a box the tracker cannot take is lost from the start.
    BoxTracker(const VisionImage& image, const cv::Rect& box);

    // Where the box went in the next picture of the stream; none once it is lost.
    std::optional<cv::Rect> follow(const VisionImage& image);

private:
    cv::Ptr<cv::Tracker> tracker_;
};

} // namespace tessaroy::platform
