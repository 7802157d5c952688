// A reference-counted image in CPU memory: size, pixel format, usage and label, rows aligned for vector
// loads. Made by a `Device`, a `Heap` or a pool; may instead wrap a plane of a `PixelBuffer` or a QImage
// without a copy, and is then read-only (those pictures are shared and must not change under readers).
// The pixels are written only by the command buffer that has the texture as its output; whoever holds a
// texture that is being written must wait for that command buffer before reading it.
#pragma once

#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/TextureDescriptor.h"
#include "Platform/Gfx/TextureRegion.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include <QImage>

namespace tessaroy::platform {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // Own memory, zeroed.
    static std::expected<std::shared_ptr<Texture>, GfxError> make(const TextureDescriptor& descriptor);
    // Memory that `owner` keeps alive; `bytesPerRow` at least width x bytes per pixel.
    static std::expected<std::shared_ptr<Texture>, GfxError> wrap(const TextureDescriptor& descriptor,
        std::uint8_t* bytes, std::size_t bytesPerRow, std::shared_ptr<void> owner, bool writable);
    // One plane of a pixel buffer seen as a texture (luma as r8Unorm/r16Unorm, chroma as rg8Unorm/rg16Unorm,
    // a BGRA plane as bgra8Unorm). The format must have the plane's element size.
    static std::expected<std::shared_ptr<Texture>, GfxError> wrapPlane(
        SharedPixelBuffer buffer, int planeIndex, PixelFormat pixelFormat);
    // A premultiplied 32-bit image is wrapped as bgra8Unorm without a copy; any other image is converted
    // once.
    static std::expected<std::shared_ptr<Texture>, GfxError> fromImage(const QImage& image);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return descriptor_.width; }
    int height() const { return descriptor_.height; }
    PixelFormat pixelFormat() const { return descriptor_.pixelFormat; }
    TextureUsage usage() const { return descriptor_.usage; }
    const TextureDescriptor& descriptor() const { return descriptor_; }
    const std::string& label() const { return descriptor_.label; }
    // Set before the texture is shared with other threads.
    void setLabel(std::string label) { descriptor_.label = std::move(label); }

    std::size_t bytesPerRow() const { return bytesPerRow_; }
    std::size_t allocatedSize() const { return bytesPerRow_ * std::size_t(descriptor_.height); }
    bool isWritable() const { return writable_; }

    const std::uint8_t* bytes() const { return bytes_; }
    const std::uint8_t* row(int y) const { return bytes_ + bytesPerRow_ * std::size_t(y); }
    // Null for read-only textures.
    std::uint8_t* mutableBytes() { return writable_ ? bytes_ : nullptr; }
    std::uint8_t* mutableRow(int y) { return writable_ ? bytes_ + bytesPerRow_ * std::size_t(y) : nullptr; }

    std::expected<void, GfxError> replaceRegion(
        TextureRegion region, const void* source, std::size_t sourceBytesPerRow);
    std::expected<void, GfxError> getBytes(
        void* destination, std::size_t destinationBytesPerRow, TextureRegion region) const;

    // A QImage over the texture's memory (no copy; Qt copies on its first write). The image holds the
    // texture, so pools do not hand it out again while the image lives. bgra8Unorm gives
    // Format_ARGB32_Premultiplied, rgba8Unorm Format_RGBA8888_Premultiplied, r8Unorm Format_Grayscale8;
    // other formats give a null image.
    QImage toImage() const;

    // The pixel buffer this texture wraps, if any.
    const SharedPixelBuffer& pixelBuffer() const { return pixelBuffer_; }

private:
    Texture() = default;
    // Row-by-row copy between the texture and a caller's memory, after the bounds checks.
    std::expected<void, GfxError> copyRegion(TextureRegion region, std::uint8_t* to,
        std::size_t toBytesPerRow, const std::uint8_t* from, std::size_t fromBytesPerRow,
        bool intoTexture) const;

    TextureDescriptor descriptor_;
    std::uint8_t* bytes_ = nullptr;
    std::size_t bytesPerRow_ = 0;
    bool writable_ = false;
    std::shared_ptr<void> owner_;
    SharedPixelBuffer pixelBuffer_;
};

using SharedTexture = std::shared_ptr<Texture>;

} // namespace tessaroy::platform
