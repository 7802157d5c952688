/*
 * Lends out pooled textures to draw on and keeps the last presented one, with a running count,
 * behind one mutex. A drawable is normally presented through its command buffer, whose completion
 * handler stores it here and calls the presented handler.
 */
#include "Video/DrawableLayer.h"

namespace tessaroy::video {

using platform::PixelFormat;
using platform::SharedTexture;

DrawableLayer::DrawableLayer(std::shared_ptr<platform::Device> device)
    : drawables_(std::move(device))
{
}

void DrawableLayer::setDrawableSize(QSize size)
{
    std::lock_guard lock(mutex_);
    // Setting the same size again keeps the pooled textures.
    if (size == size_)
        return;
    size_ = size;
    // Drawables of the old size still held by a frame in flight stay valid for it.
    drawables_.clear();
}

QSize DrawableLayer::drawableSize() const
{
    std::lock_guard lock(mutex_);
    return size_;
}

SharedTexture DrawableLayer::nextDrawable()
{
    // The size is read under the lock, which is free again before the pool is asked, so a resize
    // in between can still yield a drawable of the former size.
    const QSize size = drawableSize();
    if (size.isEmpty())
        return nullptr;
    return drawables_.acquire(size.width(), size.height(), PixelFormat::bgra8Unorm);
}

void DrawableLayer::present(SharedTexture drawable)
{
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        presented_ = std::move(drawable);
        ++presentedCount_;
        handler = presentedHandler_;
    }
    // Called with the mutex released, so the handler may call `presentedDrawable` without a
    // deadlock.
    if (handler)
        handler();
}

void DrawableLayer::present(platform::CommandBuffer& commandBuffer, SharedTexture drawable)
{
    // The weak pointer lets the layer go while work is pending; the drawable is held until then.
    commandBuffer.addCompletedHandler(
        [layer = weak_from_this(), drawable = std::move(drawable)](const platform::CommandBuffer& done) {
            if (done.status() != platform::CommandBufferStatus::completed)
                return;
            if (auto target = layer.lock())
                target->present(drawable);
        });
}

SharedTexture DrawableLayer::presentedDrawable() const
{
    std::lock_guard lock(mutex_);
    return presented_;
}

std::uint64_t DrawableLayer::presentedCount() const
{
    std::lock_guard lock(mutex_);
    return presentedCount_;
}

void DrawableLayer::setPresentedHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    presentedHandler_ = std::move(handler);
}

} // namespace tessaroy::video
