// The keyer: removes a key colour through "chromaKeyKernel" and puts a still background behind the
// subject. Its 21 parameters are the kernel's controls; `uniformsFor` turns a render state into the
// kernel's record. While a keying control is dragged the controls call `beginInteractive()` and, on
// release, `endInteractive(0.2)`; the kernel then skips its neighbourhood passes until the debounced end.
//
// Threads: everything but `encode` runs on the main thread. The background texture and the interactive
// flag travel in the render state's attachment, so render threads read one immutable copy per frame.
// Owned by shared pointer, like every effect; the pending end of interactive mode dies with the effect.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Effects/ChromaKeyBackgroundError.h"
#include "Effects/ChromaKeyUniforms.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <expected>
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
        platform::SharedTexture background;
        bool interactive = false;
    };

    bool isInteractive() const { return isInteractive_; }
    void beginInteractive();
    // Leaves interactive mode `delaySeconds` from now; a later call replaces the pending end.
    void endInteractive(double delaySeconds);

    // Picks the path by the lower-cased extension ("mp4", "mov", "m4v", "avi", "mkv", "webm", "hevc":
    // video; anything else: image). `backgroundURL` changes only on success.
    std::expected<void, ChromaKeyBackgroundError> setBackground(const QUrl& file);
    // Makes `image` the background; a null image is refused and the old background stays.
    std::expected<void, ChromaKeyBackgroundError> setBackgroundImage(const QImage& image);
    void clearBackground();
    void playBackgroundVideo();
    void pauseBackgroundVideo();

    static bool isVideoFile(const QUrl& file);

    // The kernel's record for a frame of `width` x `height`.
    static ChromaKeyUniforms uniformsFor(const EffectRenderState& state, int width, int height);

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;

protected:
    std::shared_ptr<const void> renderAttachment() const override;

private:
    static platform::Scheduler& defaultScheduler();

    platform::Scheduler& scheduler_;
    platform::SharedTexture backgroundTexture_;
    bool isInteractive_ = false;
    platform::TimerHandle interactiveEnd_;
};

} // namespace tessaroy::effects
