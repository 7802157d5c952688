/*
 * Splits the work between a timer tick, which decides whether there is a new frame and prepares
 * the picture, and painting, which only draws the prepared picture. Repaints for other reasons,
 * such as a resize, therefore run no effects again. shownImage_ is the link between the two, and
 * update() merely schedules the paint.
 */
#include "Views/Switcher/EfficientCameraView.h"

#include "Devices/CameraFeed.h"
#include "Production/PreviewProgramManager.h"

#include <QPainter>
#include <QPointer>

namespace tessaroy::views {

EfficientCameraView::EfficientCameraView(std::shared_ptr<devices::CameraFeed> feed,
    production::PreviewProgramManager& previewProgramManager, bool isPreview, platform::Scheduler& scheduler,
    QWidget* parent)
    : QWidget(parent)
    , feed_(std::move(feed))
    , previewProgramManager_(previewProgramManager)
    , isPreview_(isPreview)
{
    setObjectName(QStringLiteral("efficientCameraView"));
    // Qt then clears no background, so paintEvent() has to cover every pixel; its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The guarded pointer turns a tick that arrives after the view is gone into a no-op.
    QPointer<EfficientCameraView> view(this);
    frameObservationTimer_ = scheduler.scheduleRepeating(observationInterval, [view] {
        if (view)
            view->observeFrame();
    });
}

void EfficientCameraView::observeFrame()
{
    // Several frames between two ticks count as one, and only the latest picture is shown. The
    // test is for inequality, so a counter that restarts lower also counts as new.
    const int frameCount = feed_->frameCount.get();
    if (frameCount == lastProcessedFrameCount_)
        return;
    // Frames of a feed that is not connected wait: the count stays behind until it is.
    if (feed_->connectionStatus->kind != devices::CameraFeed::ConnectionStatus::Kind::connected)
        return;
    lastProcessedFrameCount_ = frameCount;
    updateImageContent();
}

void EfficientCameraView::updateImageContent()
{
    const QImage& picture = feed_->previewImage.get();
    if (picture.isNull()) {
        shownImage_ = QImage();
        update();
        return;
    }
    const effects::SharedEffectChain chain = isPreview_ ? previewProgramManager_.getPreviewEffectChain()
                                                        : previewProgramManager_.getProgramEffectChain();
    QImage shown = picture;
    if (chain && !chain->effects->empty()) {
        QImage processed = previewProgramManager_.processImageWithEffects(picture,
            isPreview_ ? production::PreviewProgramManager::OutputType::preview
                       : production::PreviewProgramManager::OutputType::program);
        // A null result from the effects falls back to the unprocessed picture instead of turning
        // the view black.
        if (!processed.isNull())
            shown = std::move(processed);
    }
    shownImage_ = std::move(shown);
    update();
}

void EfficientCameraView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (shownImage_.isNull())
        return;
    // Fills the view with the aspect kept; what overflows is cut off.
    const QSize filled = shownImage_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // A 1920x1080 picture in a 400x400 view scales to 711x400 and is drawn from x = (400 - 711) /
    // 2 = -155, cutting both sides about equally.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRect(QPoint((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled), shownImage_);
}

} // namespace tessaroy::views
