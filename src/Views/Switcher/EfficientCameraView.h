// A live camera feed on one bus without a render loop of its own: every 0.033 s it looks at the feed's
// frame counter, and only when a new frame has come on a connected feed does it show the feed's preview
// picture, through the bus's effect chain when that holds effects, cropped to fill the view on black
// (nothing when the feed has no picture). The last picture stays while the feed stops. The feed, the
// switcher and the bus are fixed at creation.
//
// Owned by its parent widget; the switcher must outlive it, the feed is shared. Main thread only; the
// scheduler runs its timer there.
#pragma once

#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <memory>

namespace tessaroy::devices {
class CameraFeed;
}
namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class EfficientCameraView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds observationInterval {33};

    EfficientCameraView(std::shared_ptr<devices::CameraFeed> feed,
        production::PreviewProgramManager& previewProgramManager, bool isPreview,
        platform::Scheduler& scheduler, QWidget* parent = nullptr);

    // What the view shows; null while black.
    const QImage& shownImage() const { return shownImage_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void observeFrame();
    void updateImageContent();

    const std::shared_ptr<devices::CameraFeed> feed_;
    production::PreviewProgramManager& previewProgramManager_;
    const bool isPreview_;
    int lastProcessedFrameCount_ = 0;
    QImage shownImage_;
    platform::TimerHandle frameObservationTimer_;
};

} // namespace tessaroy::views
