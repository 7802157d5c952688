/*
 * Derives the time left from an anchor, a pair of seconds and host time, and turns it into text
 * for the texture cache. `start` writes `remaining`, whose `didChange` handler sets the anchor.
 * `tick` then computes from that anchor and writes `remaining` back under `ticking_`, so that its
 * own writes do not move the anchor. `formatted` reads only `remaining`, and `currentTexture`
 * passes the text on with the font settings.
 */
#include "Effects/CountdownOverlayEffect.h"

#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

namespace tessaroy::effects {

namespace {

constexpr auto tickInterval = std::chrono::milliseconds(100);
// Past this many seconds the whole number no longer fits 64 bits.
constexpr double largestSeconds = 9.2e18;

} // namespace

CountdownOverlayEffect::CountdownOverlayEffect()
    : CountdownOverlayEffect(platform::SystemHostClock::shared(), platform::QtScheduler::shared())
{
}

CountdownOverlayEffect::CountdownOverlayEffect(
    const platform::HostClock& clock, platform::Scheduler& scheduler)
    : OverlayEffect(QStringLiteral("Countdown"), 200, {0.5, 0.1}, {0.6, 0.14})
    , prefix(this)
    , suffix(this)
    , fontName(this, QStringLiteral("HelveticaNeue-Bold"))
    , fontSize(this, 80)
    , textColor(this, QColor(Qt::white))
    , shadow(this, true)
    , totalSeconds(this, 10)
    , remaining(this, 0)
    , clock_(clock)
    , scheduler_(scheduler)
{
    remainingWritten_ = remaining.didChange.connect([this](double value) {
        if (!ticking_)
            anchor(value);
    });
}

void CountdownOverlayEffect::anchor(double seconds)
{
    anchorSeconds_ = seconds;
    anchorNanoseconds_ = clock_.nowNanoseconds();
}

void CountdownOverlayEffect::start()
{
    timer_.cancel();
    // This write comes before the timer is scheduled because its `didChange` handler gives the
    // ticks their starting point. A negative total counts as 0.
    remaining = double(std::max<std::int64_t>(totalSeconds, 0));
    timer_ = scheduler_.scheduleRepeating(tickInterval, [this] { tick(); });
}

void CountdownOverlayEffect::stop()
{
    timer_.cancel();
    remaining = 0;
    markNeedsRedraw();
}

void CountdownOverlayEffect::tick()
{
    // Subtracting as integers first keeps full nanoseconds. With an anchor of 10 s, a tick 0.25 s
    // later gives 9.75, however many ticks came before.
    const double elapsed = double(clock_.nowNanoseconds() - anchorNanoseconds_) / 1e9;
    double left = anchorSeconds_ - elapsed;
    // A NaN would fail `left <= 0` below and keep the timer running, so it ends the countdown
    // here.
    if (!std::isfinite(left))
        left = 0;
    ticking_ = true;
    remaining = left <= 0 ? 0.0 : left;
    ticking_ = false;
    if (left <= 0)
        timer_.cancel();
    markNeedsRedraw();
}

QString CountdownOverlayEffect::formatted() const
{
    const double value = remaining;
    // The cap keeps the cast within 64 bits. 125.4 becomes 125 and shows "02:05"; 3599.5 becomes
    // 3600 and shows "60:00", as minutes do not roll over into hours.
    const double rounded = std::isfinite(value) ? std::round(std::min(value, largestSeconds)) : 0;
    const std::int64_t seconds = std::max<std::int64_t>(std::int64_t(rounded), 0);
    return prefix.get() + QString::fromStdString(fmt::format("{:02d}:{:02d}", seconds / 60, seconds % 60))
        + suffix.get();
}

platform::SharedTexture CountdownOverlayEffect::currentTexture(const platform::Device&)
{
    return cache_.texture(formatted(), fontName, fontSize, textColor, shadow);
}

} // namespace tessaroy::effects
