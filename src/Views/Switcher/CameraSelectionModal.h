// A dialog, "Select Camera", that lists the cameras the device manager knows (in its order, connected or
// not) with their connection state, highlights the row clicked last, and reports the camera chosen with
// a row's "Select" (disabled for a disconnected camera) through `onCameraSelected`, then closes.
// "Cancel" closes without a report. "Refresh" (in the button row, disabled while a refresh runs; and in
// the empty state, never disabled) rediscovers the cameras. The first load starts when the dialog is
// shown; failures leave the list as it was and write "Failed to load cameras: " or "Failed to refresh
// devices: " with the error to the console. Starts no feed itself.
//
// Owned by its presenter; the device manager is shared. Main thread only.
#pragma once

#include "Devices/CameraDeviceInfo.h"
#include "Devices/LegacyCameraDevice.h"
#include "Platform/Runtime/Task.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessaroy::devices {
class DeviceManager;
}

namespace tessaroy::views {

class CameraSelectionModal : public QDialog {
    Q_OBJECT
public:
    using CameraSelected = std::function<void(const devices::LegacyCameraDevice&)>;

    CameraSelectionModal(std::shared_ptr<devices::DeviceManager> deviceManager,
        CameraSelected onCameraSelected, QWidget* parent = nullptr);

    const std::vector<devices::CameraDeviceInfo>& availableCameras() const { return availableCameras_; }
    const std::string& selectedDevice() const { return selectedDevice_; }
    bool isRefreshing() const { return isRefreshing_; }
    QPushButton& toolbarRefreshButton() const { return *toolbarRefresh_; }
    // The rows' widgets, in list order; none in the empty state.
    QList<QWidget*> rows() const;
    bool showsEmptyState() const { return !emptyState_->isHidden(); }

    QCoro::Task<void> loadCameras();
    QCoro::Task<void> refreshDevices();
    void highlight(const std::string& deviceID);
    void select(const devices::LegacyCameraDevice& camera);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* deviceRow(const devices::LegacyCameraDevice& device);
    void rebuildList();

    const std::shared_ptr<devices::DeviceManager> deviceManager_;
    const CameraSelected onCameraSelected_;
    std::string selectedDevice_;
    bool isRefreshing_ = false;
    std::vector<devices::CameraDeviceInfo> availableCameras_;
    QWidget* emptyState_;
    QScrollArea* listArea_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QPushButton* toolbarRefresh_;
    bool loadStarted_ = false;
};

} // namespace tessaroy::views
