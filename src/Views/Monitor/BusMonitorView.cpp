#include "Views/Monitor/BusMonitorView.h"

#include "Views/Monitor/VirtualCameraDrag.h"
#include "Views/Style/TahoeDesign.h"

#include "Devices/CameraFeed.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace tessaroy::views {

namespace {

constexpr int mediaErrorMargin = 12;
constexpr int mediaErrorPadding = 10;

QLabel* overlayLabel(QWidget* parent, const QString& objectName, const QString& style)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(style);
    label->hide();
    return label;
}

} // namespace

BusMonitorView::BusMonitorView(production::UnifiedProductionManager& production, bool isPreview,
    QWidget* parent, video::DisplayLinkHub& displayLink)
    : QWidget(parent)
    , production_(production)
    , isPreview_(isPreview)
    , frames_((isPreview ? production.previewCompositor() : production.programCompositor()).openReader())
    , effects_(production.previewProgramManager(), production.effectManager(), isPreview, this)
    , refreshSoon_(this, [this] { refresh(); })
{
    setObjectName(isPreview ? QStringLiteral("previewMonitor") : QStringLiteral("programMonitor"));
    setAcceptDrops(true);
    video_ = new MonitorVideoView(this, displayLink, production.effectManager().metalDevice());
    video_->setObjectName(QStringLiteral("monitorPicture"));
    video_->setTextureSupplier([frames = frames_] { return frames->latest().texture; });
    video_->setPreferredFramesPerSecond(60);
    overlay_ = new LayersInteractiveOverlay(production.layerStackManager(), isPreview, this);
    caption_ = new MonitorPlaceholder(this);
    caption_->setObjectName(QStringLiteral("monitorCaption"));
    caption_->hide();
    mediaError_ = overlayLabel(this, QStringLiteral("monitorMediaError"),
        QStringLiteral("color: white; font-weight: bold; background: %2; border-radius: 6px;"
                       "padding: 6px %1px;")
            .arg(QString::number(mediaErrorPadding),
                TahoeDesign::withOpacity(TahoeDesign::SystemColors::red, 0.85).name(QColor::HexArgb)));
    mediaError_->setWordWrap(true);
    mediaError_->setTextFormat(Qt::PlainText);
    badge_ = new EffectCountBadge(this);
    dropHighlight_ = new EffectDropHighlight(this);

    production::PreviewProgramManager& bus = switcher();
    subscriptions_ += bus.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    subscriptions_ += production_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    subscriptions_
        += (isPreview ? bus.previewSource : bus.programSource).didChange.connect(this, [this](const auto&) {
               observeSource();
           });
    observeSource();
    refresh();
}

BusMonitorView::~BusMonitorView() = default;

production::PreviewProgramManager& BusMonitorView::switcher() const
{
    return production_.previewProgramManager();
}

void BusMonitorView::observeSource()
{
    sourceSubscriptions_.clear();
    const production::ContentSource& source
        = isPreview_ ? switcher().previewSource.get() : switcher().programSource.get();
    if (const auto* camera = source.asCamera(); camera && camera->feed)
        sourceSubscriptions_ += camera->feed->previewImage.didChange.connect(
            this, [this](const auto&) { refreshSoon_.request(); });
    refreshSoon_.request();
}

std::optional<QString> BusMonitorView::wantedCaption() const
{
    const production::PreviewProgramManager& bus = production_.previewProgramManager();
    const production::ContentSource& source = isPreview_ ? bus.previewSource.get() : bus.programSource.get();
    const platform::SharedTexture& loopPicture
        = isPreview_ ? production_.previewCurrentTexture.get() : production_.programCurrentTexture.get();
    switch (source.kind()) {
    case production::ContentSource::Kind::camera:
        if (source.asCamera()->feed && source.asCamera()->feed->previewImage->isNull() && !loopPicture)
            return waitingForCameraText;
        return std::nullopt;
    case production::ContentSource::Kind::virtualCamera:
    case production::ContentSource::Kind::media:
        return std::nullopt;
    case production::ContentSource::Kind::none:
        break;
    }
    // An empty program bus still shows the program camera's picture when there is one.
    if (isPreview_)
        return noPreviewText;
    return loopPicture ? std::nullopt : std::optional(programOutputText);
}

std::optional<QString> BusMonitorView::wantedError() const
{
    if (isPreview_)
        return switcher().previewMediaError.get();
    if (switcher().programSource->asCamera() && production_.programCameraError->has_value())
        return production_.programCameraError.get();
    return switcher().programMediaError.get();
}

