// One thing a detector found: its box in normalised coordinates with the origin at the bottom left
// and y up, and a confidence from 0 to 1. Boxes are converted once, here, from the image's pixel
// rectangle (origin top left, y down). Any thread.
#pragma once

#include <QRectF>

#include <opencv2/core/types.hpp>

namespace tessaroy::platform {

struct VisionDetection {
    QRectF boundingBox;
    float confidence = 0;

    static VisionDetection fromPixels(const cv::Rect& pixels, cv::Size image, float confidence);
    // Back to the image's pixel rectangle, for whoever follows the box in that image.
    cv::Rect toPixels(cv::Size image) const;
};

// The one mapping from a detector's raw score (an SVM margin, a count of agreeing windows; 0 or
// more) to a confidence: score / (score + halfway), so 0 gives 0, `halfway` gives one half and
// larger scores approach 1. Negative scores give 0.
float visionConfidence(double score, double halfway);

// Intersection over union of two pixel rectangles; 0 when both are empty.
double visionOverlap(const cv::Rect& a, const cv::Rect& b);
// Whether two boxes found or followed in one picture hold the same person or face: they overlap by
// an intersection over union of 0.3 or more, or the smaller lies mostly inside the larger (a part of
// a person, their legs, boxed apart from the whole).
bool visionSameOne(const cv::Rect& a, const cv::Rect& b);

} // namespace tessaroy::platform
