// Draws one media file full-view into a layer, optionally blurred: the pictures come from a player or
// from the player-less decoder, are converted to BGRA with the colour matrix and range of the stream, and
// each frame is drawn through one of three pipelines chosen from the blur settings: "passthrough",
// "boxblur" (amounts from 0.01 below 0.3) or "blur" (from 0.3). Once the decoder has been asked for, its
// pictures are drawn for the rest of the renderer's life.
//
// Owned by its view. `loadVideo`, `loadVideoUsingVT`, `draw` and the blur setters on the view's drawing
// thread (the main thread, which the player needs); decoded pictures arrive on the decoder's queue under
// a lock. At most three frames are in flight; a frame that would be the fourth is skipped.
#pragma once

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Media/MediaPlayer.h"
#include "Video/DrawableLayer.h"
#include "Video/FramesInFlight.h"
#include "Video/VideoDecoder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tessaroy::video {

// The parameter block of the blur pipelines: x is 1 when blur is on, y the amount.
struct BlurParams {
    float x = 0;
    float y = 0;
    bool operator==(const BlurParams&) const = default;
};
static_assert(sizeof(BlurParams) == 8);

class BaseRenderer {
public:
    static constexpr int maximumFramesInFlight = 3;

    // Null without a device, a command queue or the "nv12ToBGRA" kernel.
    static std::unique_ptr<BaseRenderer> make(
        std::shared_ptr<platform::Device> device, bool blurEnabled = false, float blurAmount = 0.5f);
    ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // The player path: plays the file at once; replaces an earlier player.
    void loadVideo(const std::string& path);
    // The decoder path, from the start of the file; replaces an earlier decoder.
    void loadVideoUsingVT(const std::string& path);
    void draw(const std::shared_ptr<DrawableLayer>& layer);

    bool blurEnabled() const { return blurEnabled_; }
    float blurAmount() const { return blurAmount_; }
    void setBlurEnabled(bool enabled) { blurEnabled_ = enabled; }
    void setBlurAmount(float amount) { blurAmount_ = amount; }

    // "passthrough", "boxblur" or "blur".
    static std::string_view pipelineNameFor(bool blurEnabled, float blurAmount);
    static BlurParams blurParamsFor(bool blurEnabled, float blurAmount);

    platform::MediaPlayer* player() const { return player_.get(); }
    std::uint64_t skippedFrameCount() const { return inFlight_->skippedCount(); }

private:
    BaseRenderer(std::shared_ptr<platform::Device> device,
        std::shared_ptr<platform::CommandQueue> commandQueue, platform::NV12ToBGRAConverter converter,
        bool blurEnabled, float blurAmount);
    // The picture to draw this frame, converted on `commandBuffer` when it is new.
    platform::SharedTexture sourceTexture(platform::CommandBuffer& commandBuffer);
    platform::SharedPixelBuffer newestPicture();

    std::shared_ptr<platform::Device> device_;
    std::shared_ptr<platform::CommandQueue> commandQueue_;
    platform::NV12ToBGRAConverter nv12Converter_;
    platform::EffectTexturePool convertedTextures_;
    bool blurEnabled_;
    float blurAmount_;
    std::unique_ptr<platform::MediaPlayer> player_;
    bool useVTDecode_ = false;
    std::shared_ptr<VideoDecoder> vtDecoder_;
    // What the decoder's queue writes.
    struct DecodedPicture {
        std::mutex mutex;
        platform::SharedPixelBuffer lastDecodedPixelBuffer;
    };
    std::shared_ptr<DecodedPicture> decoded_;
    platform::SharedPixelBuffer lastPixelBuffer_;
    platform::SharedTexture cachedTexture_;
    std::shared_ptr<FramesInFlight> inFlight_;
};

} // namespace tessaroy::video
