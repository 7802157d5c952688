/*
 * Loads a Haar cascade and runs it over a contrast-equalised copy of the grey picture, turning
 * each pixel box and its count of agreeing windows into a detection.
 */
#include "Platform/Vision/FaceDetector.h"

#include <opencv2/imgproc.hpp>

namespace tessaroy::platform {

namespace {

// Used both as the cascade's threshold and as the base of the confidence, so changing it shifts
// both.
constexpr int faceMinimumNeighbours = 3;

} // namespace

QString FaceDetector::defaultCascadePath()
{
    return QStringLiteral("/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml");
}

std::optional<FaceDetector> FaceDetector::load(const QString& cascadePath)
{
    auto cascade = std::make_shared<cv::CascadeClassifier>();
    if (!cascade->load(cascadePath.toStdString()))
        return std::nullopt;
    return FaceDetector(std::move(cascade));
}

FaceDetector::FaceDetector(std::shared_ptr<cv::CascadeClassifier> cascade)
    : cascade_(std::move(cascade))
{
}

std::vector<VisionDetection> FaceDetector::detect(const VisionImage& image)
{
    cv::Mat equalised;
    cv::equalizeHist(image.grey, equalised);
    std::vector<cv::Rect> boxes;
    std::vector<int> neighbours;
    // The search window grows by a tenth at each step from 24 by 24 pixels, so smaller faces are
    // not found. Boxes and neighbours are filled in parallel, one count per box.
    cascade_->detectMultiScale(equalised, boxes, neighbours, 1.1, faceMinimumNeighbours, 0, cv::Size(24, 24));
    std::vector<VisionDetection> faces;
    for (std::size_t index = 0; index < boxes.size(); ++index)
        faces.push_back(VisionDetection::fromPixels(
            boxes[index], image.grey.size(), visionConfidence(neighbours[index], faceMinimumNeighbours)));
    return faces;
}

} // namespace tessaroy::platform
