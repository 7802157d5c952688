/*
 * Moves a feed's samples onto the screen: the subscription passes each one to enqueue(), which
 * converts its pixel buffer to a QImage and gives that to the base view to show.
 */
#include "Views/Monitor/CameraFeedDisplayLayerView.h"

#include "Devices/CameraFeed.h"
#include "Devices/CameraImageConverter.h"

namespace tessaroy::views {

CameraFeedDisplayLayerView::CameraFeedDisplayLayerView(
    std::shared_ptr<devices::CameraFeed> feed, QWidget* parent)
    : FittedImageView(parent)
    , feed_(std::move(feed))
{
    setObjectName(QStringLiteral("cameraFeedDisplayLayerView"));
    samples_ = feed_->currentSampleBuffer.didChange.connect(
        this, [this](const std::optional<platform::CameraSampleBuffer>& sample) {
            if (sample)
                enqueue(*sample);
        });
    // The sample the feed already holds is shown at once, so the first picture does not depend on
    // another sample arriving.
    if (const auto& sample = feed_->currentSampleBuffer.get())
        enqueue(*sample);
}

void CameraFeedDisplayLayerView::enqueue(const platform::CameraSampleBuffer& sample)
{
    QImage picture = devices::CameraImageConverter::convert(sample.pixelBuffer);
    // A failed conversion leaves the last picture up and is not counted.
    if (picture.isNull())
        return;
    ++enqueued_;
    setImage(std::move(picture));
}

void CameraFeedDisplayLayerView::reset()
{
    setImage(QImage());
}

void CameraFeedDisplayLayerView::detach()
{
    samples_.cancel();
    feed_.reset();
    reset();
}

} // namespace tessaroy::views
