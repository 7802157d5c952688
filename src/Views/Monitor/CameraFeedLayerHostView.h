// Shows a camera feed's preview pictures: each picture the feed publishes replaces the last, fitted
// with its aspect kept on black; an empty one (a stopped feed) leaves black. Follows the feed it was made
// with until `detach()` or its end. Owned by its parent widget; the feed is shared. Main thread only.
#pragma once

#include "Platform/Observe/Subscription.h"
#include "Views/Monitor/FittedImageView.h"

#include <memory>

namespace tessaroy::devices {
class CameraFeed;
}

namespace tessaroy::views {

class CameraFeedLayerHostView : public FittedImageView {
    Q_OBJECT
public:
    explicit CameraFeedLayerHostView(std::shared_ptr<devices::CameraFeed> feed, QWidget* parent = nullptr);

    // Stops following the feed and clears the picture; later pictures reach nothing.
    void detach();

private:
    std::shared_ptr<devices::CameraFeed> feed_;
    platform::Subscription pictures_;
};

} // namespace tessaroy::views
