// A ready-made live camera tile: the feed's frames as they come (`CameraFeedDisplayLayerView`), its status
// in a badge in the top-left corner ("Live", "Connecting...", "Disconnected", "Error: ..."), and while the
// feed has neither a sample nor a preview picture, a spinner with "Waiting for camera…" in the middle.
// Follows the feed's status and pictures, not every frame. Owned by its parent widget; the feed is
// shared. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Monitor/CameraFeedDisplayLayerView.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace tessaroy::devices {
class CameraFeed;
}

namespace tessaroy::views {

class CameraFeedLiveLayerView : public QWidget {
    Q_OBJECT
public:
    explicit CameraFeedLiveLayerView(std::shared_ptr<devices::CameraFeed> feed, QWidget* parent = nullptr);

    CameraFeedDisplayLayerView& picture() const { return *picture_; }
    QString badgeText() const { return badge_->text(); }
    // Empty while the feed has a picture.
    QString waitingText() const;

protected:
    // What the indicator says while there is no picture.
    virtual QString waitingCaption() const;
    const devices::CameraFeed& feed() const { return *feed_; }
    void refresh();
    void resizeEvent(QResizeEvent* event) override;

private:
    const std::shared_ptr<devices::CameraFeed> feed_;
    CameraFeedDisplayLayerView* picture_;
    QLabel* badge_;
    QWidget* waiting_;
    QLabel* waitingLabel_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