QString BusMonitorView::wantedPictureName() const
{
    const production::ContentSource& source
        = isPreview_ ? switcher().previewSource.get() : switcher().programSource.get();
    if (const auto* camera = source.asCamera();
        camera && camera->feed && !camera->feed->previewImage->isNull())
        return cameraPreviewName;
    if (const auto* media = source.asMedia(); media && media->file.fileType == media::MediaFileType::image)
        return isPreview_ ? QStringLiteral("Preview") : QStringLiteral("Program");
    return {};
}

std::optional<QString> BusMonitorView::caption() const
{
    if (caption_->isHidden())
        return std::nullopt;
    return caption_->content().text;
}

std::optional<QString> BusMonitorView::shownMediaError() const
{
    if (mediaError_->isHidden())
        return std::nullopt;
    return mediaError_->text();
}

void BusMonitorView::refresh()
{
    if (const QString name = wantedPictureName(); video_->accessibleName() != name)
        video_->setAccessibleName(name);
    const std::optional<QString> wanted = wantedCaption();
    if (wanted)
        caption_->setContent(placeholderContent(*wanted));
    caption_->setVisible(wanted.has_value());
    const std::optional<QString> error = wantedError();
    if (error.has_value() == mediaError_->isHidden() || (error && mediaError_->text() != *error)) {
        mediaError_->setText(error.value_or(QString()));
        mediaError_->setAccessibleName(error.value_or(QString()));
        mediaError_->setVisible(error.has_value());
        placeMediaError();
    }
    badge_->setCount(effectCount());
}

MonitorPlaceholder::Content BusMonitorView::placeholderContent(const QString& caption)
{
    if (caption == noPreviewText)
        return {QStringLiteral("tv"), caption, 24, platform::FontRole::caption,
            TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.5), 8};
    if (caption == waitingForCameraText)
        return {{}, caption, 0, platform::FontRole::caption2, TahoeDesign::withOpacity(Qt::white, 0.8), 6};
    return {{}, caption, 0, platform::FontRole::caption, Qt::white, 0};
}

void BusMonitorView::layoutOverlays()
{
    video_->setGeometry(rect());
    // The handles cover the picture as the monitor fits it, so their canvas is the composited frame's.
    const QSize canvas
        = (isPreview_ ? production_.previewCompositor() : production_.programCompositor()).canvasSize();
    const QSize fitted = canvas.scaled(size(), Qt::KeepAspectRatio);
    overlay_->setFrameSize(canvas);
    overlay_->setGeometry(
        QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted));
    caption_->setGeometry(rect());
    placeMediaError();
    overlay_->raise();
    caption_->raise();
    mediaError_->raise();
    badge_->place();
    dropHighlight_->cover();
}

void BusMonitorView::placeMediaError()
{
    // Centred over the picture on one line where it fits, else wrapped to the monitor's width less a
    // margin, as high as its lines.
    mediaError_->ensurePolished();
    const int oneLine = mediaError_->fontMetrics().horizontalAdvance(mediaError_->text())
        + mediaError_->contentsMargins().left() + mediaError_->contentsMargins().right()
        + 2 * mediaErrorPadding;
    const int width = std::clamp(oneLine, 0, std::max(0, this->width() - 2 * mediaErrorMargin));
    const int height = std::min(mediaError_->heightForWidth(width), this->height());
    mediaError_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void BusMonitorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutOverlays();
}

void BusMonitorView::contextMenuEvent(QContextMenuEvent* event)
{
    effects_.execContextMenu(this, event->globalPos());
}

bool BusMonitorView::dropEffects(const QMimeData& data)
{
    if (!effects_.dropEffects(data))
        return false;
    refresh();
    return true;
}

bool BusMonitorView::dropVirtualCamera(const QMimeData& data)
{
    const auto camera = VirtualCameraDrag::decode(data, production_.studioManager());
    if (!camera)
        return false;
    const auto source = production::ContentSource::virtualCamera(camera);
    isPreview_ ? switcher().loadToPreview(source) : switcher().loadToProgram(source);
    return true;
}

void BusMonitorView::setDropHighlighted(bool highlighted)
{
    dropHighlight_->setVisible(highlighted);
    if (highlighted)
        dropHighlight_->cover();
}

void BusMonitorView::dragEnterEvent(QDragEnterEvent* event)
{
    if (VirtualCameraDrag::carriesCamera(*event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    setDropHighlighted(BusEffectTarget::acceptDrag(*event));
}

void BusMonitorView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHighlighted(false);
    QWidget::dragLeaveEvent(event);
}

void BusMonitorView::dropEvent(QDropEvent* event)
{
    setDropHighlighted(false);
    // A drop that puts nothing on the bus is refused, so the drag's source sees it was not taken.
    if (dropVirtualCamera(*event->mimeData()) || dropEffects(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace tessaroy::views
