/*
 * Prepares and records the conversion without touching pixels itself. make looks the pipeline up
 * once, planeTextures wraps the two planes of a buffer, makeOutputTexture supplies a target, and
 * encode binds all three with the parameters on the command buffer.
 */
#include "Platform/Gfx/NV12ToBGRAConverter.h"

namespace tessaroy::platform {

std::expected<NV12ToBGRAConverter, GfxError> NV12ToBGRAConverter::make(std::shared_ptr<Device> device)
{
    if (!device)
        return std::unexpected(GfxError::missingArgument);
    auto pipeline = device->makeComputePipeline("nv12ToBGRA");
    if (!pipeline)
        return std::unexpected(pipeline.error());
    return NV12ToBGRAConverter(std::move(device), std::move(*pipeline));
}

std::expected<SharedTexture, GfxError> NV12ToBGRAConverter::makeOutputTexture(
    int width, int height, Heap* heap) const
{
    TextureDescriptor descriptor {
        width, height, PixelFormat::bgra8Unorm, TextureUsage::shaderRead | TextureUsage::shaderWrite, {}};
    // Textures come from one source or the other; a full heap is reported and does not lead to the
    // device.
    return heap ? heap->makeTexture(descriptor) : device_->makeTexture(descriptor);
}

std::expected<NV12ToBGRAConverter::PlaneTextures, GfxError> NV12ToBGRAConverter::planeTextures(
    const SharedPixelBuffer& buffer)
{
    if (!buffer)
        return std::unexpected(GfxError::missingArgument);
    if (!buffer->isBiPlanar())
        return std::unexpected(GfxError::unsupportedFormat);
    // One flag picks both formats, because the kernel refuses an 8-bit plane paired with a 16-bit
    // one. Chroma has two channels, as its samples are interleaved.
    const bool sixteenBit = buffer->hasSixteenBitSamples();
    auto luma = Texture::wrapPlane(buffer, 0, sixteenBit ? PixelFormat::r16Unorm : PixelFormat::r8Unorm);
    if (!luma)
        return std::unexpected(luma.error());
    auto chroma = Texture::wrapPlane(buffer, 1, sixteenBit ? PixelFormat::rg16Unorm : PixelFormat::rg8Unorm);
    if (!chroma)
        return std::unexpected(chroma.error());
    return PlaneTextures {std::move(*luma), std::move(*chroma)};
}

void NV12ToBGRAConverter::encode(CommandBuffer& commandBuffer, SharedTexture luma, SharedTexture chroma,
    SharedTexture output, const ConvertParams& params) const
{
    // The indices 0, 1 and 2 and the type of the parameter block must match what
    // runNv12ToBgraKernel reads. Null textures are not caught here; the kernel answers them with
    // missingArgument.
    KernelArguments arguments;
    arguments.setTexture(std::move(luma), 0);
    arguments.setTexture(std::move(chroma), 1);
    arguments.setTexture(std::move(output), 2);
    arguments.setBytes(params);
    commandBuffer.encode(pipeline_, std::move(arguments));
}

} // namespace tessaroy::platform
