/*
 * Moves a virtual camera over each enabled picture and hands the resulting crops to other threads.
 * Enabling a source stores its starting framing, a target and a cycle start; the loop then sleeps
 * one interval, advances every source and publishes a fresh table of crops. Zooms, pans and key
 * frames compute the framing from elapsed seconds, while the random drift and the subject follow
 * step from the current framing towards the target. The table of sources has no lock and belongs
 * to the worker; the lock guards just the published crops.
 */
#include "Director/KenBurnsStillFollow.h"

#include "Platform/Runtime/Sleep.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace tessaroy::director {

namespace {

using Kind = KenBurnsStillFollow::MovementPattern::Kind;
using Viewport = KenBurnsStillFollow::Viewport;

// The framing a zoom or pan cycle starts from. A zoom-out starts where a zoom-in ends, so it
// moves too: from the full picture to the full picture would show nothing.
Viewport kenBurnsCycleOrigin(Kind kind)
{
    return kind == Kind::slowZoomOut ? Viewport {0.5f, 0.5f, 1.5f} : Viewport::full();
}

// Takes the zoom from the width alone; the height has no effect. A rectangle at 0.25, 0.25 that is
// 0.5 wide and high gives centre 0.5, 0.5 and scale 2, which cropRect() turns back into the same
// rectangle.
Viewport kenBurnsFromRect(const QRectF& rect)
{
    const QPointF centre = rect.center();
    return {float(centre.x()), float(centre.y()), float(1.0 / rect.width())};
}

double kenBurnsSecondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

float kenBurnsRandom(double low, double high)
{
    return float(low + QRandomGenerator::global()->generateDouble() * (high - low));
}

} // namespace

QRectF KenBurnsStillFollow::Viewport::cropRect() const
{
    const double side = 1.0 / double(scale);
    return {double(x) - side / 2, double(y) - side / 2, side, side};
}

float KenBurnsStillFollow::Viewport::distance(const Viewport& other) const
{
    const float dx = x - other.x;
    const float dy = y - other.y;
    const float ds = (scale - other.scale) / 2;
    return std::sqrt(dx * dx + dy * dy + ds * ds);
}

KenBurnsStillFollow::Viewport KenBurnsStillFollow::Viewport::lerp(const Viewport& other, float t) const
{
    return {x + (other.x - x) * t, y + (other.y - y) * t, scale + (other.scale - scale) * t};
}

KenBurnsStillFollow::KenBurnsStillFollow(platform::Scheduler& timers, const platform::WallClock& clock)
    : timers_(timers)
    , clock_(clock)
{
}

KenBurnsStillFollow::~KenBurnsStillFollow()
{
    stop();
}

void KenBurnsStillFollow::start()
{
    if (loop_)
        return;
    loop_ = std::make_unique<platform::CancellationSource>();
    // Runs until cancelled; the task is not awaited.
    updateLoop(loop_->token());
}

void KenBurnsStillFollow::stop()
{
    // Cancelling comes first, as nothing here could reach the loop's token after the reset. The
    // empty pointer lets a later start() begin a new loop with a token of its own.
    if (loop_) {
        loop_->cancel();
        loop_.reset();
    }
}

// The settings take hold at different moments: the duration is copied into a source when it is
// enabled, the smoothing is read on each pass, and the zoom limits count at the next
// followSubject().
void KenBurnsStillFollow::configure(std::optional<double> defaultDuration,
    std::optional<float> smoothingFactor, std::optional<float> maxZoom, std::optional<float> minZoom)
{
    defaultDuration_ = defaultDuration.value_or(defaultDuration_);
    smoothingFactor_ = smoothingFactor.value_or(smoothingFactor_);
    maxZoom_ = maxZoom.value_or(maxZoom_);
    minZoom_ = minZoom.value_or(minZoom_);
}

void KenBurnsStillFollow::enable(
    const QString& sourceID, MovementPattern pattern, std::optional<double> durationSeconds)
{
    const Viewport origin = kenBurnsCycleOrigin(pattern.kind);
    const Viewport target = targetFor(pattern);
    // Replaces any earlier entry of the source, so its cycle begins anew. A subject follow rests
    // on the full picture until followSubject() gives it a target.
    sources_.insert(sourceID,
        Source {
            origin, target, std::move(pattern), clock_.now(), durationSeconds.value_or(defaultDuration_)});
    publishCropRects();
}

