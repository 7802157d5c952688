// The simplest view renderer: every frame it clears its layer to the view's clear colour (opaque black)
// and presents it, whatever the blur setting, which it only stores for its host. Owned by its view's
// host; every call on the main thread.
#pragma once

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Video/DrawableLayer.h"
#include "Video/FramesInFlight.h"

#include <memory>

namespace tessaroy::video {

class MainRenderer {
public:
    // Null without a device or a command queue.
    static std::unique_ptr<MainRenderer> make(
        std::shared_ptr<platform::Device> device, bool blurEnabled, float blurAmount);

    void updateBlur(bool blurEnabled, float blurAmount);
    bool blurEnabled() const { return blurEnabled_; }
    float blurAmount() const { return blurAmount_; }

    void draw(const std::shared_ptr<DrawableLayer>& layer);

private:
    MainRenderer(std::shared_ptr<platform::CommandQueue> commandQueue, bool blurEnabled, float blurAmount);

    std::shared_ptr<platform::CommandQueue> commandQueue_;
    std::shared_ptr<FramesInFlight> inFlight_ = std::make_shared<FramesInFlight>();
    bool blurEnabled_;
    float blurAmount_;
};

} // namespace tessaroy::video
