#include "Platform/Vision/PeopleDetector.h"

#include <opencv2/core.hpp>

namespace tessaroy::platform {

namespace {

constexpr double peopleMarginHalfway = 0.5;
// The detector's window holds a person with a margin around them; a person filling the frame
// fits it only once the picture is extended by about a sixth on every side.
constexpr int peopleBorderDivisor = 6;

} // namespace

PeopleDetector::PeopleDetector()
{
    hog_.setSVMDetector(cv::HOGDescriptor::getDefaultPeopleDetector());
}

std::vector<VisionDetection> PeopleDetector::detect(const VisionImage& image)
{
    // The default window is 64 x 128; a picture smaller than that holds nobody we can find.
    if (image.grey.cols < hog_.winSize.width || image.grey.rows < hog_.winSize.height)
        return {};
    const int borderX = image.grey.cols / peopleBorderDivisor;
    const int borderY = image.grey.rows / peopleBorderDivisor;
    cv::Mat extended;
    cv::copyMakeBorder(image.grey, extended, borderY, borderY, borderX, borderX, cv::BORDER_REPLICATE);
    std::vector<cv::Rect> boxes;
    std::vector<double> margins;
    hog_.detectMultiScale(extended, boxes, margins, 0, cv::Size(8, 8), cv::Size(), 1.1, 2.0, false);
    std::vector<VisionDetection> people;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const cv::Rect inPicture = boxes[index] - cv::Point(borderX, borderY);
        people.push_back(VisionDetection::fromPixels(
            inPicture, image.grey.size(), visionConfidence(margins[index], peopleMarginHalfway)));
    }
    return people;
}

} // namespace tessaroy::platform
