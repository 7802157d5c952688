// Turns a media file that a player is playing into BGRA textures for one switcher bus. On each display
// tick it asks the player's video output for the picture of that moment, converts it (matrix and range
// from the stream), runs the bus's effect runner on the same command buffer and keeps the newest result
// in `latestTexture`. Playbacks of the same file and effect state share one frame per tick through the
// frame registry. A frame-rate gate, at most three command buffers
// in flight and an output ring that never rewrites a texture still held keep the work bounded; chain
// edits redraw the last frame, also while paused, at most once per 20 ms.
//
// Owned by the switcher through a shared pointer (the hub holds it weakly). Construction, `start`,
// `stop`, `notifyPlaybackResumed`, `setEffectRunner` and `captureNextFrame` belong to the owner's (main)
// thread; settings and hooks are set before `start`. Pulls and refreshes run on the playback's own
// serial queue; `latestTexture` may be read from any thread. Hooks run on the queue or on a command
// queue's thread; the owner hops to its own thread.
// On Linux: pictures of our FFmpeg MediaPlayer, converted and put through effects by CPU kernels.
#pragma once

#include "Video/DisplayLinkClient.h"
#include "Video/DisplayLinkHub.h"
#include "Video/EffectRunner.h"
#include "Video/FrameRateGate.h"
#include "Video/MediaFrameRegistry.h"
#include "Video/PlaybackEnvironment.h"
#include "Video/PlaybackStatistics.h"

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Gfx/TextureHeapPool.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerVideoOutput.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QUuid>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::video {

class PlayerTexturePlayback final : public DisplayLinkClient,
                                    public std::enable_shared_from_this<PlayerTexturePlayback> {
public:
    using Environment = PlaybackEnvironment;

    static constexpr int inFlightLimit = 3;
    static constexpr int ringSize = 3;
    // The ring grows past three only while every texture in it is still held.
    static constexpr int maximumRingSize = 6;
    static constexpr std::chrono::milliseconds defaultRefreshDelay {20};

    // None when the device gives no command queue.
    static std::shared_ptr<PlayerTexturePlayback> make(std::shared_ptr<platform::MediaPlayer> player,
        std::shared_ptr<platform::MediaPlayerVideoOutput> itemOutput,
        std::shared_ptr<platform::Device> device, Environment environment = {});
    ~PlayerTexturePlayback() override;

    void start();
    void stop();
    void displayTick(std::uint64_t hostTime) override;
    void notifyPlaybackResumed();

    platform::SharedTexture latestTexture() const { return latestTexture_->load(); }
    void setLatestTexture(platform::SharedTexture texture) { latestTexture_->store(std::move(texture)); }
    // The newest texture for readers on other threads that must not hold the playback itself (it
    // goes on its owner's thread); it keeps the last texture once the playback has gone.
    using LatestTextureSlot = std::atomic<platform::SharedTexture>;
    std::shared_ptr<const LatestTextureSlot> latestTextureSlot() const { return latestTexture_; }
    platform::SharedTexture latestRawTexture() const { return latestRawTexture_.load(); }

    double targetFPS() const { return targetFPS_.load(); }
    void setTargetFPS(double fps) { targetFPS_.store(fps); }
    bool toneMapEnabled() const { return toneMapEnabled_.load(); }
    void setToneMapEnabled(bool enabled) { toneMapEnabled_.store(enabled); }
    bool swapUV() const { return swapUV_.load(); }
    void setSwapUV(bool swap) { swapUV_.store(swap); }
    double contentFPS() const { return contentFPS_.load(); }

    std::function<void(int width, int height)> onSizeChange;
    std::function<void(double fps)> onFPSUpdate;
    std::function<void()> onWatchdog;
    std::function<void(const platform::SharedPixelBuffer&, platform::MediaTime, std::uint64_t hostTime)>
        onFrameForCV;

    void setEffectRunner(std::shared_ptr<EffectRunner> runner);
    std::shared_ptr<EffectRunner> effectRunner() const;
    // Redraws the last frame with the current effects as soon as possible.
    void captureNextFrame();

    // "url:<file URL>|effects:<runner signature or none>".
    std::string sourceKey() const;
    PlaybackStatistics statistics() const;
    // Runs `work` on the playback's queue after everything queued before it; for owners that must
    // know a pull has happened (and for tests).
    void postToOutputQueue(std::function<void()> work);

private:
    PlayerTexturePlayback(std::shared_ptr<platform::MediaPlayer> player,
        std::shared_ptr<platform::MediaPlayerVideoOutput> itemOutput,
        std::shared_ptr<platform::Device> device, std::shared_ptr<platform::CommandQueue> commandQueue,
        Environment environment);

    double estimateContentFPS() const;
    bool passesGate(std::uint64_t hostTime);
    void pullFrame(std::uint64_t hostTime, bool force);
    void missed(const std::string& key, std::uint64_t hostTime, bool force);
    // No ring texture or command buffer slot for this tick: the picture stays queued for the next one.
    void heldBack(const std::string& key, std::uint64_t hostTime, bool force);
    // A ring texture can be had (free, or the ring may still grow or be built).
    bool ringHasRoom() const;
    // Item seconds per host second at the tick: the player's rate, 0 while paused or held.
    double itemSecondsPerHostSecond(std::uint64_t hostTime) const;
    // Puts the gate's next due time where the picture after this one becomes due.
    void followPicture(std::uint64_t hostTime, platform::MediaTime itemTime, platform::MediaTime displayTime);
    // How a picture is shown: its sample aspect ratio applied (scaled size), then turned upright.
    struct ShownGeometry {
        int width = 0;
        int height = 0;
        int scaledWidth = 0;
        int scaledHeight = 0;
        int rotationDegrees = 0;
        bool isPlain(const platform::PixelBuffer& buffer) const
        {
            return rotationDegrees == 0 && scaledWidth == buffer.width() && scaledHeight == buffer.height();
        }
    };
    ShownGeometry shownGeometry(const platform::PixelBuffer& buffer) const;
    // Converts at the coded size into a scratch texture, then scales and turns into `target`.
    bool encodeReshaped(platform::CommandBuffer& commandBuffer,
        const platform::NV12ToBGRAConverter::PlaneTextures& planes, const platform::PixelBuffer& buffer,
        const ShownGeometry& geometry, const platform::ConvertParams& params,
        const platform::SharedTexture& target);
    platform::SharedTexture scratchTexture(platform::SharedTexture& scratch, int width, int height);
    // The next ring texture nobody else holds; rebuilds the ring on a size change.
    platform::SharedTexture takeRingTexture(int width, int height);
    void postPresentBookkeeping();
    void observeEffectChain(const effects::SharedEffectChain& chain);
    void scheduleEffectRefresh(std::chrono::milliseconds delay = defaultRefreshDelay);
    bool reprocessLatestTextureWithCurrentEffects();
    bool takeInFlightSlot();
    void giveInFlightSlot() { inFlight_.fetch_sub(1); }

    const std::shared_ptr<platform::MediaPlayer> player_;
    const std::shared_ptr<platform::MediaPlayerVideoOutput> itemOutput_;
    const std::shared_ptr<platform::Device> device_;
    const std::shared_ptr<platform::CommandQueue> commandQueue_;
    const platform::HostClock& hostClock_;
    DisplayLinkHub& hub_;
    MediaFrameRegistry& registry_;
    platform::Scheduler& scheduler_;
    std::optional<platform::NV12ToBGRAConverter> converter_;
    const std::string identity_;

    std::atomic<bool> isActive_ {false};
    const std::shared_ptr<LatestTextureSlot> latestTexture_ = std::make_shared<LatestTextureSlot>();
    std::atomic<platform::SharedTexture> latestRawTexture_;
    std::atomic<double> targetFPS_ {60.0};
    std::atomic<bool> toneMapEnabled_ {false};
    std::atomic<bool> swapUV_ {false};
    std::atomic<double> contentFPS_ {30.0};
    std::atomic<int> inFlight_ {0};
    std::atomic<int> consecutiveMisses_ {0};
    std::atomic<int> droppedDueToBackpressure_ {0};
    std::atomic<std::uint64_t> gatedTicks_ {0};
    std::atomic<int> ringCount_ {0};

    mutable std::mutex runnerMutex_;
    std::shared_ptr<EffectRunner> effectRunner_;
    platform::Subscription effectRefreshSubscription_; // owner's thread

    // Output queue only.
    platform::TextureHeapPool heapPool_;
    std::vector<platform::SharedTexture> outputRing_;
    std::size_t ringIndex_ = 0;
    int currentWidth_ = 0;
    int currentHeight_ = 0;
    bool loggedPixelFormatOnce_ = false;
    FrameRateGate gate_;
    platform::SharedTexture codedScratch_;
    platform::SharedTexture scaledScratch_;
    bool pendingEffectRefresh_ = false;
    platform::TimerHandle refreshTimer_;

    // Presentation bookkeeping, from the queue and from completion handlers.
    mutable std::mutex bookkeepingMutex_;
    std::uint64_t frameIndex_ = 0;
    std::uint64_t presentedFrames_ = 0;
    std::uint64_t sharedFrames_ = 0;
    double lastFrameTime_ = 0;
    double fpsAccumulator_ = 0;
    int fpsCount_ = 0;
    int lowFPSConsecutive_ = 0;
    double lastWatchdogFire_ = 0;

    std::optional<QUuid> displaySubID_;
    // Last: its destructor drains the queue while everything above is still alive.
    std::unique_ptr<platform::SerialExecutor> outputQueue_;
};

} // namespace tessaroy::video
