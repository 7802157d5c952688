// What the output mapping kernels are given, laid out as a GPU would read it: the mapping's matrix,
// the output and input sizes in pixels, the opacity, the rotation in radians (clockwise on screen),
// the scaled box size and the box centre's offset from the canvas centre, both normalised.
// A plain value; any thread.
#pragma once

#include "Output/OutputMapping.h"

#include <QSize>
#include <QSizeF>

#include <array>
#include <cstddef>

namespace tessaroy::output {

struct alignas(16) OutputMappingUniforms {
    std::array<float, 16> transformMatrix {};
    std::array<float, 2> outputSize {};
    std::array<float, 2> inputSize {};
    float opacity = 1;
    float rotation = 0;
    std::array<float, 2> scale {};
    std::array<float, 2> translation {};

    static OutputMappingUniforms make(const OutputMapping& mapping, QSizeF outputSize, QSize inputSize);
};

static_assert(sizeof(OutputMappingUniforms) == 112);
static_assert(offsetof(OutputMappingUniforms, outputSize) == 64);
static_assert(offsetof(OutputMappingUniforms, inputSize) == 72);
static_assert(offsetof(OutputMappingUniforms, opacity) == 80);
static_assert(offsetof(OutputMappingUniforms, rotation) == 84);
static_assert(offsetof(OutputMappingUniforms, scale) == 88);
static_assert(offsetof(OutputMappingUniforms, translation) == 96);

} // namespace tessaroy::output