void KenBurnsStillFollow::disable(const QString& sourceID)
{
    sources_.remove(sourceID);
    publishCropRects();
}

std::optional<QRectF> KenBurnsStillFollow::publishedCropRect(const QString& sourceID) const
{
    std::lock_guard lock(publishedMutex_);
    const auto found = publishedCropRects_.constFind(sourceID);
    return found == publishedCropRects_.cend() ? std::nullopt : std::optional(*found);
}

void KenBurnsStillFollow::publishCropRects()
{
    // The new table is filled before the lock is taken, so readers wait just for the hand-over and
    // never meet a half-filled one.
    QHash<QString, QRectF> crops;
    for (auto source = sources_.cbegin(); source != sources_.cend(); ++source)
        crops.insert(source.key(), source->current.cropRect());
    std::lock_guard lock(publishedMutex_);
    publishedCropRects_ = std::move(crops);
}

void KenBurnsStillFollow::followSubject(const Subject& subject, const QString& sourceID)
{
    const auto source = sources_.find(sourceID);
    if (source == sources_.end())
        return;
    const float area = float(subject.boundingBox.width() * subject.boundingBox.height());
    // The smaller the subject, the closer the framing: with the default limits an area of 0.25
    // gives 1.2, an area of 0.1 gives 3 and is cut to 2.5, and a full picture gives 0.3 and is
    // raised to 1. The floor of 0.01 keeps an empty box from dividing by zero.
    const float scale = std::min(maxZoom_, std::max(minZoom_, 0.3f / std::max(area, 0.01f)));
    const QPointF centre = subject.center();
    // The current framing is left alone, so the camera glides to the subject over the next passes
    // instead of jumping.
    source->target = {float(centre.x()), float(centre.y()), scale};
    source->pattern = MovementPattern {Kind::subjectFollow, {}};
}

QCoro::Task<> KenBurnsStillFollow::updateLoop(platform::CancellationToken token)
{
    while (!token.isCancelled()) {
        // A cancelled sleep returns before `this` is touched again.
        const bool elapsed = co_await platform::sleepFor(timers_, passInterval, token);
        if (!elapsed)
            co_return;
        updateAllViewports();
    }
}

void KenBurnsStillFollow::updateAllViewports()
{
    // One reading of the clock serves the whole pass, so all sources move to the same instant.
    const QDateTime now = clock_.now();
    for (Source& source : sources_)
        updateSource(source, now);
    publishCropRects();
}

void KenBurnsStillFollow::updateSource(Source& source, const QDateTime& now)
{
    const double elapsed = kenBurnsSecondsBetween(source.cycleStart, now);
    switch (source.pattern.kind) {
    case Kind::slowZoomIn:
    case Kind::slowZoomOut:
    case Kind::panAcross: {
        // Capped at 1 so that a late pass cannot overshoot the target. Five seconds into a
        // ten-second zoom-in, progress and its eased value are both 0.5 and the scale is 1.25.
        const float progress = float(std::min(elapsed / source.durationSeconds, 1.0));
        source.current
            = kenBurnsCycleOrigin(source.pattern.kind)
                  .lerp(source.target, applyEasing(progress, KeyFrames::KeyFrame::Easing::easeInOut));
        // Checked after the framing is set, so the end of the movement is shown for one pass
        // before the next cycle starts again from the origin.
        if (elapsed >= source.durationSeconds) {
            source.cycleStart = now;
            source.target = targetFor(source.pattern);
        }
        break;
    }
    case Kind::random:
        if (elapsed >= source.durationSeconds) {
            source.cycleStart = now;
            source.target = targetFor(source.pattern);
        }
        // Each pass covers a share of the distance that is left, so the speed follows the number
        // of passes and not the clock. With the default smoothing the share is 0.025, half that of
        // a subject follow, and about half the distance remains after 30 passes.
        source.current = source.current.lerp(source.target, smoothingFactor_ * 0.5f);
        break;
    case Kind::subjectFollow:
        source.current = source.current.lerp(source.target, smoothingFactor_);
        break;
    case Kind::custom:
        source.current = interpolateKeyFrames(source.pattern.keyFrames, elapsed);
        break;
    }
}

