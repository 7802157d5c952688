// Draws, on every frame of a monitor view, whatever texture its supplier returns at that moment, fitted
// into the view with its aspect ratio kept on opaque black. A frame whose texture and size are the last
// frame's presents the last drawable again instead of drawing: held by the renderer, that texture cannot
// have been drawn over by its pool, so it is the same picture. The view calls `draw` once per frame on its
// drawing thread (the main thread); the supplier is called there, the picture is drawn on the renderer's
// command queue and presented on the layer when done. At most three frames are in flight: a frame that
// would be the fourth is skipped and counted rather than blocking the view's thread.
// Made and owned by the monitor view; `setTextureSupplier` and `draw` on the drawing thread, the counters
// from any thread.
// On Linux: a CPU renderer, its frames drawn by Platform/Gfx's command queue into a DrawableLayer.
#pragma once

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/DrawKernels.h"
#include "Platform/Gfx/Texture.h"
#include "Video/DrawableLayer.h"
#include "Video/FramesInFlight.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::video {

class MonitorTextureRenderer {
public:
    using TextureSupplier = std::function<platform::SharedTexture()>;

    static constexpr int maximumFramesInFlight = 3;

    // Null without a device or a command queue.
    static std::shared_ptr<MonitorTextureRenderer> make(
        std::shared_ptr<platform::Device> device, TextureSupplier textureSupplier);

    // The next frame uses the new supplier.
    void setTextureSupplier(TextureSupplier textureSupplier);
    // One frame: skipped without a drawable or with three frames in flight.
    void draw(const std::shared_ptr<DrawableLayer>& layer);

    // Fractions of the drawable's width and height the texture fills; sides of 0 count as 1 pixel.
    static platform::ScaleUniforms scaleFor(
        int drawableWidth, int drawableHeight, int textureWidth, int textureHeight);
    // The centred box in pixels that `scale` gives in a drawable of that size.
    static QRect boxFor(platform::ScaleUniforms scale, int drawableWidth, int drawableHeight);

    int framesInFlight() const { return inFlight_->count(); }
    std::uint64_t skippedFrameCount() const { return inFlight_->skippedCount(); }

private:
    MonitorTextureRenderer(std::shared_ptr<platform::Device> device,
        std::shared_ptr<platform::CommandQueue> commandQueue, TextureSupplier textureSupplier);

    // `supplied`, when the supplier was already asked this frame.
    void drawFrame(const std::shared_ptr<DrawableLayer>& layer, std::optional<platform::SharedTexture> supplied);
    void presentAgain(const std::shared_ptr<DrawableLayer>& layer);

    std::shared_ptr<platform::Device> device_;
    std::shared_ptr<platform::CommandQueue> commandQueue_;
    TextureSupplier textureSupplier_;
    std::shared_ptr<FramesInFlight> inFlight_;
    // What the last drawn frame showed and where; drawing thread only.
    platform::SharedTexture lastTexture_;
    platform::SharedTexture lastDrawable_;
};

} // namespace tessaroy::video
