// The keyer: removes a key colour through "chromaKeyKernel" and puts a background behind the subject: a
// still image, or a muted video that plays (and loops while "bgLoop" is on) on its own clock. Its 21
// parameters are the kernel's controls; `uniformsFor` turns a render state into the kernel's record.
// While a keying control is dragged the controls call `beginInteractive()` and, on release,
// `endInteractive(0.2)`; the kernel then skips its neighbourhood passes until the debounced end.
//
// Threads: everything but `encode` runs on the main thread, which also owns the video's player. The
// background texture, the video's frames and the interactive flag travel in the render state's
// attachment, so render threads read one immutable copy per frame; the frames object is the only part
// they share with the main thread, and it is thread-safe.
// Owned by shared pointer, like every effect; destroying it stops the video first, and the pending end
// of interactive mode dies with it.
#pragma once

#include "Effects/BackgroundVideoFrames.h"
#include "Effects/BaseVideoEffect.h"
#include "Effects/ChromaKeyBackgroundError.h"
#include "Effects/ChromaKeyUniforms.h"
#include "Platform/Media/DecodedPicture.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>

namespace tessaroy::effects {

class ChromaKeyEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Chroma Key";

    // Timers of interactive mode go to `scheduler` (the Qt event loop by default).
    explicit ChromaKeyEffect(platform::Scheduler& scheduler = defaultScheduler());
    ~ChromaKeyEffect() override;

    platform::Published<std::optional<QString>> backgroundName;
    platform::Published<QImage> backgroundPreview;
    platform::Published<std::optional<QUrl>> backgroundURL;
    platform::Published<bool> bgIsPlaying;

    // What the render state hands the kernel besides the parameters.
    struct RenderAttachment {
        // The image, or what an earlier background left until the video's first picture replaces it.
        platform::SharedTexture background;
        std::shared_ptr<BackgroundVideoFrames> video;
        bool interactive = false;
    };

    bool isInteractive() const { return isInteractive_; }
    void beginInteractive();
    // Leaves interactive mode `delaySeconds` from now; a later call replaces the pending end.
    void endInteractive(double delaySeconds);

    // Picks the path by the shared extension table (Platform/Media/MediaKind.h): a video extension
    // takes the video path, anything else the image path. The file is read on the worker pool (the
    // image upright, by its EXIF orientation; the video's picture at 0.1 s, which becomes the preview),
    // then applied here. A video starts muted; the old background stays on screen until its first
    // picture has been drawn. A file that cannot be read is refused and the old background stays;
    // `superseded` when a later call came first or the effect is gone. `backgroundURL` changes only on
    // success.
    QCoro::Task<std::expected<void, ChromaKeyBackgroundError>> setBackground(QUrl file);
    // Makes `image` the background and stops a video; a null image is refused and the old background
    // stays.
    std::expected<void, ChromaKeyBackgroundError> setBackgroundImage(const QImage& image);
    void clearBackground();
    // Resume or pause a video background; without one (or after it failed) `bgIsPlaying` stays false.
    // Play after a video's end starts it over.
    void playBackgroundVideo();
    void pauseBackgroundVideo();

    static bool isVideoFile(const QUrl& file);

    // What a render of `state` shows behind the subject now: the video's newest picture, else the
    // image or what an earlier background left; null for none.
    static platform::SharedTexture backgroundOf(const EffectRenderState& state);
    // The kernel's record for a frame of `width` x `height` over `background` (null: none).
    static ChromaKeyUniforms uniformsFor(
        const EffectRenderState& state, int width, int height, const platform::SharedTexture& background);
    // The same over `backgroundOf(state)`.
    static ChromaKeyUniforms uniformsFor(const EffectRenderState& state, int width, int height);

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;

protected:
    std::shared_ptr<const void> renderAttachment() const override;

private:
    static platform::Scheduler& defaultScheduler();

    // "bgLoop" at 0.5 or more, or missing.
    bool loopWanted() const;
    void backgroundVideoEnded();
    std::expected<void, ChromaKeyBackgroundError> setBackgroundVideo(
        const QUrl& file, const platform::DecodedPicture& still);
    // Tears the video down (observers, player, frames) without a change announcement.
    void releaseBackgroundVideo();
    // `releaseBackgroundVideo`, and `bgIsPlaying` false.
    void stopBackgroundVideo();

    platform::Scheduler& scheduler_;
    // Lets a background read on the pool see whether the effect still exists.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
    // The newest background request; an older one finishing later is dropped.
    std::uint64_t backgroundRequest_ = 0;
    platform::SharedTexture backgroundTexture_;
    bool isInteractive_ = false;
    platform::TimerHandle interactiveEnd_;

    std::unique_ptr<platform::MediaPlayer> bgPlayer_;
    std::shared_ptr<BackgroundVideoFrames> bgFrames_;
    bool bgEnded_ = false;
    platform::Subscription bgEndObserver_;
    platform::Subscription bgStatusObserver_;
    platform::Subscription loopFollower_;
};

} // namespace tessaroy::effects
