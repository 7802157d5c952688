#include "Platform/Vision/BoxTracker.h"

#include <opencv2/tracking.hpp>

namespace tessaroy::platform {

namespace {

cv::TrackerKCF::Params boxTrackerParameters()
{
    cv::TrackerKCF::Params parameters;
    // The pictures are grey; colour names would ask for three channels, and without them there is
    // nothing to compress.
    parameters.desc_npca = cv::TrackerKCF::GRAY;
    parameters.desc_pca = 0;
    parameters.compress_feature = false;
    return parameters;
}

} // namespace

BoxTracker::BoxTracker(const VisionImage& image, const cv::Rect& box)
    : tracker_(cv::TrackerKCF::create(boxTrackerParameters()))
{
    // OpenCV reports a box it cannot follow by throwing; it stays inside this file.
    try {
        tracker_->init(image.grey, box & cv::Rect(0, 0, image.grey.cols, image.grey.rows));
    } catch (const cv::Exception&) {
        tracker_.reset();
    }
}

std::optional<cv::Rect> BoxTracker::follow(const VisionImage& image)
{
    if (!tracker_)
        return std::nullopt;
    cv::Rect box;
    try {
        if (tracker_->update(image.grey, box) && box.area() > 0)
            return box;
    } catch (const cv::Exception&) {
    }
    tracker_.reset();
    return std::nullopt;
}

} // namespace tessaroy::platform
