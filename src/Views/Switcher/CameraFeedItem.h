// One running camera feed as a small live card: its preview picture (a green camera symbol until there
// is one) in a frame that glows while the feed is active, its name, a status dot and its frame count
// ("1200 frames"). The card has no action. It follows the feed's throttled preview pictures and status,
// not every frame. Owned by its parent widget; the feed is shared. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace tessaroy::devices {
class CameraFeed;
}

namespace tessaroy::views {

class CameraFeedItem : public QWidget {
    Q_OBJECT
public:
    explicit CameraFeedItem(std::shared_ptr<devices::CameraFeed> feed, QWidget* parent = nullptr);

    const std::shared_ptr<devices::CameraFeed>& feed() const { return feed_; }
    bool showsPicture() const { return showsPicture_; }
    QString frameCountText() const { return frames_->text(); }
    // The colour of the status dot.
    QColor statusColor() const { return statusColor_; }

private:
    void refresh();

    const std::shared_ptr<devices::CameraFeed> feed_;
    QLabel* thumbnail_;
    QLabel* name_;
    QLabel* dot_;
    QLabel* frames_;
    bool showsPicture_ = false;
    QColor statusColor_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
