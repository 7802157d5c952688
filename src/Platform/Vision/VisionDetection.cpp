/*
 * Converts boxes between y-down pixels and normalised y-up coordinates, turns scores into
 * confidences, and judges by overlap whether two boxes mark one subject.
 */
#include "Platform/Vision/VisionDetection.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::platform {

VisionDetection VisionDetection::fromPixels(const cv::Rect& pixels, cv::Size image, float confidence)
{
    // Clipped first, so a box reaching past the edge keeps only its visible part.
    const cv::Rect inside = pixels & cv::Rect(0, 0, image.width, image.height);
    const double width = double(inside.width) / image.width;
    const double height = double(inside.height) / image.height;
    const double x = double(inside.x) / image.width;
    // The lower edge becomes y: 20 down and 30 high in 100 rows gives 0.5.
    const double bottom = 1.0 - double(inside.y + inside.height) / image.height;
    return {QRectF(x, bottom, width, height), confidence};
}

cv::Rect VisionDetection::toPixels(cv::Size image) const
{
    const int top = int(std::lround((1.0 - boundingBox.y() - boundingBox.height()) * image.height));
    return {int(std::lround(boundingBox.x() * image.width)), top,
        int(std::lround(boundingBox.width() * image.width)),
        int(std::lround(boundingBox.height() * image.height))};
}

float visionConfidence(double score, double halfway)
{
    // Negated so that NaN gives 0 too.
    if (!(score > 0))
        return 0;
    return float(score / (score + halfway));
}

double visionOverlap(const cv::Rect& a, const cv::Rect& b)
{
    const double shared = (a & b).area();
    const double joined = double(a.area()) + double(b.area()) - shared;
    return joined > 0 ? shared / joined : 0;
}

bool visionSameOne(const cv::Rect& a, const cv::Rect& b)
{
    constexpr double sameFromOverlap = 0.3;
    constexpr double sameFromSmallerInside = 0.7;
    const double smaller = std::min(a.area(), b.area());
    // A 40 x 40 part inside a 40 x 160 box overlaps by 0.25 and passes only the second test; an
    // empty box would always pass it without `smaller > 0`.
    return visionOverlap(a, b) >= sameFromOverlap
        || (smaller > 0 && (a & b).area() >= sameFromSmallerInside * smaller);
}

} // namespace tessaroy::platform
