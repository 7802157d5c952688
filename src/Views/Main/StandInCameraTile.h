// The camera tiles of the cameras tab until the monitors subsystem's CameraDeviceButton and
// LiveCameraFeedButton are plugged in: a button named after the camera. A device tile starts (or
// reuses) the camera's feed; either tile then loads the camera onto preview, or, under the gaming
// template, onto program with the program camera switched to it. Owned by the cameras tab; main
// thread only; the production must outlive it.
#pragma once

#include "Devices/CameraDevice.h"
#include "Platform/Runtime/Task.h"

#include <QPushButton>

#include <memory>
#include <optional>

namespace tessaroy::devices {
class CameraFeed;
}
namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class StandInCameraTile : public QPushButton {
    Q_OBJECT
public:
    StandInCameraTile(production::UnifiedProductionManager& production, devices::CameraDevice device,
        QWidget* parent = nullptr);
    StandInCameraTile(production::UnifiedProductionManager& production, std::shared_ptr<devices::CameraFeed> feed,
        QWidget* parent = nullptr);

    // Sends the feed to the bus the template asks for.
    static void loadFeed(production::UnifiedProductionManager& production, const std::shared_ptr<devices::CameraFeed>& feed);

private:
    QCoro::Task<void> startAndLoad();

    production::UnifiedProductionManager& m_production;
    std::optional<devices::CameraDevice> m_device;
    std::shared_ptr<devices::CameraFeed> m_feed;
};

} // namespace tessaroy::views
