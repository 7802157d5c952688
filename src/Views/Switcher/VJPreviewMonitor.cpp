#include "Views/Switcher/VJPreviewMonitor.h"

#include "Effects/EffectManager.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/PreviewProgramManager.h"
#include "Studio/VirtualCamera.h"
#include "Views/Monitor/FittedImageView.h"
#include "Views/Monitor/MonitorVideoView.h"
#include "Views/Switcher/EfficientCameraView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

namespace {

// A symbol over one line of text, centred on black.
QWidget* symbolCard(const char* symbol, const QString& text, const QColor& colour)
{
    auto* card = new QWidget;
    card->setAutoFillBackground(true);
    QPalette black = card->palette();
    black.setColor(QPalette::Window, Qt::black);
    card->setPalette(black);
    auto* column = new QVBoxLayout(card);
    column->addStretch();
    auto* icon = new QLabel(card);
    icon->setPixmap(platform::SymbolIcon::icon(symbol).pixmap(22, 22));
    icon->setAlignment(Qt::AlignCenter);
    auto* caption = new QLabel(text, card);
    caption->setObjectName(QStringLiteral("monitorPlaceholderText"));
    caption->setFont(platform::font(platform::FontRole::caption2));
    caption->setAlignment(Qt::AlignCenter);
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
    column->addWidget(icon);
    column->addWidget(caption);
    column->addStretch();
    return card;
}

QLabel* overlayLabel(QWidget* parent, const QString& style)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(style);
    label->hide();
    return label;
}

} // namespace

VJPreviewMonitor::VJPreviewMonitor(production::PreviewProgramManager& previewProgramManager,
    effects::EffectManager& effectManager, bool isPreview, platform::Scheduler& scheduler, QWidget* parent,
    video::DisplayLinkHub& displayLink)
    : QWidget(parent)
    , previewProgramManager_(previewProgramManager)
    , effectManager_(effectManager)
    , isPreview_(isPreview)
    , scheduler_(scheduler)
    , displayLink_(displayLink)
    , effects_(previewProgramManager, effectManager, isPreview, this)
    , dropHighlight_(overlayLabel(
          this, QStringLiteral("color: white; font-weight: bold; background: rgba(0, 122, 255, 77);")))
    , badge_(overlayLabel(this,
          QStringLiteral("color: white; font-weight: bold; background: rgb(0, 122, 255); border-radius: 8px; "
                         "padding: 2px 6px;")))
    , refreshSoon_(this, [this] { refreshBadge(); })
{
    setObjectName(isPreview ? QStringLiteral("vjPreviewMonitor") : QStringLiteral("vjProgramMonitor"));
    setAcceptDrops(true);
    dropHighlight_->setText(BusEffectTarget::dropEffectText);
    badge_->setFont(platform::font(platform::FontRole::caption2));
    subscriptions_
        += previewProgramManager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    subscriptions_
        += (isPreview_ ? previewProgramManager_.previewSource : previewProgramManager_.programSource)
               .didChange.connect(this, [this](const auto&) { rebuildPicture(); });
    // A still image lives only as the bus picture.
    subscriptions_ += (isPreview_ ? previewProgramManager_.previewImage : previewProgramManager_.programImage)
                          .didChange.connect(this, [this](const QImage& image) {
                              if (auto* still = qobject_cast<FittedImageView*>(picture_))
                                  still->setImage(image);
                          });
    rebuildPicture();
    refreshBadge();
}

const production::ContentSource& VJPreviewMonitor::source() const
{
    return isPreview_ ? previewProgramManager_.previewSource.get()
                      : previewProgramManager_.programSource.get();
}

QWidget* VJPreviewMonitor::makePicture()
{
    const production::ContentSource& shown = source();
    if (const auto* camera = shown.asCamera())
        return new EfficientCameraView(camera->feed, previewProgramManager_, isPreview_, scheduler_);
    if (const auto* playing = shown.asMedia()) {
        if (playing->file.fileType == media::MediaFileType::image) {
            auto* still = new FittedImageView;
            still->setImage(isPreview_ ? previewProgramManager_.previewImage.get()
                                       : previewProgramManager_.programImage.get());
            return still;
        }
        auto* video = new MonitorVideoView(nullptr, displayLink_, effectManager_.metalDevice());
        video->setTextureSupplier(isPreview_ ? previewProgramManager_.makePreviewTextureSupplier()
                                             : previewProgramManager_.makeProgramTextureSupplier());
        video->setPreferredFramesPerSecond(int(previewProgramManager_.targetFPS.get()));
        return video;
    }
    if (const auto* virtualCamera = shown.asVirtualCamera())
        return symbolCard("video.3d", virtualCamera->camera ? virtualCamera->camera->name.get() : QString(),
            QColor::fromRgbF(0, 0.48f, 1, 0.7f));
    return symbolCard(isPreview_ ? "tv" : "dot.radiowaves.left.and.right",
        isPreview_ ? tr("No Preview") : tr("No Program"), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f));
}

void VJPreviewMonitor::rebuildPicture()
{
    // The bus announces every assignment, also of the same source.
    if (picture_ && source().id() == shownSourceID_)
        return;
    shownSourceID_ = source().id();
    delete picture_;
    picture_ = makePicture();
    picture_->setParent(this);
    picture_->setObjectName(QStringLiteral("monitorPicture"));
    picture_->show();
    layoutLayers();
}

QString VJPreviewMonitor::placeholderText() const
{
    const auto* caption = picture_->findChild<QLabel*>(QStringLiteral("monitorPlaceholderText"));
    return caption ? caption->text() : QString();
}

bool VJPreviewMonitor::dropEffects(const QMimeData& data)
{
    if (!effects_.dropEffects(data))
        return false;
    refreshBadge();
    return true;
}

void VJPreviewMonitor::refreshBadge()
{
    const int count = effectCount();
    badge_->setText(QString::number(count));
    badge_->setVisible(count > 0);
    layoutLayers();
}

void VJPreviewMonitor::layoutLayers()
{
    if (picture_)
        picture_->setGeometry(rect());
    dropHighlight_->setGeometry(rect());
    badge_->adjustSize();
    badge_->move(width() - badge_->width() - 4, height() - badge_->height() - 4);
    badge_->raise();
    dropHighlight_->raise();
}

void VJPreviewMonitor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void VJPreviewMonitor::contextMenuEvent(QContextMenuEvent* event)
{
    effects_.execContextMenu(this, event->globalPos());
}

void VJPreviewMonitor::dragEnterEvent(QDragEnterEvent* event)
{
    if (!BusEffectTarget::acceptDrag(*event))
        return;
    dropHighlight_->show();
    dropHighlight_->raise();
}

void VJPreviewMonitor::dragLeaveEvent(QDragLeaveEvent* event)
{
    dropHighlight_->hide();
    QWidget::dragLeaveEvent(event);
}

void VJPreviewMonitor::dropEvent(QDropEvent* event)
{
    dropHighlight_->hide();
    dropEffects(*event->mimeData());
    event->acceptProposedAction();
}

} // namespace tessaroy::views
