// A framed live picture of one camera feed, sized to the picture's aspect ratio (the preview picture's,
// 16:9 without one) and never taller than `maxHeight`: the feed's frames, its status badge, and until
// the first picture a spinner with "CONNECTING..." while the feed connects, "INITIALIZING..." otherwise.
// Owned by its parent widget; the feed is shared. Main thread only.
#pragma once

#include "Views/Monitor/CameraFeedLiveLayerView.h"

namespace tessaroy::views {

class LiveCameraPreviewView : public CameraFeedLiveLayerView {
    Q_OBJECT
public:
    LiveCameraPreviewView(
        std::shared_ptr<devices::CameraFeed> feed, double maxHeight, QWidget* parent = nullptr);

    // Width over height.
    double aspect() const;
    // The height of the aspect ratio at that width, at most `maxHeight`.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    QString waitingCaption() const override;

private:
    const double maxHeight_;
};

} // namespace tessaroy::views
