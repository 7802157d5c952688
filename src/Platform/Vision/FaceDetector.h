// Frontal faces: OpenCV's Haar cascade "haarcascade_frontalface_default.xml" from the opencv-data
// package. The number of agreeing windows becomes the confidence, one half at the minimum of
// three. Not thread-safe: one detector per worker.
#pragma once

#include "Platform/Vision/VisionDetection.h"
#include "Platform/Vision/VisionImage.h"

#include <QString>

#include <opencv2/objdetect.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::platform {

class FaceDetector {
public:
    static QString defaultCascadePath();

    // None when the cascade cannot be read.
    static std::optional<FaceDetector> load(const QString& cascadePath = defaultCascadePath());

    std::vector<VisionDetection> detect(const VisionImage& image);

private:
    explicit FaceDetector(std::shared_ptr<cv::CascadeClassifier> cascade);

    std::shared_ptr<cv::CascadeClassifier> cascade_;
};

} // namespace tessaroy::platform