KenBurnsStillFollow::Viewport KenBurnsStillFollow::targetFor(const MovementPattern& pattern) const
{
    switch (pattern.kind) {
    case Kind::slowZoomIn:
        return {0.5f, 0.5f, 1.5f};
    case Kind::panAcross:
        return {0.7f, 0.5f, 1.2f};
    case Kind::random: {
        const float x = kenBurnsRandom(0.3, 0.7);
        const float y = kenBurnsRandom(0.3, 0.7);
        return {x, y, kenBurnsRandom(1.0, 1.8)};
    }
    // A zoom-out ends on the full picture. A subject follow gets its real target from
    // followSubject(), and key frames do not use the target.
    case Kind::slowZoomOut:
    case Kind::subjectFollow:
    case Kind::custom:
        break;
    }
    return Viewport::full();
}

KenBurnsStillFollow::Viewport KenBurnsStillFollow::interpolateKeyFrames(
    const KeyFrames& keyFrames, double elapsedSeconds)
{
    const auto& frames = keyFrames.frames;
    if (frames.empty())
        return Viewport::full();
    // Before the first key frame it is held, and so is the last one after it.
    if (elapsedSeconds <= frames.front().time)
        return kenBurnsFromRect(frames.front().viewport);
    // The first key frame at or after the elapsed time. The check above has ruled out the front
    // one, so a predecessor exists for std::prev.
    const auto next
        = std::ranges::find_if(frames, [&](const auto& frame) { return frame.time >= elapsedSeconds; });
    if (next == frames.end())
        return kenBurnsFromRect(frames.back().viewport);
    const auto& previous = *std::prev(next);
    if (next->time == elapsedSeconds || next->time == previous.time)
        return kenBurnsFromRect(next->viewport);
    const auto progress = float((elapsedSeconds - previous.time) / (next->time - previous.time));
    // The scale is blended, not the width: halfway in linear easing from a width of 1 to 0.5 the
    // scale is 1.5, a width of about 0.67.
    return kenBurnsFromRect(previous.viewport)
        .lerp(kenBurnsFromRect(next->viewport), applyEasing(progress, next->easing));
}

float KenBurnsStillFollow::applyEasing(float progress, KeyFrames::KeyFrame::Easing easing)
{
    using Easing = KeyFrames::KeyFrame::Easing;
    switch (easing) {
    case Easing::linear:
        return progress;
    case Easing::easeIn:
        return progress * progress;
    case Easing::easeOut:
        return 1 - (1 - progress) * (1 - progress);
    case Easing::easeInOut:
        // The two halves meet at 0.5, where both formulas give 0.5; 0.25 becomes 0.125 and 0.75
        // becomes 0.875.
        if (progress < 0.5f)
            return 2 * progress * progress;
        return 1 - (-2 * progress + 2) * (-2 * progress + 2) / 2;
    }
    return progress;
}

KenBurnsStillFollow::Matrix KenBurnsStillFollow::transformMatrix(const Viewport& viewport)
{
    const float s = viewport.scale;
    // Picture coordinates from 0 to 1 become device coordinates from -1 to 1. For centre 0.7 and
    // scale 1.2, tx is 0.4 and the last column holds -0.48, so the centre lands on 0.4 * 1.2 -
    // 0.48 = 0.
    const float tx = (viewport.x - 0.5f) * 2;
    const float ty = (viewport.y - 0.5f) * 2;
    return {{{s, 0, 0, 0}, {0, s, 0, 0}, {0, 0, 1, 0}, {-tx * s, -ty * s, 0, 1}}};
}

std::optional<KenBurnsStillFollow::Viewport> KenBurnsStillFollow::viewport(const QString& sourceID) const
{
    const auto source = sources_.constFind(sourceID);
    if (source == sources_.cend())
        return std::nullopt;
    return source->current;
}

std::optional<QRectF> KenBurnsStillFollow::cropRect(const QString& sourceID) const
{
    const auto current = viewport(sourceID);
    if (!current)
        return std::nullopt;
    return current->cropRect();
}

std::optional<KenBurnsStillFollow::Matrix> KenBurnsStillFollow::transformMatrix(
    const QString& sourceID, QSize) const
{
    const auto current = viewport(sourceID);
    if (!current)
        return std::nullopt;
    return transformMatrix(*current);
}

std::optional<KenBurnsStillFollow::MovementPattern> KenBurnsStillFollow::pattern(
    const QString& sourceID) const
{
    const auto source = sources_.constFind(sourceID);
    if (source == sources_.cend())
        return std::nullopt;
    return source->pattern;
}

} // namespace tessaroy::director
