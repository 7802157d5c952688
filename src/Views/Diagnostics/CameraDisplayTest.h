// The camera display test: what the show's feed on live production reports (camera, status,
// frame count, formats), whether its preview exists as an image and as a ready-to-paint picture,
// and each that exists drawn under its own label; without a selection, the running feeds with a
// "Select" button each, the view's one change to the show. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Diagnostics/DeferredRefresh.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tessaroy::devices {
class CameraFeed;
class CameraFeedManager;
} // namespace tessaroy::devices

namespace tessaroy::views {

class CameraDisplayTest final : public QWidget {
    Q_OBJECT
public:
    explicit CameraDisplayTest(devices::CameraFeedManager& cameraFeedManager, QWidget* parent = nullptr);

private:
    void refresh();
    void showSelectedFeed(const devices::CameraFeed& feed);
    void showFeedList();

    devices::CameraFeedManager& m_cameraFeedManager;
    std::shared_ptr<devices::CameraFeed> m_observedFeed;
    platform::SubscriptionBag m_managerSubscriptions;
    platform::SubscriptionBag m_feedSubscriptions;
    DeferredRefresh m_refreshLater {this, [this] { refresh(); }};
    QVBoxLayout* m_panel;
};

} // namespace tessaroy::views
