// Records the conversion of a bi-planar 4:2:0 picture into a BGRA texture on a caller's command buffer,
// with the "nv12ToBGRA" kernel. Made once per playback or renderer; immutable, so any thread may use it;
// the caller serialises the use of each command buffer.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/ComputePipeline.h"
#include "Platform/Gfx/ConvertParams.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Heap.h"
#include "Platform/Gfx/Texture.h"

#include <expected>
#include <memory>
#include <utility>

namespace tessaroy::platform {

class NV12ToBGRAConverter {
public:
    struct PlaneTextures {
        SharedTexture luma;
        SharedTexture chroma;
    };

    // `kernelNotFound` when the kernel is not registered.
    static std::expected<NV12ToBGRAConverter, GfxError> make(std::shared_ptr<Device> device);

    // bgra8Unorm, shader read and write. With a heap, from the heap only (`heapFull` when it has no room).
    std::expected<SharedTexture, GfxError> makeOutputTexture(
        int width, int height, Heap* heap = nullptr) const;

    // The two planes of a bi-planar buffer as textures, without copies: 8-bit planes as r8Unorm and rg8Unorm,
    // 16-bit ones ('x420', 'xf20') as r16Unorm and rg16Unorm.
    static std::expected<PlaneTextures, GfxError> planeTextures(const SharedPixelBuffer& buffer);

    // Records only; the caller commits.
    void encode(CommandBuffer& commandBuffer, SharedTexture luma, SharedTexture chroma, SharedTexture output,
        const ConvertParams& params = ConvertParams::defaults()) const;

private:
    NV12ToBGRAConverter(std::shared_ptr<Device> device, ComputePipeline pipeline)
        : device_(std::move(device))
        , pipeline_(std::move(pipeline))
    {
    }

    std::shared_ptr<Device> device_;
    ComputePipeline pipeline_;
};

} // namespace tessaroy::platform
