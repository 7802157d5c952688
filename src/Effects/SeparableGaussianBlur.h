// A Gaussian blur of BGRA8 pictures with the taps OpenCV uses for 8-bit images of the same sigma and
// replicated borders, so it matches cv::GaussianBlur within one 8-bit step, but faster: two symmetric
// passes (down the columns, then along the rows, each working out two neighbouring outputs at once) in
// 16-bit fixed point rounded at every tap, with AVX2 where the processor has it, in blocks of rows and
// cache-sized strips, on three samples a pixel where the input is opaque (alpha stays 255); rows in
// parallel on the shared worker pool, each worker keeping its buffers from frame to frame. Made per frame
// from the sigma; a plain value, any thread.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace tessaroy::effects {

class SeparableGaussianBlur {
public:
    // A sigma above 0.
    explicit SeparableGaussianBlur(double sigma);

    int radius() const { return int(columnWeights_.size()) - 1; }
    // `input` and `output` are distinct CV_8UC4 matrices of one size.
    void apply(const cv::Mat& input, cv::Mat& output) const;

private:
    // The taps from the centre outwards in 1/32768 (the centre's halved, as it meets a doubled pixel);
    // the row pass's twice as much.
    std::vector<std::int16_t> columnWeights_;
    std::vector<std::int16_t> rowWeights_;
};

} // namespace tessaroy::effects
