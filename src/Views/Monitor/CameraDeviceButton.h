// The tile of one discovered camera in the sources panel: a camera symbol in a monitor frame of the
// preview colour (always lit: the camera has no picture here yet) over the camera's name and
// what the device layer knows of its pictures (its largest size and fastest rate), once the device
// manager has answered. A click starts the camera's feed (or finds the running one) and loads it where
// a camera click goes (`CameraSourceRouting`); its context menu offers "PTZ Control…". Owned by its
// parent widget; the production manager must outlive it. Main thread only.
#pragma once

#include "Devices/CameraDevice.h"
#include "Devices/LegacyCameraDevice.h"
#include "Platform/Runtime/Task.h"
#include "Views/Shell/LiquidGlassMonitor.h"

#include <QPointer>
#include <QToolButton>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class CameraDeviceButton : public QToolButton {
    Q_OBJECT
public:
    CameraDeviceButton(devices::LegacyCameraDevice device,
        production::UnifiedProductionManager& productionManager, QWidget* parent = nullptr);

    // The descriptor the cameras tab gives a listed camera: its name also as the localized name, its
    // device id as the model, "Unknown" as the maker, connected.
    static devices::LegacyCameraDevice listedDevice(const devices::CameraDevice& camera);

    // The largest picture the camera offers with its fastest rate ("1280×720 · 30 fps"); empty when it
    // describes no format.
    static QString formatSummary(const devices::CameraDeviceInfo& camera);

    const devices::LegacyCameraDevice& device() const { return device_; }
    static constexpr int pictureHeight = 60;
    // The frame of the symbol's area.
    static LiquidGlassMonitor pictureFrame();
    // What the tile is filled with under the pointer or pressed: a light veil its caption stays
    // readable on.
    static QColor hoverFill(bool pressed);
    QSize sizeHint() const override;
    // What a click does; completes once the camera is on its bus.
    QCoro::Task<void> activate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF pictureArea() const;

    const devices::LegacyCameraDevice device_;
    QPointer<production::UnifiedProductionManager> productionManager_;
};

} // namespace tessaroy::views
