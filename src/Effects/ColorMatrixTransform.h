// The colour stages that are matrices on straight colour (colour controls, monochrome, sepia,
// temperature), in any order and optionally followed by one gamma, folded into one 3x3 matrix with an
// offset and run straight on 8-bit pixels: opaque pixels sixteen at a time with AVX-512 or eight at a time
// with AVX2 (the matrix in float, the gamma as a table of output bytes, or where it stays within a step
// and the processor has byte permutes, a map of the matrix's bytes), translucent ones by the formulas
// of ColorOperations. Gives what
// ColorOperations gives within one 8-bit step, several times faster, as nothing passes through float
// rows. Rows in parallel on the shared worker pool. Made per frame from the stages; a plain value, any
// thread.
#pragma once

#include "Effects/ColorOperations.h"

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::effects {

class ColorMatrixTransform {
public:
    // None when a stage is not a matrix (the vignette), a gamma is not the last stage, or a coefficient
    // grows beyond what the matrix keeps.
    static std::optional<ColorMatrixTransform> of(const std::vector<ColorStage>& stages);

    // `input` and `output` are 8-bit four-channel matrices of one size, premultiplied, alpha fourth, red
    // first when `redFirst` (else blue); they may be the same.
    void apply(const cv::Mat& input, cv::Mat& output, bool redFirst) const;

    // Row r (red, green, blue) of the matrix on straight colour in 0...1: three factors, then the offset.
    using Matrix = std::array<std::array<double, 4>, 3>;

private:
    ColorMatrixTransform(const Matrix& matrix, std::shared_ptr<const std::vector<float>> curve);

    Matrix matrix_;
    // The gamma table of the last stage (null for none), and the same as output bytes for opaque pixels
    // (three more at the end, as a gather reads four bytes from each index).
    std::shared_ptr<const std::vector<float>> curve_;
    std::vector<std::uint8_t> curveBytes_;
    // The curve on the matrix's bytes where that stays within a step (empty where not): 256 bytes, looked
    // up 64 at a time with byte permutes where the processor has them.
    std::vector<std::uint8_t> byteCurve_;
};

} // namespace tessaroy::effects
