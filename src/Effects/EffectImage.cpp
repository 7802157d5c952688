#include "Effects/EffectImage.h"

#include <cmath>

namespace tessaroy::effects {

EffectImage::EffectImage(cv::Rect extent, Producer producer)
    : node_(std::make_shared<Node>())
{
    node_->extent = extent;
    node_->producer = std::move(producer);
}

const cv::Mat& EffectImage::pixels() const
{
    std::call_once(node_->once, [node = node_.get()] { node->pixels = node->producer(); });
    return node_->pixels;
}

EffectImage EffectImage::translated(double dx, double dy) const
{
    cv::Rect moved = extent();
    moved.x += int(std::lround(dx));
    moved.y += int(std::lround(dy));
    return EffectImage(moved, [source = *this] { return source.pixels(); });
}

EffectImage EffectImage::cropped(cv::Rect rect) const
{
    const cv::Rect inside = extent() & rect;
    return EffectImage(inside, [source = *this, inside]() -> cv::Mat {
        if (inside.empty())
            return cv::Mat(0, 0, CV_32FC4);
        const cv::Rect local = inside - source.extent().tl();
        return source.pixels()(local);
    });
}

} // namespace tessaroy::effects
