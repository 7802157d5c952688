// The output mapping transform on the CPU: every output pixel looks up, through the inverse of the
// mapping, where it falls in the program picture fitted whole into the output (aspect kept), and takes
// it bilinearly ("outputMappingComputeBilinear") or from the nearest pixel ("outputMappingComputeFast"),
// faded by the opacity; pixels outside the box or the fitted picture are opaque black. Premultiplied
// BGRA8 in and out. Rows run in parallel on the worker pool. Pure; any thread.
#pragma once

#include "Output/OutputMappingUniforms.h"

#include <cstddef>
#include <cstdint>

namespace tessaroy::output {

class OutputMappingKernel {
public:
    static constexpr const char* bilinearName = "outputMappingComputeBilinear";
    static constexpr const char* fastName = "outputMappingComputeFast";
    enum class Filter { bilinear, nearest };

    struct Plane {
        const std::uint8_t* bytes;
        std::size_t bytesPerRow;
        int width;
        int height;
    };
    struct MutablePlane {
        std::uint8_t* bytes;
        std::size_t bytesPerRow;
        int width;
        int height;
    };

    // `fastest` takes a shorter walk where the mapping allows it (unturned: every row reads the same
    // columns); `general` always walks each pixel through the whole inverse. Both give the same pixels.
    enum class Path { fastest, general };

    // `rowsInParallel` false runs on the caller alone.
    static void run(const Plane& input, const MutablePlane& output, const OutputMappingUniforms& uniforms,
        Filter filter, bool rowsInParallel = true, Path path = Path::fastest);
    // Adds both kernels to the shared kernel registry: texture 0 in, texture 1 out, the uniforms inline.
    static void registerKernels();
};

} // namespace tessaroy::output
