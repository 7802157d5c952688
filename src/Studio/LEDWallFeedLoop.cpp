#include "Studio/LEDWallFeedLoop.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <chrono>

namespace tessaroy::studio {

LEDWallFeedLoop::LEDWallFeedLoop(std::shared_ptr<StudioObject> wall, std::shared_ptr<devices::CameraFeed> feed,
    std::shared_ptr<const int> watchers)
    : m_wall(std::move(wall))
    , m_feed(std::move(feed))
    , m_watchers(std::move(watchers))
{
    m_timer.setInterval(std::chrono::milliseconds(1000 / 15));
    connect(&m_timer, &QTimer::timeout, this, &LEDWallFeedLoop::tick);
    m_timer.start();
}

void LEDWallFeedLoop::tick()
{
    using Kind = devices::CameraFeed::ConnectionStatus::Kind;
    if (m_feed->connectionStatus->kind != Kind::connected) {
        if (!m_showsNoSignal) {
            m_showsNoSignal = true;
            m_shownPicture = 0;
            m_shownFrame = -1;
            m_wall->showNoSignal();
            platform::NotificationCenter::shared().post(platform::NotificationNames::ledWallCameraFeedDisconnected,
                m_wall.get(),
                {{QStringLiteral("ledWallID"), m_wall->id}, {QStringLiteral("cameraFeedID"), m_feed->id}});
        }
        return;
    }
    m_showsNoSignal = false;
    if (*m_watchers == 0)
        return;
    // Only a new frame: an unchanged picture is not uploaded again.
    const int frame = m_feed->frameCount;
    const QImage& picture = m_feed->previewImage;
    if (!picture.isNull()) {
        if (picture.cacheKey() == m_shownPicture)
            return;
        m_shownPicture = picture.cacheKey();
        m_wall->updateCameraFeedContent(picture);
    } else if (const platform::SharedPixelBuffer& buffer = m_feed->currentFrame; buffer && frame != m_shownFrame) {
        m_shownFrame = frame;
        m_wall->updateCameraFeedContent(buffer);
    } else {
        return;
    }
    pictureShown.emit();
}

} // namespace tessaroy::studio
