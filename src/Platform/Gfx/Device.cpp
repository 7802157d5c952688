/*
 * The entry point for making queues, textures, heaps and pipelines; it keeps no state here and
 * passes each request to the type concerned.
 */
#include "Platform/Gfx/Device.h"

#include "Platform/Gfx/KernelRegistry.h"

namespace tessaroy::platform {

std::shared_ptr<Device> Device::systemDefault()
{
    // Built on the first call, once even if threads race, and then shared by all callers.
    static const std::shared_ptr<Device> device(new Device);
    return device;
}

std::shared_ptr<CommandQueue> Device::makeCommandQueue() const
{
    return CommandQueue::make();
}

std::expected<SharedTexture, GfxError> Device::makeTexture(const TextureDescriptor& descriptor) const
{
    return Texture::make(descriptor);
}

std::expected<std::shared_ptr<Heap>, GfxError> Device::makeHeap(std::size_t sizeBytes) const
{
    return Heap::make(sizeBytes);
}

Heap::SizeAndAlign Device::heapTextureSizeAndAlign(const TextureDescriptor& descriptor) const
{
    return Heap::textureSizeAndAlign(descriptor);
}

std::expected<ComputePipeline, GfxError> Device::makeComputePipeline(const std::string& kernelName) const
{
    auto kernel = KernelRegistry::shared().find(kernelName);
    // `ComputePipeline` uses its kernel unchecked, so an unknown name has to end here, not at
    // dispatch.
    if (!kernel)
        return std::unexpected(GfxError::kernelNotFound);
    return ComputePipeline(std::move(kernel));
}

} // namespace tessaroy::platform
