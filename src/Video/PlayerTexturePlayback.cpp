/*
 * Turns a media player's pictures into BGRA textures on display ticks, applies the current effects
 * and keeps the newest result in `latestTexture_`. Each tick is posted to `outputQueue_`, where
 * `pullFrame` passes the rate gate, asks the registry for a frame made by another playback, and
 * otherwise converts a picture into a ring texture and commits a command buffer whose handlers
 * publish it. An effect change takes a delayed path on the same queue and redraws the kept raw
 * texture. Paths that end early have to give back what they took: the right to produce and the
 * in-flight slot.
 */
#include "Video/PlayerTexturePlayback.h"

#include "Video/BgraResample.h"
#include "Video/QueueDisposal.h"

#include "Platform/Log/Console.h"
#include "Platform/Log/Logger.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "Platform/Time/QtScheduler.h"

#include <QUrl>

#include <fmt/format.h>

#include <libyuv/rotate_argb.h>

#include <algorithm>
#include <cmath>

namespace tessaroy::video {

namespace {

const platform::Logger& playbackLog()
{
    static const platform::Logger logger("com.tessaroy", "PlayerTexturePlayback");
    return logger;
}

// The watchdog needs six slow windows of ten measured frames in a row, so 60 frames, and then
// stays quiet for a minute.
constexpr int fpsWindow = 10;
constexpr int watchdogWindows = 6;
constexpr double watchdogIntervalSeconds = 60.0;
// How many display ticks a picture may be shown after its successor became due.
constexpr int lateTicks = 2;

} // namespace

// The constructor reads from the player and the output without a check, so null parts are turned
// away here.
std::shared_ptr<PlayerTexturePlayback> PlayerTexturePlayback::make(
    std::shared_ptr<platform::MediaPlayer> player,
    std::shared_ptr<platform::MediaPlayerVideoOutput> itemOutput, std::shared_ptr<platform::Device> device,
    Environment environment)
{
    if (!player || !itemOutput || !device)
        return nullptr;
    auto commandQueue = device->makeCommandQueue();
    if (!commandQueue)
        return nullptr;
    return std::shared_ptr<PlayerTexturePlayback>(new PlayerTexturePlayback(
        std::move(player), std::move(itemOutput), std::move(device), std::move(commandQueue), environment));
}

// Some members are built from others, such as `hostClock_` from `itemOutput_` and `identity_` from
// `player_`. C++ initialises members in the order the class declares them, so that order has to
// keep the sources first.
PlayerTexturePlayback::PlayerTexturePlayback(std::shared_ptr<platform::MediaPlayer> player,
    std::shared_ptr<platform::MediaPlayerVideoOutput> itemOutput, std::shared_ptr<platform::Device> device,
    std::shared_ptr<platform::CommandQueue> commandQueue, Environment environment)
    : player_(std::move(player))
    , itemOutput_(std::move(itemOutput))
    , device_(std::move(device))
    , commandQueue_(std::move(commandQueue))
    , hostClock_(itemOutput_->hostClock())
    , hub_(environment.hub ? *environment.hub : DisplayLinkHub::shared())
    , registry_(environment.registry ? *environment.registry : MediaFrameRegistry::shared())
    , scheduler_(environment.scheduler ? *environment.scheduler : platform::QtScheduler::shared())
    , identity_(
          "url:" + QUrl::fromLocalFile(QString::fromStdString(player_->path())).toString().toStdString())
    , heapPool_(device_)
    , lastFrameTime_(hostClock_.nowSeconds())
    , outputQueue_(std::make_unique<platform::SerialExecutor>(
          QStringLiteral("tessaroy.avplayeritemvideooutput.queue")))
{
    commandQueue_->setLabel("Playback");
    // Posted first, so that it runs on the queue's own thread and ahead of any frame work.
    outputQueue_->post([] { platform::raiseRealTimeThreadPriority(); });
    // Without a converter the playback still exists, but `pullFrame` returns at once.
    if (auto converter = platform::NV12ToBGRAConverter::make(device_))
        converter_.emplace(std::move(*converter));
    contentFPS_.store(estimateContentFPS());
}

PlayerTexturePlayback::~PlayerTexturePlayback()
{
    isActive_.store(false);
    if (displaySubID_)
        hub_.unregisterClient(*displaySubID_);
    // The refresh timer is set on the output queue, so it is cancelled there as well. A job on
    // that queue may drop the last reference; the destructor is then already on it and cancels
    // directly.
    if (outputQueue_->isCurrent())
        refreshTimer_.cancel();
    else
        outputQueue_->post([this] { refreshTimer_.cancel(); });
    disposeQueue(std::move(outputQueue_));
}

double PlayerTexturePlayback::estimateContentFPS() const
{
    // The fallback also keeps the rate above zero for `followPicture`, which divides by it.
    const double rate = player_->itemInfo().nominalFrameRate;
    return rate > 0 ? rate : 30.0;
}

void PlayerTexturePlayback::start()
{
    isActive_.store(true);
    {
        // Without this reset the time spent stopped would count as one very long frame and pull
        // down the first average.
        std::lock_guard lock(bookkeepingMutex_);
        lastFrameTime_ = hostClock_.nowSeconds();
        fpsAccumulator_ = 0;
        fpsCount_ = 0;
        lowFPSConsecutive_ = 0;
    }
    consecutiveMisses_.store(0);
    droppedDueToBackpressure_.store(0);
    contentFPS_.store(estimateContentFPS());
    // `shared_from_this` does not work inside the constructor, so registration waits until here.
    // The check keeps a second `start` from registering twice.
    if (!displaySubID_)
        displaySubID_ = hub_.registerClient(shared_from_this());
    playbackLog().debug("PlaybackStart");
}

void PlayerTexturePlayback::stop()
{
    // Cleared first, so that pulls and refreshes still waiting in the queue end at their own check
    // of this flag.
    isActive_.store(false);
    latestTexture_->store(nullptr);
    latestRawTexture_.store(nullptr);
    effectRefreshSubscription_.cancel();
    if (displaySubID_) {
        hub_.unregisterClient(*displaySubID_);
        displaySubID_.reset();
    }
    playbackLog().debug(
        "PlaybackStop dropped={} misses={}", droppedDueToBackpressure_.load(), consecutiveMisses_.load());
}

void PlayerTexturePlayback::displayTick(std::uint64_t hostTime)
{
    // The caller's thread only posts. The weak pointer lets the playback go while ticks are still
    // queued.
    outputQueue_->post([weak = weak_from_this(), hostTime] {
        if (auto self = weak.lock())
            self->pullFrame(hostTime, false);
    });
}

void PlayerTexturePlayback::notifyPlaybackResumed()
{
    consecutiveMisses_.store(0);
}

void PlayerTexturePlayback::postToOutputQueue(std::function<void()> work)
{
    outputQueue_->post(std::move(work));
}

std::string PlayerTexturePlayback::sourceKey() const
{
    // The effect signature is part of the key, so playbacks of one file share frames only while
    // their effects match. Without a runner the key ends in "|effects:none".
    const auto runner = effectRunner();
    return identity_ + "|effects:" + (runner ? runner->cacheSignature() : std::string("none"));
}

PlaybackStatistics PlayerTexturePlayback::statistics() const
{
    PlaybackStatistics statistics;
    {
        // These three counters are read together under the lock; the atomics below are read one by
        // one and may belong to slightly different moments.
        std::lock_guard lock(bookkeepingMutex_);
        statistics.frameIndex = frameIndex_;
        statistics.presentedFrames = presentedFrames_;
        statistics.sharedFrames = sharedFrames_;
    }
    statistics.gatedTicks = gatedTicks_.load();
    statistics.ringSize = ringCount_.load();
    statistics.inFlight = inFlight_.load();
    statistics.consecutiveMisses = consecutiveMisses_.load();
    statistics.droppedDueToBackpressure = droppedDueToBackpressure_.load();
    return statistics;
}

bool PlayerTexturePlayback::passesGate(std::uint64_t hostTime)
{
    // Other threads may change both rates, so they are atomics and are copied in on each tick. The
    // gate itself is used without a lock, by `pullFrame` and its helpers on the output queue.
    gate_.setContentFPS(contentFPS_.load());
    gate_.setTargetFPS(targetFPS_.load());
    if (!gate_.pass(hostTime))
        return false;
    ++gatedTicks_;
    return true;
}

bool PlayerTexturePlayback::takeInFlightSlot()
{
    // Slots are given back by completion handlers while this runs, so a separate test and
    // increment could miscount. The exchange succeeds only if the count is still `current`;
    // otherwise it reloads `current` and the limit is tested again.
    int current = inFlight_.load();
    while (current < inFlightLimit) {
        if (inFlight_.compare_exchange_weak(current, current + 1))
            return true;
    }
    return false;
}

void PlayerTexturePlayback::missed(const std::string& key, std::uint64_t hostTime, bool force)
{
    // Giving the right to produce back lets another playback try this key and tick.
    registry_.cancelProduction(key, hostTime);
    consecutiveMisses_.fetch_add(1);
    // The picture of this tick is late (decoding, or the ticks lead the frames slightly): try the next
    // tick rather than wait for the gate, which would then skip it.
    if (!force && itemSecondsPerHostSecond(hostTime) > 0)
        gate_.retrySoon();
}

void PlayerTexturePlayback::heldBack(const std::string& key, std::uint64_t hostTime, bool force)
{
    // Counted as a drop and not as a miss, because a picture may be there and only the room for it
    // is lacking.
    droppedDueToBackpressure_.fetch_add(1);
    registry_.cancelProduction(key, hostTime);
    // The picture waits in the queue: the next tick takes it.
    if (!force)
        gate_.retrySoon();
}

bool PlayerTexturePlayback::ringHasRoom() const
{
    // Looks ahead without reserving anything. A use count of 1 means that only the ring holds the
    // texture, and below the maximum another one can be made. The picture's size is not known yet,
    // so `takeRingTexture` may still come back empty.
    if (outputRing_.empty() || int(outputRing_.size()) < maximumRingSize)
        return true;
    return std::ranges::any_of(
        outputRing_, [](const platform::SharedTexture& texture) { return texture.use_count() == 1; });
}

// Maps two host times one second apart to item time; the difference is the playback speed: 2 at
// double speed, 0 when paused, negative in reverse. If either time cannot be mapped the answer is
// 0, which callers treat as not running.
double PlayerTexturePlayback::itemSecondsPerHostSecond(std::uint64_t hostTime) const
{
    const auto now = itemOutput_->itemTimeForHostTime(std::int64_t(hostTime));
    const auto later = itemOutput_->itemTimeForHostTime(std::int64_t(hostTime) + 1'000'000'000);
    if (!now.isNumeric() || !later.isNumeric())
        return 0;
    return later.seconds() - now.seconds();
}

// Tells the gate at which host time the picture after this one is due. Nothing is told when the
// item is not running forwards or a time is unknown, so the gate keeps its earlier schedule.
void PlayerTexturePlayback::followPicture(
    std::uint64_t hostTime, platform::MediaTime itemTime, platform::MediaTime displayTime)
{
    const double rate = itemSecondsPerHostSecond(hostTime);
    if (rate <= 0 || !displayTime.isNumeric() || !itemTime.isNumeric())
        return;
    // The next picture's own time once it is decoded, else one frame on.
    const auto decoded = itemOutput_->nextDisplayTime();
    // A decoded picture that is not later than this one, as after a jump backwards, says nothing
    // about what comes next.
    const double next = decoded && decoded->seconds() > displayTime.seconds()
        ? decoded->seconds()
        : displayTime.seconds() + 1.0 / contentFPS_.load();
    // With 25 pictures a second, a picture at 10.00 s, item time 10.01 s and double speed, the
    // next is due at 10.04 s, so (10.04 - 10.01) / 2 = 0.015 s from now. An overdue picture counts
    // as due now; a negative value would wrap in the unsigned sum.
    const double untilNext = (next - itemTime.seconds()) / rate;
    gate_.pictureTaken(hostTime + std::uint64_t(std::llround(std::max(untilNext, 0.0) * 1e9)));
}

platform::SharedTexture PlayerTexturePlayback::takeRingTexture(int width, int height)
{
    // A new size discards the whole ring, while readers of old textures keep them through their
    // own references. An empty ring is built again too, so a failed allocation is retried with the
    // next picture.
    if (width != currentWidth_ || height != currentHeight_ || outputRing_.empty()) {
        currentWidth_ = width;
        currentHeight_ = height;
        outputRing_.clear();
        heapPool_.ensureHeap(width, height, platform::PixelFormat::bgra8Unorm,
            platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite);
        for (int i = 0; i < ringSize; ++i) {
            // The heap is tried first, then a texture of its own. If both fail the ring simply
            // ends up shorter.
            auto texture = converter_->makeOutputTexture(width, height, heapPool_.heap().get());
            if (!texture)
                texture = converter_->makeOutputTexture(width, height);
            if (!texture)
                continue;
            (*texture)->setLabel(fmt::format("Playback BGRA Output {}x{}", width, height));
            outputRing_.push_back(std::move(*texture));
        }
        ringIndex_ = 0;
        ringCount_.store(int(outputRing_.size()));
        if (onSizeChange)
            onSizeChange(width, height);
    }
    // A texture someone still holds (on a monitor, in a recorder, being written) is skipped, never
    // rewritten under its reader.
    for (std::size_t step = 0; step < outputRing_.size(); ++step) {
        const std::size_t index = (ringIndex_ + step) % outputRing_.size();
        // The count alone is not enough: the registry holds a weak reference and could hand the
        // texture to a new reader just after the test. `reclaim` checks again and withdraws it
        // from the table. The copy returned raises the count, so the texture stays taken until its
        // users let go.
        if (outputRing_[index].use_count() == 1 && registry_.reclaim(outputRing_[index])) {
            ringIndex_ = (index + 1) % outputRing_.size();
            return outputRing_[index];
        }
    }
    if (outputRing_.empty() || int(outputRing_.size()) >= maximumRingSize)
        return nullptr;
    // All textures are in use, so the ring grows by one, up to its maximum.
    auto texture = converter_->makeOutputTexture(width, height);
    if (!texture)
        return nullptr;
    (*texture)->setLabel(fmt::format("Playback BGRA Output {}x{}", width, height));
    outputRing_.push_back(*texture);
    ringIndex_ = 0;
    ringCount_.store(int(outputRing_.size()));
    return std::move(*texture);
}

void PlayerTexturePlayback::pullFrame(std::uint64_t hostTime, bool force)
{
    if (!converter_ || !isActive_.load())
        return;
    // A forced pull answers an effect change, which may come while playback is paused, so it does
    // not wait for the gate.
    if (!force && !passesGate(hostTime))
        return;

    const std::string key = sourceKey();
    // Once the right to produce is granted, each way out has to publish or cancel; otherwise this
    // key and tick stay marked as being produced.
    const MediaFrameRegistry::Slot slot = registry_.acquireFrameSlot(key, hostTime);
    if (slot.shared) {
        // The key includes the effect state, so this texture already has the right effects on it
        // and is shown as it is.
        latestTexture_->store(slot.shared);
        {
            std::lock_guard lock(bookkeepingMutex_);
            ++sharedFrames_;
        }
        postPresentBookkeeping();
        return;
    }
    // Neither a frame nor the right to make one: this tick is left to the playback that is
    // producing it.
    if (!slot.produce)
        return;

    platform::MediaTime itemTime
        = force ? player_->currentTime() : itemOutput_->itemTimeForHostTime(std::int64_t(hostTime));
    if (!itemTime.isNumeric())
        itemTime = player_->currentTime();
    // A forced pull goes on even if the picture is not new, because it wants the current one again
    // with other effects.
    if (!force && !itemOutput_->hasNewPixelBuffer(itemTime))
        return missed(key, hostTime, force);
    // Room for the frame is found before the picture is taken: a picture taken and then dropped for
    // want of a slot would be lost, while one left in the queue is shown at the next tick.
    if (!ringHasRoom() || !takeInFlightSlot())
        return heldBack(key, hostTime, force);
    // A picture overtaken within the last ticks is still shown, so a tick a little early or late, or a
    // picture decoded a little late, costs no frame; only a picture overtaken longer ago is dropped,
    // which bounds the delay to `lateTicks` ticks (within what a viewer takes for lip sync).
    const double latenessSeconds
        = force ? 0.0 : itemSecondsPerHostSecond(hostTime) * gate_.tickPeriodSeconds() * lateTicks;
    // The tolerance is in item time, so it grows with speed: at 60 ticks a second it is 1 x 1/60 x
    // 2 = 0.033 s at normal speed and 0.067 s at double speed.
    auto copied = itemOutput_->copyPixelBuffer(itemTime, std::llround(latenessSeconds * 1e9));
    if (!copied.buffer) {
        // No command buffer exists yet to release the slot, so it is given back by hand.
        giveInFlightSlot();
        return missed(key, hostTime, force);
    }
    const platform::SharedPixelBuffer buffer = std::move(copied.buffer);
    if (!force)
        followPicture(hostTime, itemTime, copied.displayTime);

    consecutiveMisses_.store(0);
    // Called before a target is found and before any effects, so the receiver gets the decoded
    // picture even if the frame is dropped further down. The picture's own time is preferred to
    // the time that was asked for.
    if (onFrameForCV)
        onFrameForCV(buffer, copied.displayTime.isValid() ? copied.displayTime : itemTime, hostTime);
    if (!loggedPixelFormatOnce_) {
        loggedPixelFormatOnce_ = true;
        platform::console(fmt::format(
            "PlayerTexturePlayback: First pixelBuffer format = 0x{:08X} ('420f'=0x{:08X}, '420v'=0x{:08X})",
            buffer->formatCode(), std::uint32_t(platform::PixelBufferFormat::nv12FullRange),
            std::uint32_t(platform::PixelBufferFormat::nv12VideoRange)));
    }

    const ShownGeometry geometry = shownGeometry(*buffer);
    const platform::SharedTexture target = takeRingTexture(geometry.width, geometry.height);
    // The picture has already left the queue here, so unlike in `heldBack` there is nothing for an
    // early retry to pick up.
    if (!target) {
        giveInFlightSlot();
        droppedDueToBackpressure_.fetch_add(1);
        registry_.cancelProduction(key, hostTime);
        return;
    }
    const platform::SharedCommandBuffer commandBuffer = commandQueue_->makeCommandBuffer();
    if (!commandBuffer) {
        giveInFlightSlot();
        registry_.cancelProduction(key, hostTime);
        return;
    }
    std::uint64_t index = 0;
    {
        std::lock_guard lock(bookkeepingMutex_);
        // Frames and effect refreshes share this counter, so a number appears in only one label.
        index = ++frameIndex_;
    }
    commandBuffer->setLabel(fmt::format("Playback CB #{}", index));
    const std::weak_ptr<PlayerTexturePlayback> weak = weak_from_this();
    // Added last, so a free slot means the frame before it has been presented.
    const auto releaseSlot = [weak](const platform::CommandBuffer&) {
        if (auto self = weak.lock())
            self->giveInFlightSlot();
    };

    auto planes = platform::NV12ToBGRAConverter::planeTextures(buffer);
    if (!planes) {
        // The buffer is committed with nothing to draw, so that its handler returns the slot in
        // turn behind the frames before it.
        commandBuffer->addCompletedHandler(releaseSlot);
        (void)commandBuffer->commit();
        registry_.cancelProduction(key, hostTime);
        return;
    }
    // Range and matrix come from the stream: the decoder tags each buffer with both.
    const auto params
        = platform::ConvertParams::forPixelBuffer(*buffer, toneMapEnabled_.load(), swapUV_.load());
    if (geometry.isPlain(*buffer)) {
        converter_->encode(*commandBuffer, planes->luma, planes->chroma, target, params);
    } else if (!encodeReshaped(*commandBuffer, *planes, *buffer, geometry, params, target)) {
        commandBuffer->addCompletedHandler(releaseSlot);
        (void)commandBuffer->commit();
        registry_.cancelProduction(key, hostTime);
        return;
    }
    const auto runner = effectRunner();
    // Without a runner `output` and `target` are the same texture.
    const platform::SharedTexture output = runner ? runner->encodeEffects(target, *commandBuffer) : target;

    // The handler's own references keep the use counts above 1, so the ring passes over these
    // textures while the buffer is in flight. The raw texture is kept beside the finished one for
    // later effect changes. If the buffer fails, the previous picture stays and the registry entry
    // is cancelled.
    commandBuffer->addCompletedHandler(
        [weak, target, output, key, hostTime](const platform::CommandBuffer& done) {
            auto self = weak.lock();
            if (!self)
                return;
            if (done.status() != platform::CommandBufferStatus::completed) {
                self->registry_.cancelProduction(key, hostTime);
                return;
            }
            self->latestRawTexture_.store(target);
            self->latestTexture_->store(output);
            self->registry_.publish(key, hostTime, output);
            self->postPresentBookkeeping();
        });
    commandBuffer->addCompletedHandler(releaseSlot);
    (void)commandBuffer->commit();
}

PlayerTexturePlayback::ShownGeometry PlayerTexturePlayback::shownGeometry(
    const platform::PixelBuffer& buffer) const
{
    const platform::MediaItemInfo info = player_->itemInfo();
    // Without usable sizes from the item, the picture is shown as coded, unscaled and unturned.
    ShownGeometry geometry {buffer.width(), buffer.height(), buffer.width(), buffer.height(), 0};
    if (info.width <= 0 || info.height <= 0 || info.displayWidth <= 0 || info.displayHeight <= 0)
        return geometry;
    geometry.rotationDegrees = info.rotationDegrees;
    // The display size is the one after turning, so for 90 or 270 degrees its sides are swapped
    // back before they are compared with the coded size.
    const bool quarterTurn = info.rotationDegrees % 180 != 0;
    // The sample aspect ratio as the item states it, applied to this picture's own size.
    const int uprightWidth = quarterTurn ? info.displayHeight : info.displayWidth;
    const int uprightHeight = quarterTurn ? info.displayWidth : info.displayHeight;
    // Example: an item coded 720x576, shown as 576x1024 after a quarter turn, has upright sides
    // 1024x576. The picture is scaled to 1024x576 and, once turned, fills a 576x1024 texture. The
    // lower bound of 1 keeps a tiny picture from vanishing.
    geometry.scaledWidth = std::max(1, int(std::lround(double(buffer.width()) * uprightWidth / info.width)));
    geometry.scaledHeight
        = std::max(1, int(std::lround(double(buffer.height()) * uprightHeight / info.height)));
    geometry.width = quarterTurn ? geometry.scaledHeight : geometry.scaledWidth;
    geometry.height = quarterTurn ? geometry.scaledWidth : geometry.scaledHeight;
    return geometry;
}

platform::SharedTexture PlayerTexturePlayback::scratchTexture(
    platform::SharedTexture& scratch, int width, int height)
{
    // `scratch` is the member itself, reused until the size changes. Steps already encoded hold
    // their own reference, so replacing it does not disturb them. After a failure it stays null
    // and the next call tries again.
    if (!scratch || scratch->width() != width || scratch->height() != height) {
        auto made = converter_->makeOutputTexture(width, height);
        scratch = made ? std::move(*made) : nullptr;
    }
    return scratch;
}

bool PlayerTexturePlayback::encodeReshaped(platform::CommandBuffer& commandBuffer,
    const platform::NV12ToBGRAConverter::PlaneTextures& planes, const platform::PixelBuffer& buffer,
    const ShownGeometry& geometry, const platform::ConvertParams& params,
    const platform::SharedTexture& target)
{
    // Command buffers of this playback run one after another, so one set of scratch textures serves.
    const platform::SharedTexture coded = scratchTexture(codedScratch_, buffer.width(), buffer.height());
    const bool scales = geometry.scaledWidth != buffer.width() || geometry.scaledHeight != buffer.height();
    // Without scaling the coded texture serves as the scaled one; with scaling but no turn the
    // result goes straight to `target`; only both together need the second scratch texture. At
    // least one of the two must apply, as otherwise nothing would write `target`.
    const platform::SharedTexture scaled = !scales ? coded
        : geometry.rotationDegrees == 0
        ? target
        : scratchTexture(scaledScratch_, geometry.scaledWidth, geometry.scaledHeight);
    // Tested before anything is encoded, so a failure leaves the command buffer as it was.
    if (!coded || !scaled)
        return false;
    converter_->encode(commandBuffer, planes.luma, planes.chroma, coded, params);
    if (scales) {
        commandBuffer.encode([coded, scaled]() -> std::expected<void, platform::GfxError> {
            resampleBgra(*coded, *scaled);
            return {};
        });
    }
    if (geometry.rotationDegrees != 0) {
        const auto mode = geometry.rotationDegrees == 90 ? libyuv::kRotate90
            : geometry.rotationDegrees == 180            ? libyuv::kRotate180
                                                         : libyuv::kRotate270;
        commandBuffer.encode([scaled, target, mode]() -> std::expected<void, platform::GfxError> {
            // The width and height passed are those of the source; for a quarter turn `target` has
            // them swapped.
            const int failed = libyuv::ARGBRotate(scaled->row(0), int(scaled->bytesPerRow()),
                target->mutableRow(0), int(target->bytesPerRow()), scaled->width(), scaled->height(), mode);
            return failed == 0 ? std::expected<void, platform::GfxError> {}
                               : std::unexpected(platform::GfxError::formatMismatch);
        });
    }
    return true;
}

void PlayerTexturePlayback::postPresentBookkeeping()
{
    // Results are collected under the lock and the callbacks run after it is released, so a
    // callback may call `statistics` without a deadlock.
    std::optional<double> average;
    bool fireWatchdog = false;
    {
        std::lock_guard lock(bookkeepingMutex_);
        ++presentedFrames_;
        const double now = hostClock_.nowSeconds();
        const double dt = now - lastFrameTime_;
        lastFrameTime_ = now;
        if (dt > 0) {
            // This averages rates, not intervals: gaps of 10 ms and 30 ms give (100 + 33.3) / 2 =
            // 66.7, not 50. A gap of zero is left out, as it has no rate.
            fpsAccumulator_ += 1.0 / dt;
            if (++fpsCount_ >= fpsWindow) {
                average = fpsAccumulator_ / fpsCount_;
                fpsAccumulator_ = 0;
                fpsCount_ = 0;
                // Half a frame is tolerated: with a target of 60, an average of 59.6 is fine and
                // 59.4 counts as slow. One good window starts the count again.
                lowFPSConsecutive_ = *average + 0.5 < targetFPS_.load() ? lowFPSConsecutive_ + 1 : 0;
                const double later = hostClock_.nowSeconds();
                // The count is not cleared on firing, so if the slowness lasts, the watchdog fires
                // again once the interval has passed.
                if (lowFPSConsecutive_ >= watchdogWindows
                    && later - lastWatchdogFire_ > watchdogIntervalSeconds) {
                    lastWatchdogFire_ = later;
                    fireWatchdog = true;
                }
            }
        }
    }
    if (average && onFPSUpdate)
        onFPSUpdate(*average);
    if (fireWatchdog && onWatchdog)
        onWatchdog();
}

void PlayerTexturePlayback::setEffectRunner(std::shared_ptr<EffectRunner> runner)
{
    // Only the swap happens under the lock; the runners are called after it, so they may ask for
    // `effectRunner` without a deadlock.
    std::shared_ptr<EffectRunner> previous;
    {
        std::lock_guard lock(runnerMutex_);
        previous = effectRunner_;
        effectRunner_ = runner;
    }
    // The old runner may live on elsewhere and must not go on refreshing this playback. Setting
    // the same runner again skips this.
    if (previous && previous != runner)
        previous->setOnChainChanged({});
    observeEffectChain(runner ? runner->effectChain() : nullptr);
    if (runner) {
        // The playback holds the runner and the runner holds this callback, so a strong reference
        // here would keep both alive for good. A replaced chain has to be observed anew, or edits
        // to it would go unnoticed.
        runner->setOnChainChanged([weak = weak_from_this()](const effects::SharedEffectChain& chain) {
            if (auto self = weak.lock()) {
                self->observeEffectChain(chain);
                self->scheduleEffectRefresh();
            }
        });
    }
    scheduleEffectRefresh();
}

std::shared_ptr<EffectRunner> PlayerTexturePlayback::effectRunner() const
{
    std::lock_guard lock(runnerMutex_);
    return effectRunner_;
}

void PlayerTexturePlayback::captureNextFrame()
{
    // Even without a delay this goes through the queue and the timer, and it is absorbed by a
    // refresh that is already pending.
    scheduleEffectRefresh(std::chrono::milliseconds(0));
}

void PlayerTexturePlayback::observeEffectChain(const effects::SharedEffectChain& chain)
{
    // Cancelled first, so at most one chain is observed; a null chain leaves none.
    effectRefreshSubscription_.cancel();
    if (!chain)
        return;
    effectRefreshSubscription_ = chain->objectWillChange.connect([weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->scheduleEffectRefresh();
    });
}

void PlayerTexturePlayback::scheduleEffectRefresh(std::chrono::milliseconds delay)
{
    // `pendingEffectRefresh_` is touched only in jobs on the output queue, so it needs no lock.
    // The first request fixes the time and later ones are dropped until it fires: with a delay of
    // 30 ms, changes at 0, 10 and 20 ms give one redraw at about 30 ms, which reads the effects as
    // they are then.
    outputQueue_->post([weak = weak_from_this(), delay] {
        auto self = weak.lock();
        if (!self || self->pendingEffectRefresh_)
            return;
        self->pendingEffectRefresh_ = true;
        // The chain announces a change before storing it; the delay lets the edit land and merges a
        // slider drag's many changes into one redraw.
        self->refreshTimer_ = self->scheduler_.scheduleOnce(delay, [weak] {
            auto owner = weak.lock();
            if (!owner)
                return;
            // The timer's callback only posts, which brings the redraw back to the queue that owns
            // the flag, the gate and the ring.
            owner->outputQueue_->post([weak] {
                auto playback = weak.lock();
                if (!playback)
                    return;
                playback->pendingEffectRefresh_ = false;
                // Redrawing the kept raw texture needs no new picture, so it works while paused.
                // If there is none yet, or no slot is free, a forced pull is tried instead.
                if (!playback->reprocessLatestTextureWithCurrentEffects())
                    playback->pullFrame(std::uint64_t(playback->hostClock_.nowNanoseconds()), true);
            });
        });
    });
}

bool PlayerTexturePlayback::reprocessLatestTextureWithCurrentEffects()
{
    // This reference also keeps the ring from handing the texture out for rewriting while the
    // effects read it.
    const platform::SharedTexture raw = latestRawTexture_.load();
    if (!isActive_.load() || !raw)
        return false;
    if (!takeInFlightSlot())
        return false;
    const platform::SharedCommandBuffer commandBuffer = commandQueue_->makeCommandBuffer();
    if (!commandBuffer) {
        giveInFlightSlot();
        return false;
    }
    std::uint64_t index = 0;
    {
        std::lock_guard lock(bookkeepingMutex_);
        index = ++frameIndex_;
    }
    commandBuffer->setLabel(fmt::format("Playback Effect Refresh CB #{}", index));
    const auto runner = effectRunner();
    // Effects start from the raw texture and not from the last output, so repeated edits do not
    // pile up on each other.
    const platform::SharedTexture output = runner ? runner->encodeEffects(raw, *commandBuffer) : raw;
    // The result belongs to no display tick, so it is not published to the registry. The slot is
    // given back last, after the picture is in place.
    commandBuffer->addCompletedHandler([weak = weak_from_this(), output](const platform::CommandBuffer&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->latestTexture_->store(output);
        self->postPresentBookkeeping();
        self->giveInFlightSlot();
    });
    (void)commandBuffer->commit();
    return true;
}

} // namespace tessaroy::video
