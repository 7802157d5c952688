/*
 * Carries a box forward by template matching: the constructor cuts its pixels out of the first
 * picture, and each successful step cuts them afresh at the new place for the next step to look
 * for. An empty picture_ marks the box as lost, and no later call revives it.
 */
#include "Platform/Vision/BoxTracker.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace tessaroy::platform {

namespace {

constexpr int boxTrackerSearchDivisor = 4;
constexpr double boxTrackerLostBelow = 1.0 / 3;

} // namespace

BoxTracker::BoxTracker(const VisionImage& image, const cv::Rect& box, float startLikenessLostBelow)
    : startLikenessLostBelow_(startLikenessLostBelow)
    , box_(box & cv::Rect(0, 0, image.grey.cols, image.grey.rows))
{
    if (box_.area() > 0) {
        // start_ shares these pixels. Later steps give picture_ a new clone instead of writing
        // into them, so the first look survives.
        picture_ = image.grey(box_).clone();
        start_ = picture_;
    }
}

std::optional<cv::Rect> BoxTracker::follow(const VisionImage& image, bool askLikeness)
{
    if (picture_.empty() || image.grey.cols < box_.width || image.grey.rows < box_.height) {
        picture_.release();
        return std::nullopt;
    }
    // An 80 by 40 box gets a margin of 20: away from the edges the search area is 120 by 80, with
    // 41 by 41 positions to score.
    const int margin = std::max(1, std::max(box_.width, box_.height) / boxTrackerSearchDivisor);
    const cv::Rect search
        = cv::Rect(box_.x - margin, box_.y - margin, box_.width + 2 * margin, box_.height + 2 * margin)
        & cv::Rect(0, 0, image.grey.cols, image.grey.rows);
    double best = 0;
    cv::Point at;
    if (search.width >= box_.width && search.height >= box_.height) {
        cv::Mat scores;
        cv::matchTemplate(image.grey(search), picture_, scores, cv::TM_CCOEFF_NORMED);
        cv::minMaxLoc(scores, nullptr, &best, nullptr, &at);
    }
    // A flat picture matches nothing: its score is not a number.
    if (!(best >= boxTrackerLostBelow)) {
        picture_.release();
        return std::nullopt;
    }
    const cv::Rect moved(search.x + at.x, search.y + at.y, box_.width, box_.height);
    if (askLikeness && startLikenessLostBelow_ > 0) {
        cv::Mat likeness;
        cv::matchTemplate(image.grey(moved), start_, likeness, cv::TM_CCOEFF_NORMED);
        // Both pictures have the same size, so the result holds a single score.
        if (!(likeness.at<float>(0, 0) >= startLikenessLostBelow_)) {
            picture_.release();
            return std::nullopt;
        }
    }
    // Rounding can lift a perfect match slightly above 1.
    score_ = float(std::min(best, 1.0));
    box_ = moved;
    picture_ = image.grey(box_).clone();
    return box_;
}

} // namespace tessaroy::platform
