// A picture recipe for the effects: an extent in pixels (top-left origin) and a way to compute the
// pixels, evaluated only when the command buffer that renders it runs, because the input texture holds
// its picture only then. Operations build new recipes without touching pixels. Evaluated pixels are
// 32-bit float, four channels in B, G, R, A order, premultiplied, 0...1; outside its extent an image is
// transparent black. Evaluation happens at most once per recipe. Cheap to copy; any thread.
#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <memory>

namespace tessaroy::effects {

class EffectImage {
public:
    // Produces a CV_32FC4 matrix of exactly the extent's size.
    using Producer = std::function<cv::Mat()>;

    EffectImage(cv::Rect extent, Producer producer);

    const cv::Rect& extent() const { return node_->extent; }
    // The pixels of the extent; computed on first use, then shared.
    const cv::Mat& pixels() const;

    // Moved by whole pixels (offsets are rounded): a positive x moves towards larger x.
    EffectImage translated(double dx, double dy) const;
    // Limited to the part of the extent inside `rect`.
    EffectImage cropped(cv::Rect rect) const;

private:
    struct Node {
        cv::Rect extent;
        Producer producer;
        std::once_flag once;
        cv::Mat pixels;
    };
    std::shared_ptr<Node> node_;
};

} // namespace tessaroy::effects
