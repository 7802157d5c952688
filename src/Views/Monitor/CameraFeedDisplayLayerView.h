// Shows a camera feed's frames as they come: each sample the feed publishes becomes the live picture,
// fitted with its aspect kept on black. Only the newest sample is kept (one that is not painted yet is
// dropped for a newer one, so a slow screen never holds the feed back); a sample without a picture
// changes nothing. `reset()` removes the picture; `detach()` also stops following the feed.
// Owned by its parent widget; the feed is shared. Main thread only.
#pragma once

#include "Platform/Capture/CameraSampleBuffer.h"
#include "Platform/Observe/Subscription.h"
#include "Views/Monitor/FittedImageView.h"

#include <memory>

namespace tessaroy::devices {
class CameraFeed;
}

namespace tessaroy::views {

class CameraFeedDisplayLayerView : public FittedImageView {
    Q_OBJECT
public:
    explicit CameraFeedDisplayLayerView(std::shared_ptr<devices::CameraFeed> feed, QWidget* parent = nullptr);

    void enqueue(const platform::CameraSampleBuffer& sample);
    void reset();
    void detach();
    // Samples shown so far.
    std::uint64_t enqueuedCount() const { return enqueued_; }

private:
    std::shared_ptr<devices::CameraFeed> feed_;
    platform::Subscription samples_;
    std::uint64_t enqueued_ = 0;
};

} // namespace tessaroy::views
