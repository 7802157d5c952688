// Puts the program's media picture on the external output (LED wall, projector): on the ticks of a display
// link of its own, at most 30 frames a second, it takes a texture from its provider and draws it fitted
// into the output's layer on opaque black. The newest texture is kept, so paused media or a provider that
// gives nothing for a while keeps the last picture on the wall.
//
// Made, started, stopped and released on the main thread by the output window's view, which owns the
// layer (held weakly here). Frames are drawn on the display link's thread; the provider is called there.
// Release stops the link and waits for a frame being drawn, so no tick reaches a released renderer.
// On Linux: a CPU renderer, drawn by Platform/Gfx's command queue; its display link is a DisplayClockThread.
#pragma once

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"
#include "Video/DisplayTickSource.h"
#include "Video/DrawableLayer.h"
#include "Video/FrameRateGate.h"
#include "Video/FramesInFlight.h"

#include <QRectF>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace tessaroy::video {

class ExternalProgramRenderer {
public:
    using TextureProvider = std::function<platform::SharedTexture()>;

    static constexpr double targetFrameInterval = 1.0 / 30.0;

    // Null without a device, a command queue or a display link. Without one given, the link is a display
    // clock thread at the primary screen's refresh rate.
    static std::unique_ptr<ExternalProgramRenderer> make(std::shared_ptr<platform::Device> device,
        std::weak_ptr<DrawableLayer> metalLayer, TextureProvider textureProvider,
        std::unique_ptr<DisplayTickSource> displayLink = nullptr);
    ~ExternalProgramRenderer();
    ExternalProgramRenderer(const ExternalProgramRenderer&) = delete;
    ExternalProgramRenderer& operator=(const ExternalProgramRenderer&) = delete;

    void start();
    void stop();
    bool isRunning() const { return isRunning_; }
    std::uint64_t frameCount() const { return frameCount_.load(); }

    // The box of a drawable that shows the texture whole with its aspect kept; the whole drawable when a
    // side is 0.
    static QRectF viewportFor(int drawableWidth, int drawableHeight, int textureWidth, int textureHeight);

private:
    struct CallbackBox;

    ExternalProgramRenderer(std::shared_ptr<platform::Device> device,
        std::shared_ptr<platform::CommandQueue> commandQueue, std::weak_ptr<DrawableLayer> metalLayer,
        TextureProvider textureProvider, std::unique_ptr<DisplayTickSource> displayLink);

    void drawFrameFromDisplayLink(std::uint64_t hostTime);
    void drawFrame();

    std::shared_ptr<platform::Device> device_;
    std::shared_ptr<platform::CommandQueue> commandQueue_;
    std::weak_ptr<DrawableLayer> metalLayer_;
    TextureProvider textureProvider_;
    std::unique_ptr<DisplayTickSource> displayLink_;
    std::shared_ptr<CallbackBox> callbackBox_;
    std::shared_ptr<FramesInFlight> inFlight_;
    bool isRunning_ = false;
    // Display-link thread only while the link runs.
    platform::SharedTexture lastTexture_;
    FrameRateGate frameGate_;
    std::atomic<std::uint64_t> frameCount_ {0};
};

} // namespace tessaroy::video
