/*
 * Works out how a picture's planes lie in memory and builds buffers over that memory. `layoutFor`
 * is the one place that knows plane counts and sizes: `make` uses it to allocate one block and
 * point the planes into it, then goes through `wrap`, which checks the planes against the same
 * layout before storing them. `owner_` keeps the memory alive, as the planes hold bare pointers.
 */
#include "Platform/Gfx/PixelBuffer.h"

#include "Platform/Gfx/AlignedBlock.h"

namespace tessaroy::platform {

namespace {

// Largest side we accept; keeps every byte count far from overflow.
constexpr int maximumBufferSide = 16384;

} // namespace

std::expected<PixelBuffer::Layout, GfxError> PixelBuffer::layoutFor(
    PixelBufferFormat format, int width, int height)
{
    // This check comes before the sums below, which rely on positive, bounded sides.
    if (width <= 0 || height <= 0 || width > maximumBufferSide || height > maximumBufferSide)
        return std::unexpected(GfxError::invalidSize);
    Layout layout;
    // Appends a plane right after the previous one, so call order sets both plane index and
    // offset. In NV12, luma starts at 0 and chroma at luma stride times height.
    auto addPlane = [&](int w, int h, int bytesPerElement) {
        Plane& plane = layout.planes[std::size_t(layout.planeCount)];
        plane.width = w;
        plane.height = h;
        plane.bytesPerElement = bytesPerElement;
        plane.bytesPerRow = alignedRowBytes(std::size_t(w) * std::size_t(bytesPerElement));
        layout.offsets[std::size_t(layout.planeCount)] = layout.byteCount;
        layout.byteCount += plane.bytesPerRow * std::size_t(h);
        ++layout.planeCount;
    };
    // Rounding up gives an odd last column or row its own chroma sample: a 5x3 picture has 3x2
    // chroma elements.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    switch (format) {
    case PixelBufferFormat::nv12VideoRange:
    case PixelBufferFormat::nv12FullRange:
        addPlane(width, height, 1);
        addPlane(chromaWidth, chromaHeight, 2);
        return layout;
    case PixelBufferFormat::p010VideoRange:
    case PixelBufferFormat::p010FullRange:
        addPlane(width, height, 2);
        addPlane(chromaWidth, chromaHeight, 4);
        return layout;
    case PixelBufferFormat::bgra8:
        addPlane(width, height, 4);
        return layout;
    }
    // Reached by a value outside the enumerators, such as a raw code cast to the enum.
    return std::unexpected(GfxError::unsupportedFormat);
}

std::expected<std::shared_ptr<PixelBuffer>, GfxError> PixelBuffer::make(
    PixelBufferFormat format, int width, int height)
{
    auto layout = layoutFor(format, width, height);
    if (!layout)
        return std::unexpected(layout.error());
    auto block = makeAlignedBlock(layout->byteCount);
    if (!block)
        return std::unexpected(GfxError::allocationFailed);
    // The layout holds offsets only, so the addresses are filled in on a copy. They stay valid
    // when `block` is moved into `wrap`, since moving a shared pointer leaves its memory in place.
    std::array<Plane, 2> planes = layout->planes;
    for (int i = 0; i < layout->planeCount; ++i)
        planes[std::size_t(i)].data = block.get() + layout->offsets[std::size_t(i)];
    return wrap(format, width, height, std::span<const Plane>(planes.data(), std::size_t(layout->planeCount)),
        std::move(block));
}

std::expected<std::shared_ptr<PixelBuffer>, GfxError> PixelBuffer::wrap(PixelBufferFormat format, int width,
    int height, std::span<const Plane> planes, std::shared_ptr<void> owner)
{
    auto layout = layoutFor(format, width, height);
    if (!layout)
        return std::unexpected(layout.error());
    if (int(planes.size()) != layout->planeCount)
        return std::unexpected(GfxError::formatMismatch);
    std::shared_ptr<PixelBuffer> buffer(new PixelBuffer);
    // A mismatch in any plane drops the half-filled buffer, and this call's hold on `owner` with
    // it. Sizes must match exactly, but the stride only has a minimum: P010 chroma 960 elements
    // wide needs at least 3840 bytes per row.
    for (int i = 0; i < layout->planeCount; ++i) {
        const Plane& expected = layout->planes[std::size_t(i)];
        Plane plane = planes[std::size_t(i)];
        if (!plane.data || plane.width != expected.width || plane.height != expected.height
            || plane.bytesPerElement != expected.bytesPerElement
            || plane.bytesPerRow < std::size_t(plane.width) * std::size_t(plane.bytesPerElement))
            return std::unexpected(GfxError::formatMismatch);
        buffer->planes_[std::size_t(i)] = plane;
    }
    buffer->format_ = format;
    buffer->width_ = width;
    buffer->height_ = height;
    buffer->planeCount_ = layout->planeCount;
    buffer->owner_ = std::move(owner);
    return buffer;
}

bool PixelBuffer::hasSixteenBitSamples() const
{
    return format_ == PixelBufferFormat::p010VideoRange || format_ == PixelBufferFormat::p010FullRange;
}

PixelBuffer::ConstPlane PixelBuffer::plane(int index) const
{
    // A bad index gives a plane with null `data`, which `Texture::wrapPlane` tests for.
    if (index < 0 || index >= planeCount_)
        return {};
    const Plane& p = planes_[std::size_t(index)];
    return {p.data, p.bytesPerRow, p.width, p.height, p.bytesPerElement};
}

PixelBuffer::Plane PixelBuffer::mutablePlane(int index)
{
    if (index < 0 || index >= planeCount_)
        return {};
    return planes_[std::size_t(index)];
}

ColorRange PixelBuffer::colorRange() const
{
    return format_ == PixelBufferFormat::nv12VideoRange || format_ == PixelBufferFormat::p010VideoRange
        ? ColorRange::video
        : ColorRange::full;
}

} // namespace tessaroy::platform
