#include "Platform/Vision/PeopleDetector.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace tessaroy::platform {

namespace {

constexpr double peopleMarginHalfway = 0.5;
// The detector's window holds a person with a margin around them; a person filling the frame
// fits it only once the picture is extended by about a sixth on every side.
constexpr int peopleBorderDivisor = 6;
constexpr double peopleLevelScale = 1.1;
// OpenCV's own bound: every size down to the picture's.
constexpr int peopleAllLevels = 64;
// A box of the larger copy overlapping one of the picture's this much is the same person.
constexpr double peopleSameFrom = 0.3;

} // namespace

PeopleDetector::PeopleDetector()
{
    hog_.setSVMDetector(cv::HOGDescriptor::getDefaultPeopleDetector());
}

PeopleDetector::Found PeopleDetector::find(const cv::Mat& grey, bool bordered, int levels)
{
    Found found;
    // The default window is 64 x 128; a picture smaller than that holds nobody we can find.
    if (grey.cols < hog_.winSize.width || grey.rows < hog_.winSize.height)
        return found;
    const int borderX = bordered ? grey.cols / peopleBorderDivisor : 0;
    const int borderY = bordered ? grey.rows / peopleBorderDivisor : 0;
    cv::Mat extended = grey;
    if (bordered)
        cv::copyMakeBorder(grey, extended, borderY, borderY, borderX, borderX, cv::BORDER_REPLICATE);
    hog_.nlevels = levels;
    hog_.detectMultiScale(
        extended, found.boxes, found.margins, 0, cv::Size(8, 8), cv::Size(), peopleLevelScale, 2.0, false);
    for (cv::Rect& box : found.boxes)
        box -= cv::Point(borderX, borderY);
    return found;
}

std::vector<VisionDetection> PeopleDetector::detect(const VisionImage& image)
{
    return detect(image, image);
}

std::vector<VisionDetection> PeopleDetector::detect(const VisionImage& image, const VisionImage& larger)
{
    const Found found = find(image.grey, true, peopleAllLevels);
    std::vector<VisionDetection> people;
    for (std::size_t index = 0; index < found.boxes.size(); ++index)
        people.push_back(VisionDetection::fromPixels(found.boxes[index], image.grey.size(),
            visionConfidence(found.margins[index], peopleMarginHalfway)));
    const double ratio = image.grey.cols > 0 ? double(larger.grey.cols) / image.grey.cols : 0;
    if (ratio <= 1)
        return people;
    // Up to the size one level under the picture's own window: the two meet with a level to spare.
    const int levels = int(std::ceil(std::log(ratio) / std::log(peopleLevelScale)));
    const Found small = find(larger.grey, false, levels);
    for (std::size_t index = 0; index < small.boxes.size(); ++index) {
        const cv::Rect& box = small.boxes[index];
        const cv::Rect inImage(int(std::lround(box.x / ratio)), int(std::lround(box.y / ratio)),
            int(std::lround(box.width / ratio)), int(std::lround(box.height / ratio)));
        const bool known = std::ranges::any_of(found.boxes,
            [&](const cv::Rect& other) { return visionOverlap(inImage, other) >= peopleSameFrom; });
        if (!known)
            people.push_back(VisionDetection::fromPixels(
                inImage, image.grey.size(), visionConfidence(small.margins[index], peopleMarginHalfway)));
    }
    return people;
}

} // namespace tessaroy::platform
