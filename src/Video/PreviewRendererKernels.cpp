/*
 * Adds the preview's two kernels to the shared registry under fixed names and removes them again;
 * the vertex one just succeeds, while the fragment one fills a white triangle on the CPU.
 */
#include "Video/PreviewRendererKernels.h"

#include "Platform/Gfx/KernelRegistry.h"

#include <cstdint>

namespace tessaroy::video {

void PreviewRendererKernels::registerKernels()
{
    auto& kernels = platform::KernelRegistry::shared();
    // The triangle's corners follow from the vertex index alone: nothing for this stage to do.
    kernels.add(vertexKernelName,
        [](const platform::KernelArguments&) { return std::expected<void, platform::GfxError> {}; });
    kernels.add(fragmentKernelName,
        [](const platform::KernelArguments& arguments) -> std::expected<void, platform::GfxError> {
            platform::Texture* target = arguments.texture(0);
            if (!target)
                return std::unexpected(platform::GfxError::missingArgument);
            // Each row is filled from x = 0 up to the diagonal, and the 64-bit products keep large
            // sizes from overflowing. For a 4x2 target, row 0 gets one pixel (x = 0) and row 1
            // gets three (2x <= 4).
            for (int y = 0; y < target->height(); ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(target->mutableRow(y));
                for (int x = 0;
                     x < target->width() && int64_t(x) * target->height() <= int64_t(y) * target->width();
                     ++x)
                    row[x] = 0xffffffffu;
            }
            return {};
        });
}

void PreviewRendererKernels::unregisterKernels()
{
    auto& kernels = platform::KernelRegistry::shared();
    kernels.remove(vertexKernelName);
    kernels.remove(fragmentKernelName);
}

} // namespace tessaroy::video
