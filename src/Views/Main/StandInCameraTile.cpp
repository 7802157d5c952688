/*
 * A tile holds either a device or a feed, depending on its constructor, and that decides what a
 * click does. A feed tile passes its feed to loadFeed() at once. A device tile first runs
 * startAndLoad(), which waits for the feed to start and then ends in the same loadFeed().
 */
#include "Views/Main/StandInCameraTile.h"

#include "Devices/CameraFeed.h"
#include "Production/UnifiedProductionManager.h"

#include <QPointer>

namespace tessaroy::views {

// The button's text is read before the device is moved into the member, as the base class is
// initialised first.
StandInCameraTile::StandInCameraTile(
    production::UnifiedProductionManager& production, devices::CameraDevice device, QWidget* parent)
    : QPushButton(QString::fromStdString(device.displayName), parent)
    , m_production(production)
    , m_device(std::move(device))
{
    setObjectName(QStringLiteral("cameraDeviceTile"));
    setToolTip(QStringLiteral("Unknown"));
    connect(this, &QPushButton::clicked, this, [this] { startAndLoad(); });
}

// The feed must not be null: its name is read at once for the button's text.
StandInCameraTile::StandInCameraTile(
    production::UnifiedProductionManager& production, std::shared_ptr<devices::CameraFeed> feed, QWidget* parent)
    : QPushButton(QString::fromStdString(feed->deviceInfo.displayName), parent)
    , m_production(production)
    , m_feed(std::move(feed))
{
    setObjectName(QStringLiteral("liveFeedTile"));
    connect(this, &QPushButton::clicked, this, [this] { loadFeed(m_production, m_feed); });
}

void StandInCameraTile::loadFeed(
    production::UnifiedProductionManager& production, const std::shared_ptr<devices::CameraFeed>& feed)
{
    if (!feed)
        return;
    const auto source = production::ContentSource::camera(feed);
    if (production.currentTemplate.get() == production::StudioTemplate::gaming) {
        production.previewProgramManager().loadToProgram(source);
        // Gaming skips preview, so the program camera has to be switched here as well, by the
        // device ID.
        production.switchProgram(feed->deviceInfo.deviceID);
        return;
    }
    production.previewProgramManager().loadToPreview(source);
}

QCoro::Task<void> StandInCameraTile::startAndLoad()
{
    QPointer<StandInCameraTile> self(this);
    devices::CameraDeviceInfo info;
    // The device is set whenever this runs, since only the device constructor connects the click
    // to it.
    info.id = m_device->id;
    info.deviceID = m_device->deviceID;
    info.displayName = m_device->displayName;
    info.localizedName = m_device->displayName;
    info.modelID = m_device->deviceID;
    info.manufacturer = "Unknown";
    info.isConnected = true;
    production::UnifiedProductionManager* production = &m_production;
    std::shared_ptr<devices::CameraFeed> feed = co_await production->cameraFeedManager().startFeed(info);
    // If the tile went away during the start, the feed is not put on either bus.
    if (!self)
        co_return;
    // No feed came back, so one already running for the same device ID is looked for. If there is
    // none, feed stays null and loadFeed() returns without loading.
    if (!feed) {
        for (const auto& running : production->cameraFeedManager().activeFeeds.get()) {
            if (running->deviceInfo.deviceID == info.deviceID)
                feed = running;
        }
    }
    loadFeed(*production, feed);
}

} // namespace tessaroy::views
