/*
 * Passes the feed's preview pictures, starting with the one it holds at construction, straight to
 * the base view, and ends with the subscription cancelled, the feed released and the picture
 * cleared.
 */
#include "Views/Monitor/CameraFeedLayerHostView.h"

#include "Devices/CameraFeed.h"

namespace tessaroy::views {

CameraFeedLayerHostView::CameraFeedLayerHostView(std::shared_ptr<devices::CameraFeed> feed, QWidget* parent)
    : FittedImageView(parent)
    , feed_(std::move(feed))
{
    setObjectName(QStringLiteral("cameraFeedLayerHostView"));
    pictures_
        = feed_->previewImage.didChange.connect(this, [this](const QImage& picture) { setImage(picture); });
    setImage(feed_->previewImage.get());
}

void CameraFeedLayerHostView::detach()
{
    pictures_.cancel();
    feed_.reset();
    setImage(QImage());
}

} // namespace tessaroy::views
