#include "Views/Monitor/LiveCameraFeedButton.h"

#include "Views/Switcher/CameraSourceRouting.h"

#include "Devices/CameraFeed.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/UnifiedProductionManager.h"

namespace tessaroy::views {

LiveCameraFeedButton::LiveCameraFeedButton(std::shared_ptr<devices::CameraFeed> feed,
    production::UnifiedProductionManager& productionManager, QWidget* parent)
    : QToolButton(parent)
    , feed_(std::move(feed))
    , productionManager_(&productionManager)
{
    setObjectName(QStringLiteral("liveCameraFeedButton"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setIconSize(QSize(80, 45));
    // With each new picture (at most 15 a second), not with every frame: the count is read then.
    subscriptions_ += feed_->previewNSImage.didChange.connect(this, [this](const auto&) { refresh(); });
    connect(this, &QToolButton::clicked, this, [this] { QCoro::connect(activate(), this, [] {}); });
    refresh();
}

QString LiveCameraFeedButton::frameCountText(long long frames)
{
    return QString::number(frames) + QStringLiteral(" frames");
}

void LiveCameraFeedButton::refresh()
{
    const QPixmap& picture = feed_->previewNSImage.get();
    setIcon(picture.isNull() ? platform::SymbolIcon::icon("video.fill") : QIcon(picture));
    setText(QString::fromStdString(feed_->device().displayName) + QStringLiteral("\n● ")
        + frameCountText(feed_->frameCount.get()));
}

QCoro::Task<void> LiveCameraFeedButton::activate()
{
    if (productionManager_)
        co_await CameraSourceRouting::load(*productionManager_, feed_);
}

} // namespace tessaroy::views
