#include "Studio/LEDWallFeedLoop.h"

#include "Platform/Log/Console.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <algorithm>

namespace tessaroy::studio {

LEDWallFeedLoop::LEDWallFeedLoop(std::shared_ptr<StudioObject> wall,
    std::shared_ptr<devices::CameraFeed> feed, std::shared_ptr<const int> watchers,
    const platform::HostClock& clock, platform::Scheduler& scheduler)
    : m_wall(std::move(wall))
    , m_feed(std::move(feed))
    , m_watchers(std::move(watchers))
    , m_clock(clock)
    , m_scheduler(scheduler)
{
    m_subscriptions += m_feed->previewImage.didChange.connect(this, [this](const QImage&) { offer(); });
    m_subscriptions
        += m_feed->currentFrame.didChange.connect(this, [this](const auto& frame) { frameCame(frame); });
    m_subscriptions += m_feed->connectionStatus.didChange.connect(
        this, [this](const devices::CameraFeed::ConnectionStatus&) { offer(); });
    // What the feed shows already goes up at once.
    tick();
}

void LEDWallFeedLoop::frameCame(const platform::SharedPixelBuffer& frame)
{
    // Every frame of the camera tells the gate how long the camera's frames are.
    if (frame)
        m_pace.frameCame(m_clock.nowNanoseconds());
    // While the feed has no preview picture, its frames are the wall's pictures. (A frame is no turn
    // for a preview passed over: the frame's own preview comes right after it and would find the
    // gate just shut, and so would every preview after it.)
    if (m_feed->previewImage->isNull())
        offer();
}

void LEDWallFeedLoop::lookStarted()
{
    tick();
}

bool LEDWallFeedLoop::handleLostSignal()
{
    using Kind = devices::CameraFeed::ConnectionStatus::Kind;
    if (m_feed->connectionStatus->kind == Kind::connected) {
        m_showsNoSignal = false;
        return false;
    }
    if (!m_showsNoSignal) {
        m_showsNoSignal = true;
        m_shownPicture = 0;
        m_shownFrame = -1;
        // The first picture once the feed is back goes up at once.
        m_pace.restart();
        m_lateTurn.cancel();
        m_wall->showNoSignal();
        platform::NotificationCenter::shared().post(
            platform::NotificationNames::ledWallCameraFeedDisconnected, m_wall.get(),
            {{QStringLiteral("ledWallID"), m_wall->id}, {QStringLiteral("cameraFeedID"), m_feed->id}});
    }
    return true;
}

bool LEDWallFeedLoop::hasNewPicture() const
{
    const QImage& picture = m_feed->previewImage;
    if (!picture.isNull())
        return picture.cacheKey() != m_shownPicture;
    return m_feed->currentFrame.get() && m_feed->frameCount != m_shownFrame;
}

void LEDWallFeedLoop::tick()
{
    if (handleLostSignal() || *m_watchers == 0 || !hasNewPicture())
        return;
    m_pace.taken(m_clock.nowNanoseconds());
    show();
}

void LEDWallFeedLoop::offer()
{
    // A feed lost, or back after a loss: at once.
    if (m_showsNoSignal
        || m_feed->connectionStatus->kind != devices::CameraFeed::ConnectionStatus::Kind::connected) {
        tick();
        return;
    }
    if (*m_watchers == 0 || !hasNewPicture())
        return;
    const std::int64_t now = m_clock.nowNanoseconds();
    if (m_pace.isOpen(now)) {
        m_pace.taken(now);
        show();
    } else if (!m_lateTurn.isActive()) {
        scheduleLateTurn(now);
    }
}

void LEDWallFeedLoop::scheduleLateTurn(std::int64_t now)
{
    const std::int64_t at = m_pace.latestTurn().value_or(now);
    m_lateTurn = m_scheduler.scheduleOnce(
        std::chrono::nanoseconds(std::max<std::int64_t>(0, at - now)), [this] { lateTurn(); });
}

void LEDWallFeedLoop::lateTurn()
{
    if (handleLostSignal() || *m_watchers == 0 || !hasNewPicture())
        return;
    const std::int64_t now = m_clock.nowNanoseconds();
    // A turn outside the gate may have moved the pace on since this one was set.
    if (const auto latest = m_pace.latestTurn(); latest && now < *latest) {
        scheduleLateTurn(now);
        return;
    }
    // Not counted as taken now: each picture passed over would push the next later, until one
    // was lost.
    m_pace.takenLate();
    show();
}

void LEDWallFeedLoop::show()
{
    m_lateTurn.cancel();
    const QImage& picture = m_feed->previewImage;
    if (!picture.isNull()) {
        m_shownPicture = picture.cacheKey();
        m_wall->updateCameraFeedContent(picture);
    } else {
        m_shownFrame = m_feed->frameCount;
        m_wall->updateCameraFeedContent(m_feed->currentFrame.get());
    }
    if (++m_feedUpdates % feedUpdatesPerReport == 1) {
        const auto said = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
        platform::console(QStringLiteral(" LED Wall '") + m_wall->name.get()
            + QStringLiteral("' feed update #") + QString::number(m_feedUpdates)
            + QStringLiteral(" (15fps)"));
        platform::console(QStringLiteral("   - Has QImage: ") + said(!picture.isNull()));
        platform::console(
            QStringLiteral("   - Has pixel buffer: ") + said(m_feed->currentFrame.get() != nullptr));
        platform::console(QStringLiteral("   - Updated this frame: true"));
        platform::console(QStringLiteral("   - Feed frame count: ") + QString::number(m_feed->frameCount));
    }
    pictureShown.emit();
}

} // namespace tessaroy::studio
