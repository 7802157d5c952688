// The compute device: makes command queues, textures and heaps, and pipelines of the kernels registered
// by name. This one runs everything on the CPU over the shared worker pool; a GPU device could take its
// place behind the same calls. One system-wide instance; thread-safe.
#pragma once

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/ComputePipeline.h"
#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/Heap.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/TextureDescriptor.h"

#include <cstddef>
#include <expected>
#include <memory>
#include <string>

namespace tessaroy::platform {

class Device {
public:
    static std::shared_ptr<Device> systemDefault();

    const std::string& name() const { return name_; }

    std::shared_ptr<CommandQueue> makeCommandQueue() const;
    std::expected<SharedTexture, GfxError> makeTexture(const TextureDescriptor& descriptor) const;
    std::expected<std::shared_ptr<Heap>, GfxError> makeHeap(std::size_t sizeBytes) const;
    Heap::SizeAndAlign heapTextureSizeAndAlign(const TextureDescriptor& descriptor) const;
    // `kernelNotFound` when no kernel of that name is registered.
    std::expected<ComputePipeline, GfxError> makeComputePipeline(const std::string& kernelName) const;

private:
    Device() = default;

    std::string name_ = "CPU";
};

} // namespace tessaroy::platform
