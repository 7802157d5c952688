// Whole people standing in a picture: OpenCV's HOG descriptor with its default people SVM. The
// SVM margin becomes the confidence with a halfway point of 0.5. The picture is extended at its
// edges so that a person filling it fits the window; only windows nearly as tall as the picture may
// reach into that border, whose stripes beside a pole or a sign at the edge look like legs. HOG
// finds only people taller than its window: those smaller are looked for on a larger copy of the
// picture, at the window's sizes only up to where the picture itself takes over, and without the
// border (the picture itself finds those filling it), which keeps the larger copy's cost down. One
// detection's window sizes are looked at on `searchThreads` threads at once. Not thread-safe: one
// detector per worker.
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

    static constexpr int searchThreads = 3;
    // Windows under this share of the picture's height hold a person who fits the picture itself:
    // one reaching into the border would take its stripes, beside a pole or a sign at the edge, for
    // legs.
    static constexpr double borderFromHeightShare = 0.75;

private:
    struct Found {
        std::vector<cv::Rect> boxes;
        std::vector<double> margins;
    };
    // `levels`: how many window sizes, each 1.1 times the last, from the window's own; windows under
    // `wholeBelowHeight` count only wholly `inside`; what is found is in `picture`'s pixels.
    struct Search {
        cv::Mat picture;
        int levels = 1;
        cv::Rect inside;
        int wholeBelowHeight = 0;
        Found found;
    };

    // The scales `picture` is shrunk by, one a window size, down to where it holds one window.
    std::vector<double> levelScales(cv::Size picture, int levels) const;
    void findEach(std::vector<Search>& searches) const;

    cv::HOGDescriptor hog_;
};

} // namespace tessaroy::platform
