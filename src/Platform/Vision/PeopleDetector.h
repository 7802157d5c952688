// Whole people standing in a picture: OpenCV's HOG descriptor with its default people SVM. The
// SVM margin becomes the confidence with a halfway point of 0.5. Not thread-safe: one detector
// per worker.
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

private:
    cv::HOGDescriptor hog_;
};

} // namespace tessaroy::platform
