// The tile of one running camera feed in the sources panel: the feed's live card (`CameraFeedItem`: its
// newest preview picture, a camera symbol while there is none, in a frame that glows while the feed is
// active, over its name, a status dot in the colour of its connection status and its frame count,
// "12 frames") as one button. A click loads the feed where a camera click goes (`CameraSourceRouting`);
// its context menu offers "PTZ Control…".
// The card follows the feed's throttled preview pictures and status, not every frame. Owned by its
// parent widget; the feed and the production manager must outlive it. Main thread only.
#pragma once

#include "Platform/Runtime/Task.h"

#include <QPointer>
#include <QToolButton>

#include <memory>

namespace tessaroy::devices {
class CameraFeed;
}
namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class CameraFeedItem;

class LiveCameraFeedButton : public QToolButton {
    Q_OBJECT
public:
    LiveCameraFeedButton(std::shared_ptr<devices::CameraFeed> feed,
        production::UnifiedProductionManager& productionManager, QWidget* parent = nullptr);

    static QString frameCountText(long long frames);
    QCoro::Task<void> activate();
    CameraFeedItem& card() const { return *card_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The card draws itself; the button adds only the camera tiles' hover veil and focus ring. The
    // style's raised panel was light, and left the light caption unreadable on it.
    void paintEvent(QPaintEvent* event) override;

private:
    void nameForAccessibility();

    const std::shared_ptr<devices::CameraFeed> feed_;
    QPointer<production::UnifiedProductionManager> productionManager_;
    CameraFeedItem* card_;
};

} // namespace tessaroy::views
