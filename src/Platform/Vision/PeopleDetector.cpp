#include "Platform/Vision/PeopleDetector.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace tessaroy::platform {

namespace {

constexpr double peopleMarginHalfway = 0.5;
// The detector's window holds a person with a margin around them; a person filling the frame
// fits it only once the picture is extended by about a sixth on every side.
constexpr int peopleBorderDivisor = 6;
constexpr double peopleLevelScale = 1.1;
// OpenCV's own bound: every size down to the picture's.
constexpr int peopleAllLevels = 64;
// Windows agreeing on a person before they count, and how near their boxes must be: OpenCV's
// grouping defaults for HOG.
constexpr int peopleGroupThreshold = 2;
constexpr double peopleGroupEps = 0.2;

struct Level {
    const cv::Mat* picture = nullptr;
    // Where a window under `wholeBelowHeight` must lie, in `picture`'s pixels.
    cv::Rect inside;
    int wholeBelowHeight = 0;
    double scale = 1;
    std::vector<cv::Rect>* boxes = nullptr;
    std::vector<double>* margins = nullptr;
};

} // namespace

PeopleDetector::PeopleDetector()
{
    hog_.setSVMDetector(cv::HOGDescriptor::getDefaultPeopleDetector());
}

std::vector<double> PeopleDetector::levelScales(cv::Size picture, int levels) const
{
    std::vector<double> scales;
    double scale = 1;
    for (int level = 0; level < levels; ++level) {
        if (cvRound(picture.width / scale) < hog_.winSize.width
            || cvRound(picture.height / scale) < hog_.winSize.height)
            break;
        scales.push_back(scale);
        scale *= peopleLevelScale;
    }
    return scales;
}

void PeopleDetector::findEach(std::vector<Search>& searches) const
{
    // Every window size of every picture is a job of its own; the jobs go to a few threads, so one
    // detection's latency falls with the cores free while its CPU cost stays what it was.
    std::vector<std::vector<std::vector<cv::Rect>>> boxes(searches.size());
    std::vector<std::vector<std::vector<double>>> margins(searches.size());
    std::vector<Level> levels;
    for (std::size_t index = 0; index < searches.size(); ++index) {
        const std::vector<double> scales
            = levelScales(searches[index].picture.size(), searches[index].levels);
        boxes[index].resize(scales.size());
        margins[index].resize(scales.size());
        for (std::size_t level = 0; level < scales.size(); ++level)
            levels.push_back(
                {&searches[index].picture, searches[index].inside, searches[index].wholeBelowHeight,
                    scales[level], &boxes[index][level], &margins[index][level]});
    }
    // Largest first, so the last jobs taken are the quick ones.
    std::ranges::sort(levels, std::greater {},
        [](const Level& level) { return double(level.picture->total()) / (level.scale * level.scale); });
    std::atomic<std::size_t> next {0};
    const auto work = [&] {
        std::vector<cv::Point> hits;
        std::vector<double> weights;
        cv::Mat scaled;
        for (std::size_t index = next++; index < levels.size(); index = next++) {
            const Level& level = levels[index];
            const cv::Size size(
                cvRound(level.picture->cols / level.scale), cvRound(level.picture->rows / level.scale));
            if (size == level.picture->size())
                scaled = *level.picture;
            else
                cv::resize(*level.picture, scaled, size, 0, 0, cv::INTER_LINEAR_EXACT);
            hog_.detect(scaled, hits, weights, 0, cv::Size(8, 8), cv::Size());
            const cv::Size window(
                cvRound(hog_.winSize.width * level.scale), cvRound(hog_.winSize.height * level.scale));
            for (std::size_t hit = 0; hit < hits.size(); ++hit) {
                const cv::Rect box(cvRound(hits[hit].x * level.scale), cvRound(hits[hit].y * level.scale),
                    window.width, window.height);
                if (window.height < level.wholeBelowHeight && (box & level.inside) != box)
                    continue;
                level.boxes->push_back(box);
                level.margins->push_back(weights[hit]);
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (int helper = 1; helper < searchThreads; ++helper)
            helpers.emplace_back(work);
        work();
    }
    for (std::size_t index = 0; index < searches.size(); ++index) {
        Found& found = searches[index].found;
        for (std::size_t level = 0; level < boxes[index].size(); ++level) {
            found.boxes.insert(found.boxes.end(), boxes[index][level].begin(), boxes[index][level].end());
            found.margins.insert(
                found.margins.end(), margins[index][level].begin(), margins[index][level].end());
        }
        hog_.groupRectangles(found.boxes, found.margins, peopleGroupThreshold, peopleGroupEps);
        for (cv::Rect& box : found.boxes)
            box &= cv::Rect(cv::Point(), searches[index].picture.size());
    }
}

std::vector<VisionDetection> PeopleDetector::detect(const VisionImage& image)
{
    return detect(image, image);
}

std::vector<VisionDetection> PeopleDetector::detect(const VisionImage& image, const VisionImage& larger)
{
    std::vector<VisionDetection> people;
    // The default window is 64 x 128; a picture smaller than that holds nobody we can find.
    if (image.grey.cols < hog_.winSize.width || image.grey.rows < hog_.winSize.height)
        return people;
    const int borderX = image.grey.cols / peopleBorderDivisor;
    const int borderY = image.grey.rows / peopleBorderDivisor;
    cv::Mat extended;
    cv::copyMakeBorder(image.grey, extended, borderY, borderY, borderX, borderX, cv::BORDER_REPLICATE);
    const double ratio = image.grey.cols > 0 ? double(larger.grey.cols) / image.grey.cols : 0;
    std::vector<Search> searches {
        {extended, peopleAllLevels, cv::Rect(borderX, borderY, image.grey.cols, image.grey.rows),
            int(borderFromHeightShare * image.grey.rows), {}}};
    // Up to the size one level under the picture's own window: the two meet with a level to spare.
    if (ratio > 1 && larger.grey.cols >= hog_.winSize.width && larger.grey.rows >= hog_.winSize.height)
        searches.push_back(
            {larger.grey, int(std::ceil(std::log(ratio) / std::log(peopleLevelScale))), {}, 0, {}});
    findEach(searches);

    const Found& found = searches[0].found;
    std::vector<cv::Rect> inPicture;
    for (std::size_t index = 0; index < found.boxes.size(); ++index) {
        const cv::Rect box = found.boxes[index] - cv::Point(borderX, borderY);
        inPicture.push_back(box);
        people.push_back(VisionDetection::fromPixels(
            box, image.grey.size(), visionConfidence(found.margins[index], peopleMarginHalfway)));
    }
    if (searches.size() < 2)
        return people;
    const Found& small = searches[1].found;
    for (std::size_t index = 0; index < small.boxes.size(); ++index) {
        const cv::Rect& box = small.boxes[index];
        const cv::Rect inImage(int(std::lround(box.x / ratio)), int(std::lround(box.y / ratio)),
            int(std::lround(box.width / ratio)), int(std::lround(box.height / ratio)));
        const bool known = std::ranges::any_of(
            inPicture, [&](const cv::Rect& other) { return visionSameOne(inImage, other); });
        if (!known)
            people.push_back(VisionDetection::fromPixels(
                inImage, image.grey.size(), visionConfidence(small.margins[index], peopleMarginHalfway)));
    }
    return people;
}

} // namespace tessaroy::platform
