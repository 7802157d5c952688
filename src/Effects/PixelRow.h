// One row of an effect image: four float planes, B, G, R and A, premultiplied, in 0...255, so that the row
// loops of the image stages vectorise and a row of a 1080p frame stays in the first-level cache. Owned by
// whoever computes the row; one thread at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tessaroy::effects {

class PixelRow {
public:
    enum Channel { blue, green, red, alpha };

    int width() const { return width_; }

    // Keeps the storage when it is large enough; the values are then unspecified.
    void resize(int width)
    {
        width_ = std::max(width, 0);
        if (stride_ < std::size_t(width_)) {
            stride_ = std::size_t(width_);
            values_.resize(4 * stride_);
        }
    }

    float* plane(Channel channel) { return values_.data() + std::size_t(channel) * stride_; }
    const float* plane(Channel channel) const { return values_.data() + std::size_t(channel) * stride_; }

    // Transparent black.
    void clear()
    {
        for (Channel c : {blue, green, red, alpha})
            std::fill_n(plane(c), width_, 0.0f);
    }

private:
    int width_ = 0;
    std::size_t stride_ = 0;
    std::vector<float> values_;
};

} // namespace tessaroy::effects
