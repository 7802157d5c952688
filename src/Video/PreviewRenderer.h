// A view renderer that draws one triangle each frame with the "vertexShader" and "fragmentShader"
// kernels (the fragment kernel is given the drawable, cleared to black, as texture 0 and draws the
// triangle into it). Without those kernels it says so once and presents nothing. The blur setting is
// only stored for its host. Owned by its view's host; every call on the main thread.
#pragma once

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/ComputePipeline.h"
#include "Platform/Gfx/Device.h"
#include "Video/DrawableLayer.h"
#include "Video/FramesInFlight.h"

#include <memory>
#include <optional>

namespace tessaroy::video {

class PreviewRenderer {
public:
    // Null, with a console line, without a device or a command queue.
    static std::unique_ptr<PreviewRenderer> make(
        std::shared_ptr<platform::Device> device, bool blurEnabled, float blurAmount);

    void updateBlur(bool blurEnabled, float blurAmount);
    bool blurEnabled() const { return blurEnabled_; }
    float blurAmount() const { return blurAmount_; }
    bool hasPipeline() const { return pipelineState_.has_value(); }

    void draw(const std::shared_ptr<DrawableLayer>& layer);

private:
    PreviewRenderer(std::shared_ptr<platform::Device> device,
        std::shared_ptr<platform::CommandQueue> commandQueue, bool blurEnabled, float blurAmount);
    void setupPipeline();

    std::shared_ptr<platform::Device> device_;
    std::shared_ptr<platform::CommandQueue> commandQueue_;
    std::shared_ptr<FramesInFlight> inFlight_ = std::make_shared<FramesInFlight>();
    std::optional<platform::ComputePipeline> pipelineState_;
    bool blurEnabled_;
    float blurAmount_;
};

} // namespace tessaroy::video
