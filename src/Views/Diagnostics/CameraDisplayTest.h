// The camera display test: what the show's feed on live production reports (camera, status,
// frame count, formats), whether its preview exists as an image and as a ready-to-paint picture,
// and each that exists drawn under its own label; without a selection, the running feeds with a
// "Select" button each, the view's one change to the show. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Diagnostics/DeferredRefresh.h"

#include <QWidget>

#include <memory>

class QLabel;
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
    // What the panel holds: a change rebuilds it.
    struct Shape {
        const devices::CameraFeed* feed = nullptr;
        bool hasImage = false;
        bool hasPicture = false;
        bool operator==(const Shape&) const = default;
    };
    struct Lines {
        QLabel* status = nullptr;
        QLabel* frames = nullptr;
        QLabel* image = nullptr;
        QLabel* picture = nullptr;
    };

    void refresh();
    Shape shapeNow() const;
    void updateSelectedFeed(const devices::CameraFeed& feed);
    void showSelectedFeed(const devices::CameraFeed& feed);
    void showFeedList();

    devices::CameraFeedManager& m_cameraFeedManager;
    std::shared_ptr<devices::CameraFeed> m_observedFeed;
    platform::SubscriptionBag m_managerSubscriptions;
    platform::SubscriptionBag m_feedSubscriptions;
    DeferredRefresh m_refreshLater {this, [this] { refresh(); }};
    Shape m_shape;
    Lines m_lines;
    QVBoxLayout* m_panel;
};

} // namespace tessaroy::views
