// The tile of one running camera feed in the sources panel: its newest preview picture (a camera
// symbol until there is one) over its name, a status dot and its frame count ("12 frames"). A click
// loads the feed where a camera click goes (`CameraSourceRouting`). Picture and count follow the feed's
// throttled preview pictures, not every frame. Owned by its parent widget; the feed
// and the production manager must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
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

class LiveCameraFeedButton : public QToolButton {
    Q_OBJECT
public:
    LiveCameraFeedButton(std::shared_ptr<devices::CameraFeed> feed,
        production::UnifiedProductionManager& productionManager, QWidget* parent = nullptr);

    static QString frameCountText(long long frames);
    QCoro::Task<void> activate();

private:
    void refresh();

    const std::shared_ptr<devices::CameraFeed> feed_;
    QPointer<production::UnifiedProductionManager> productionManager_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
