/*
 * Builds textures over their own memory, a pixel buffer plane or a QImage, and copies pixels in
 * and out. The factories all end in `wrap`, which validates size, format and stride and stores the
 * owner that keeps the memory alive. `replaceRegion` and `getBytes` share `copyRegion`, with the
 * texture as target in one and source in the other. `toImage` goes the opposite way to
 * `fromImage`, lending the texture's memory to Qt.
 */
#include "Platform/Gfx/Texture.h"

#include "Platform/Gfx/AlignedBlock.h"

#include <cstring>

namespace tessaroy::platform {

namespace {

// The same limit as for pixel buffers, so a plane of a valid buffer passes too. At 16 bytes per
// pixel the largest texture takes 2^32 bytes before row padding, which does not fit an `int`.
constexpr int maximumTextureSide = 16384;

bool validSize(const TextureDescriptor& descriptor)
{
    return descriptor.width > 0 && descriptor.height > 0 && descriptor.width <= maximumTextureSide
        && descriptor.height <= maximumTextureSide;
}

} // namespace

std::expected<std::shared_ptr<Texture>, GfxError> Texture::make(const TextureDescriptor& descriptor)
{
    if (!validSize(descriptor))
        return std::unexpected(GfxError::invalidSize);
    const int pixelBytes = bytesPerPixel(descriptor.pixelFormat);
    if (pixelBytes == 0)
        return std::unexpected(GfxError::unsupportedFormat);
    const std::size_t rowBytes = alignedRowBytes(std::size_t(descriptor.width) * std::size_t(pixelBytes));
    auto block = makeAlignedBlock(rowBytes * std::size_t(descriptor.height));
    if (!block)
        return std::unexpected(GfxError::allocationFailed);
    // Taken before the call, because `block` may already be moved from when the other arguments
    // are evaluated.
    std::uint8_t* bytes = block.get();
    return wrap(descriptor, bytes, rowBytes, std::move(block), true);
}

// Only the stride can be checked here, not the length of the memory: the caller must make sure
// that `bytes` covers all rows.
std::expected<std::shared_ptr<Texture>, GfxError> Texture::wrap(const TextureDescriptor& descriptor,
    std::uint8_t* bytes, std::size_t bytesPerRow, std::shared_ptr<void> owner, bool writable)
{
    if (!validSize(descriptor))
        return std::unexpected(GfxError::invalidSize);
    const int pixelBytes = bytesPerPixel(descriptor.pixelFormat);
    if (pixelBytes == 0)
        return std::unexpected(GfxError::unsupportedFormat);
    if (!bytes || bytesPerRow < std::size_t(descriptor.width) * std::size_t(pixelBytes))
        return std::unexpected(GfxError::formatMismatch);
    std::shared_ptr<Texture> texture(new Texture);
    texture->descriptor_ = descriptor;
    texture->bytes_ = bytes;
    texture->bytesPerRow_ = bytesPerRow;
    texture->owner_ = std::move(owner);
    texture->writable_ = writable;
    return texture;
}

std::expected<std::shared_ptr<Texture>, GfxError> Texture::wrapPlane(
    SharedPixelBuffer buffer, int planeIndex, PixelFormat pixelFormat)
{
    if (!buffer)
        return std::unexpected(GfxError::missingArgument);
    const PixelBuffer::ConstPlane plane = buffer->plane(planeIndex);
    // Covers an index outside the buffer's planes, for which `plane` returns null data.
    if (!plane.data)
        return std::unexpected(GfxError::missingArgument);
    // Only the element size is compared. A 2-byte element passes as r16Unorm or rg8Unorm alike, so
    // the caller must pick the format that fits the plane.
    if (bytesPerPixel(pixelFormat) != plane.bytesPerElement)
        return std::unexpected(GfxError::formatMismatch);
    TextureDescriptor descriptor {plane.width, plane.height, pixelFormat, TextureUsage::shaderRead, {}};
    // Read-only: the planes of a shared buffer never change under their readers.
    auto texture = wrap(
        descriptor, const_cast<std::uint8_t*>(plane.data), plane.bytesPerRow, buffer->memoryOwner(), false);
    // Set only on success. Keeping the buffer itself, besides its memory owner, lets
    // `pixelBuffer()` lead back to its colour matrix and time.
    if (texture)
        (*texture)->pixelBuffer_ = std::move(buffer);
    return texture;
}

std::expected<std::shared_ptr<Texture>, GfxError> Texture::fromImage(const QImage& image)
{
    if (image.isNull())
        return std::unexpected(GfxError::invalidSize);
    // Premultiplied ARGB32 is B, G, R, A in memory on little-endian machines: our bgra8Unorm.
    auto shared = std::make_shared<QImage>(image.format() == QImage::Format_ARGB32_Premultiplied
            ? image
            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    TextureDescriptor descriptor {
        shared->width(), shared->height(), PixelFormat::bgra8Unorm, TextureUsage::shaderRead, {}};
    // constBits() keeps the implicit sharing intact; a later write to the caller's image detaches it.
    auto* bytes = const_cast<std::uint8_t*>(shared->constBits());
    // Pointer and stride are read while `shared` still holds the image; the texture then owns it
    // through the type-erased pointer.
    const auto rowBytes = std::size_t(shared->bytesPerLine());
    return wrap(descriptor, bytes, rowBytes, std::move(shared), false);
}

std::expected<void, GfxError> Texture::copyRegion(TextureRegion region, std::uint8_t* to,
    std::size_t toBytesPerRow, const std::uint8_t* from, std::size_t fromBytesPerRow, bool intoTexture) const
{
    // Subtracting keeps huge values from overflowing, as `x + width` could. In a texture 100 wide,
    // x 90 with width 10 passes (90 > 90 is false) and width 11 fails (90 > 89). An empty region
    // inside the bounds is accepted and copies nothing.
    if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0
        || region.x > descriptor_.width - region.width || region.y > descriptor_.height - region.height)
        return std::unexpected(GfxError::regionOutOfBounds);
    const std::size_t pixelBytes = std::size_t(bytesPerPixel(descriptor_.pixelFormat));
    const std::size_t rowBytes = pixelBytes * std::size_t(region.width);
    // The caller's side is the one without the texture's stride.
    const bool callerMissing
        = intoTexture ? (!from || fromBytesPerRow < rowBytes) : (!to || toBytesPerRow < rowBytes);
    // A null pointer is refused even for an empty region.
    if (callerMissing)
        return std::unexpected(GfxError::missingArgument);
    const std::size_t offset = pixelBytes * std::size_t(region.x);
    for (int y = 0; y < region.height; ++y) {
        // The region's origin applies to the texture side only; the caller's memory starts at the
        // region's first pixel. For bgra8Unorm at x 3, y 2, the second row copied lies at 3
        // strides plus 12 bytes in the texture and at 1 stride for the caller. The two memories
        // must not overlap, as `memcpy` requires.
        const std::size_t textureRow = bytesPerRow_ * std::size_t(region.y + y) + offset;
        const std::size_t callerRow = (intoTexture ? fromBytesPerRow : toBytesPerRow) * std::size_t(y);
        std::memcpy(to + (intoTexture ? textureRow : callerRow),
            from + (intoTexture ? callerRow : textureRow), rowBytes);
    }
    return {};
}

std::expected<void, GfxError> Texture::replaceRegion(
    TextureRegion region, const void* source, std::size_t sourceBytesPerRow)
{
    // Checked first, since the bytes of a read-only texture come from a `const_cast` and belong to
    // a shared picture.
    if (!writable_)
        return std::unexpected(GfxError::readOnlyTexture);
    return copyRegion(
        region, bytes_, bytesPerRow_, static_cast<const std::uint8_t*>(source), sourceBytesPerRow, true);
}

std::expected<void, GfxError> Texture::getBytes(
    void* destination, std::size_t destinationBytesPerRow, TextureRegion region) const
{
    return copyRegion(
        region, static_cast<std::uint8_t*>(destination), destinationBytesPerRow, bytes_, bytesPerRow_, false);
}

QImage Texture::toImage() const
{
    QImage::Format format = QImage::Format_Invalid;
    // The sRGB variants map to the same Qt formats as the plain ones, so the image does not tell
    // them apart.
    switch (descriptor_.pixelFormat) {
    case PixelFormat::bgra8Unorm:
    case PixelFormat::bgra8Unorm_srgb:
        format = QImage::Format_ARGB32_Premultiplied;
        break;
    case PixelFormat::rgba8Unorm:
    case PixelFormat::rgba8Unorm_srgb:
        format = QImage::Format_RGBA8888_Premultiplied;
        break;
    case PixelFormat::r8Unorm:
        format = QImage::Format_Grayscale8;
        break;
    default:
        return {};
    }
    // Qt's cleanup hook releases the image's hold on the texture.
    auto* holder = new std::shared_ptr<const Texture>(shared_from_this());
    return QImage(
        static_cast<const uchar*>(bytes_), descriptor_.width, descriptor_.height, qsizetype(bytesPerRow_),
        format, [](void* info) { delete static_cast<std::shared_ptr<const Texture>*>(info); }, holder);
}

} // namespace tessaroy::platform
