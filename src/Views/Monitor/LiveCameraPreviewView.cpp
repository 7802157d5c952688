/*
 * Derives the size of a camera picture from its aspect ratio and a height limit. The ratio comes
 * from the feed's image, else from its pixmap, else it is 16:9, and both the size hint and the
 * height for a width are computed from it. The waiting caption is chosen from the feed's
 * connection status.
 */
#include "Views/Monitor/LiveCameraPreviewView.h"

#include "Devices/CameraFeed.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

constexpr double wide = 16.0 / 9.0;

} // namespace

LiveCameraPreviewView::LiveCameraPreviewView(
    std::shared_ptr<devices::CameraFeed> feed, double maxHeight, QWidget* parent)
    : CameraFeedLiveLayerView(std::move(feed), parent)
    , maxHeight_(maxHeight)
{
    setObjectName(QStringLiteral("liveCameraPreviewView"));
    setMaximumHeight(int(maxHeight_));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Virtual calls made from here reach this class's overrides, which they would not do during
    // the base constructor.
    refresh();
}

double LiveCameraPreviewView::aspect() const
{
    const QImage& picture = feed().previewImage.get();
    if (!picture.isNull())
        return picture.height() < 1 ? wide : double(picture.width()) / picture.height();
    const QPixmap& painted = feed().previewPixmap.get();
    if (!painted.isNull())
        return painted.height() > 0 ? double(painted.width()) / painted.height() : wide;
    return wide;
}

int LiveCameraPreviewView::heightForWidth(int width) const
{
    // At 16:9 with a limit of 180, a width of 240 gives 135, while 400 would give 225 and is held
    // to 180.
    return int(std::lround(std::min(maxHeight_, width / aspect())));
}

QSize LiveCameraPreviewView::sizeHint() const
{
    return QSize(int(std::lround(maxHeight_ * aspect())), int(maxHeight_));
}

QString LiveCameraPreviewView::waitingCaption() const
{
    return feed().connectionStatus->kind == devices::CameraFeed::ConnectionStatus::Kind::connecting
        ? QStringLiteral("CONNECTING...")
        : QStringLiteral("INITIALIZING...");
}

} // namespace tessaroy::views
