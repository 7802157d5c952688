// A minutes-and-seconds countdown over the output, with optional text before and after it. `start()`
// counts down from `totalSeconds` against the host clock, so late or skipped ticks do not make it drift;
// a tick every 0.1 s redraws, and at zero the countdown stops itself. The tick timer belongs to the
// overlay and stops with it. Writing `remaining` while running continues from the written value.
// Owned by whoever shows it; main thread only (the scheduler's callbacks run there).
#pragma once

#include "Effects/OverlayEffect.h"
#include "Effects/OverlayTextureCache.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QColor>

namespace tessaroy::effects {

class CountdownOverlayEffect final : public OverlayEffect {
public:
    // The clock must outlive the overlay; by default the system host clock and the Qt event loop.
    CountdownOverlayEffect();
    CountdownOverlayEffect(const platform::HostClock& clock, platform::Scheduler& scheduler);

    platform::Published<QString> prefix;
    platform::Published<QString> suffix;
    platform::Published<QString> fontName;
    platform::Published<double> fontSize;
    platform::Published<QColor> textColor;
    platform::Published<bool> shadow;
    platform::Published<std::int64_t> totalSeconds;
    platform::Published<double> remaining; // seconds

    bool isRunning() const { return timer_.isActive(); }
    void start();
    void stop();
    // `prefix`, the time as "%02d:%02d" of whole minutes and seconds (`remaining` rounded half away from
    // zero, at least 0; a value that is not finite shows as zero), `suffix`.
    QString formatted() const;

    platform::SharedTexture currentTexture(const platform::Device& device) override;
    void markNeedsRedraw() override { cache_.markNeedsRedraw(); }
    void updateForOutputSize(QSizeF size) override { cache_.updateForOutputSize(size); }

private:
    void tick();
    void anchor(double seconds);

    const platform::HostClock& clock_;
    platform::Scheduler& scheduler_;
    platform::TimerHandle timer_;
    OverlayTextureCache cache_;
    // `remaining` was `anchorSeconds_` at host time `anchorNanoseconds_`.
    double anchorSeconds_ = 0;
    std::int64_t anchorNanoseconds_ = 0;
    bool ticking_ = false;
    platform::Subscription remainingWritten_;
};

} // namespace tessaroy::effects
