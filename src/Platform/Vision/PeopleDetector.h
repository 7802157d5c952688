// Whole people standing in a picture: OpenCV's HOG descriptor with its default people SVM. The
// SVM margin becomes the confidence with a halfway point of 0.5. HOG finds only people taller than
// its window: those smaller are looked for on a larger copy of the picture, at the window's sizes
// only up to where the picture itself takes over, and without the border that lets a person filling
// the picture fit the window (the picture itself finds them), which keeps the larger copy's cost
// down. Not thread-safe: one detector per worker.
#pragma once

#include "Platform/Vision/VisionDetection.h"
#include "Platform/Vision/VisionImage.h"

#include <opencv2/objdetect.hpp>

#include <vector>

namespace tessaroy::platform {

class PeopleDetector {
public:
    PeopleDetector();

    std::vector<VisionDetection> detect(const VisionImage& image);
    // People of every size in `image`, and those under its window's height in `larger`, the same
    // picture scaled up; in `image`'s coordinates. A `larger` no wider than `image` adds nothing.
    std::vector<VisionDetection> detect(const VisionImage& image, const VisionImage& larger);

private:
    struct Found {
        std::vector<cv::Rect> boxes;
        std::vector<double> margins;
    };

    // In `grey`'s pixels; `levels`: how many window sizes, each 1.1 times the last, from the window's own.
    Found find(const cv::Mat& grey, bool bordered, int levels);

    cv::HOGDescriptor hog_;
};

} // namespace tessaroy::platform
