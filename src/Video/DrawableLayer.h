// The surface a renderer draws on for a view or an output window: it hands out drawables (BGRA
// textures of the current drawable size) and keeps the newest one presented for the view to paint.
// Drawables come from a small pool that never hands out one still held, so a picture being painted is
// never drawn over; when every drawable is held, `nextDrawable` gives nothing and the frame is skipped.
// Shared (always through a shared_ptr) by its view, which sets the size and paints, and its renderer;
// any thread.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/Texture.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace tessaroy::video {

class DrawableLayer : public std::enable_shared_from_this<DrawableLayer> {
public:
    explicit DrawableLayer(std::shared_ptr<platform::Device> device = platform::Device::systemDefault());

    // In pixels; an empty size makes `nextDrawable` give nothing.
    void setDrawableSize(QSize size);
    QSize drawableSize() const;

    // A writable bgra8Unorm texture of the drawable size; its contents are left from earlier frames.
    platform::SharedTexture nextDrawable();
    // The newest presented drawable replaces the one before.
    void present(platform::SharedTexture drawable);
    // Presents once the command buffer that draws it has run without error; a layer gone by then is skipped.
    void present(platform::CommandBuffer& commandBuffer, platform::SharedTexture drawable);
    platform::SharedTexture presentedDrawable() const;
    std::uint64_t presentedCount() const;

    // Called after each present, on the presenting thread; set it before drawing starts.
    void setPresentedHandler(std::function<void()> handler);

private:
    platform::EffectTexturePool drawables_;
    mutable std::mutex mutex_;
    QSize size_;
    platform::SharedTexture presented_;
    std::uint64_t presentedCount_ = 0;
    std::function<void()> presentedHandler_;
};

} // namespace tessaroy::video
