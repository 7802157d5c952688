// One running camera feed as a small live card: its preview picture (a green camera symbol while there
// is none, so a camera that stopped or failed, whose feed drops its pictures, is never shown frozen) in
// a frame that glows while the feed is active, its name, a status dot in the colour of the connection
// status and its frame count ("1200 frames"). The card has no action; the feed tile of the sources
// panel wraps it in a button. It follows the feed's throttled preview pictures and status, not every
// frame. Owned by its parent widget; the feed is shared. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Main/StatusDot.h"
#include "Views/Shell/LiquidGlassMonitorFrame.h"

#include <QLabel>
#include <QPixmap>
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
    // The frame is drawn in its active look.
    bool showsActiveFrame() const { return showsActiveFrame_; }
    QString nameText() const { return name_->text(); }
    QString frameCountText() const { return frames_->text(); }
    // The colour of the status dot.
    QColor statusColor() const { return dot_->colour(); }
    // The feed's picture ready to paint, else its plain image; null for none.
    static QPixmap shownPicture(const devices::CameraFeed& feed);

Q_SIGNALS:
    // After each redraw from the feed.
    void refreshed();

private:
    void refresh();
    // Scales the feed's picture into the thumbnail when it is one not shown yet.
    void showPicture();

    const std::shared_ptr<devices::CameraFeed> feed_;
    QLabel* thumbnail_;
    LiquidGlassMonitorFrame* frame_ = nullptr;
    QLabel* name_;
    StatusDot* dot_;
    QLabel* frames_;
    bool showsPicture_ = false;
    bool showsActiveFrame_ = false;
    // Style sheets are set only when their colour changes: setting one restyles the widget.
    bool styled_ = false;
    qint64 shownKey_ = -1;
    QSize shownArea_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
