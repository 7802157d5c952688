// The modal in which the operator picks the live camera feed an LED wall shows, or takes it off:
// the wall, the state of camera discovery, the cameras (each can start a feed) and the running
// feeds (a live one can be chosen). It changes no wall: it reports a feed id, or none to
// disconnect, through `onFeedConnected`, and asks its host to close it through `onClose`. Each
// time it is shown it starts a camera rediscovery; "Debug Cameras" shows the last discovery's
// figures in it. A feed started from it is reported only while it is open: after Cancel or its
// end the camera runs but the wall is not connected. Main thread only.
#pragma once

#include "Views/VirtualProduction/RebuildingPanel.h"

#include "Studio/StudioObject.h"

#include "Devices/CameraFeedManager.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::views {

class LEDWallCameraFeedModal final : public RebuildingPanel {
public:
    using FeedChoice = std::function<void(std::optional<QUuid> feedID)>;

    LEDWallCameraFeedModal(std::shared_ptr<studio::StudioObject> ledWall, devices::CameraFeedManager& feeds,
        FeedChoice onFeedConnected, std::function<void()> onClose, QWidget* parent = nullptr);

    void refreshCameraData();
    void debugCameras();
    void disconnectFeed();
    void connectFeed(const devices::CameraFeed& feed);
    void startDeviceFeed(const devices::CameraDevice& device);

protected:
    void build(QVBoxLayout& column) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header();
    QWidget* wallInfo();
    // The camera counts, and whether cameras are being discovered or why the last discovery failed.
    QWidget* debugInfo();
    QWidget* cameraFeedList();
    // What "Debug Cameras" found, once it has run.
    QWidget* cameraReport();
    QWidget* deviceRow(const devices::CameraDevice& device);
    QWidget* feedRow(const std::shared_ptr<devices::CameraFeed>& feed);
    QWidget* actionButtons();
    // Every way out: a feed still starting then connects nothing.
    void leave();

    std::shared_ptr<studio::StudioObject> m_ledWall;
    devices::CameraFeedManager& m_feeds;
    FeedChoice m_onFeedConnected;
    std::function<void()> m_onClose;
    // Held while the modal may still answer; a starting feed looks at it when it has started.
    std::shared_ptr<bool> m_answering = std::make_shared<bool>(true);
    QString m_cameraReport;
};

} // namespace tessaroy::views
