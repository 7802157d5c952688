// Follows one box from frame to frame of the same stream on grey pictures, much cheaper than finding
// it again: the detectors run now and then, and this carries what they found between. Each frame
// the box's last picture is looked for near where it was (normalised cross-correlation, within a
// quarter of its longer side); the match's score, from 0 to 1, says how sure the step is, and a box
// whose best match scores below one third is lost. Asked to, it also loses a box whose picture has
// come to look unlike the one it started from: what it held has left it, and it went on with the
// ground. Not thread-safe: one per box on one worker.
#pragma once

#include "Platform/Vision/VisionImage.h"

#include <opencv2/core.hpp>

#include <optional>

namespace tessaroy::platform {

class BoxTracker {
public:
    // `box` in the picture's pixels; a box with nothing of the picture in it is lost from the start.
    // `startLikenessLostBelow`: the least a step's picture must match the first one (0 to 1, from the
    // same measure as the score); 0 never loses a box for that.
    BoxTracker(const VisionImage& image, const cv::Rect& box, float startLikenessLostBelow = 0);

    // Where the box went in the next picture of the stream; none once it is lost. Without
    // `askLikeness` the likeness to the start is not asked on this step, only the step's own match.
    std::optional<cv::Rect> follow(const VisionImage& image, bool askLikeness = true);
    // The score of the last step: 1 at the start, then how well the box's picture matched.
    float score() const { return score_; }

private:
    cv::Mat picture_;
    cv::Mat start_;
    float startLikenessLostBelow_;
    cv::Rect box_;
    float score_ = 1;
};

} // namespace tessaroy::platform
