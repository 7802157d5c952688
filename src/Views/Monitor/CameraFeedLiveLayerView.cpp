/*
 * Stacks the frame view, which follows the feed by itself, under a status badge and a waiting
 * indicator. This class decides only the badge's text and whether the indicator shows. The
 * subscriptions and each resize lead to refresh(), which reads the feed's present state instead of
 * the announced value.
 */
#include "Views/Monitor/CameraFeedLiveLayerView.h"

#include "Devices/CameraFeed.h"
#include "Platform/Ui/FontRole.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace tessaroy::views {

CameraFeedLiveLayerView::CameraFeedLiveLayerView(std::shared_ptr<devices::CameraFeed> feed, QWidget* parent)
    : QWidget(parent)
    , feed_(std::move(feed))
    , picture_(new CameraFeedDisplayLayerView(feed_, this))
    , badge_(new QLabel(this))
    , waiting_(new QWidget(this))
    , waitingLabel_(new QLabel(waiting_))
{
    setObjectName(QStringLiteral("cameraFeedLiveLayerView"));
    badge_->setFont(platform::font(platform::FontRole::caption2));
    badge_->setStyleSheet(QStringLiteral(
        "color: rgba(255, 255, 255, 230); background: rgba(0, 0, 0, 89); border-radius: 6px; padding: 6px;"));
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(waiting_);
    auto* spinner = new QProgressBar(waiting_);
    // An empty range makes QProgressBar run as a busy indicator with no percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(40, 5);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    waitingLabel_->setFont(platform::font(platform::FontRole::caption2));
    waitingLabel_->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 210);"));
    waitingLabel_->setAlignment(Qt::AlignCenter);
    column->addWidget(waitingLabel_);
    waiting_->setAttribute(Qt::WA_TransparentForMouseEvents);

    subscriptions_ += feed_->connectionStatus.didChange.connect(this, [this](const auto&) { refresh(); });
    subscriptions_ += feed_->previewImage.didChange.connect(this, [this](const auto&) { refresh(); });
    // Only the step between having a sample and none matters here; the picture follows every sample.
    subscriptions_ += feed_->currentSampleBuffer.didChange.connect(this, [this](const auto& sample) {
        // Equal means the indicator is already right: a sample with it hidden, or no sample with
        // it showing. isHidden() reports the explicit hide flag, so the test also holds before the
        // parent is on screen, when isVisible() would be false.
        if (sample.has_value() == waiting_->isHidden())
            return;
        refresh();
    });
    refresh();
}

// Asked again on each refresh(). The call from the base constructor reaches this version; an
// override answers from the next refresh on.
QString CameraFeedLiveLayerView::waitingCaption() const
{
    return QStringLiteral("Waiting for camera…");
}

QString CameraFeedLiveLayerView::waitingText() const
{
    return waiting_->isHidden() ? QString() : waitingLabel_->text();
}

void CameraFeedLiveLayerView::refresh()
{
    badge_->setText(QStringLiteral("📷 ") + QString::fromStdString(feed_->connectionStatus->displayText()));
    badge_->adjustSize();
    const bool noPicture = !feed_->currentSampleBuffer->has_value() && feed_->previewImage->isNull()
        && feed_->previewPixmap->isNull();
    waitingLabel_->setText(waitingCaption());
    waiting_->setVisible(noPicture);
    // The size must follow the new text before centring: an indicator 120 wide in a tile 320 wide
    // then lands at x = 100.
    waiting_->adjustSize();
    waiting_->move((width() - waiting_->width()) / 2, (height() - waiting_->height()) / 2);
}

void CameraFeedLiveLayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    picture_->setGeometry(rect());
    badge_->move(6, 6);
    refresh();
}

} // namespace tessaroy::views
