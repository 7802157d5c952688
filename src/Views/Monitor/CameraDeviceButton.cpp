#include "Views/Monitor/CameraDeviceButton.h"

#include "Views/Switcher/CameraSourceRouting.h"

#include "Devices/CameraFeed.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/UnifiedProductionManager.h"

namespace tessaroy::views {

CameraDeviceButton::CameraDeviceButton(devices::LegacyCameraDevice device,
    production::UnifiedProductionManager& productionManager, QWidget* parent)
    : QToolButton(parent)
    , device_(std::move(device))
    , productionManager_(&productionManager)
{
    setObjectName(QStringLiteral("cameraDeviceButton"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setIcon(platform::SymbolIcon::icon("video.circle.fill"));
    setIconSize(QSize(36, 36));
    setText(QString::fromStdString(device_.displayName) + QLatin1Char('\n')
        + QString::fromStdString(device_.manufacturer));
    connect(this, &QToolButton::clicked, this, [this] { QCoro::connect(activate(), this, [] {}); });
}

devices::LegacyCameraDevice CameraDeviceButton::listedDevice(const devices::CameraDevice& camera)
{
    return {
        camera.id, camera.deviceID, camera.displayName, camera.displayName, camera.deviceID, "Unknown", true};
}

QCoro::Task<void> CameraDeviceButton::activate()
{
    const QPointer<production::UnifiedProductionManager> production = productionManager_;
    if (!production)
        co_return;
    std::shared_ptr<devices::CameraFeed> feed
        = co_await production->cameraFeedManager().startFeed(device_.asCameraDeviceInfo());
    if (!production)
        co_return;
    if (!feed)
        for (const auto& running : production->cameraFeedManager().activeFeeds.get())
            if (running && running->deviceInfo.deviceID == device_.deviceID) {
                feed = running;
                break;
            }
    if (feed)
        co_await CameraSourceRouting::load(*production, feed);
}

} // namespace tessaroy::views
