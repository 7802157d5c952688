/*
 * Keeps one child widget for the bus's current source and lays an effect badge and a drop
 * highlight over the same rectangle. A source announcement runs rebuildPicture() at once, which
 * swaps that child for a new one from makePicture(); a new still image goes into the existing
 * child instead. General announcements only lead to a coalesced badge refresh. Drops and the
 * context menu are passed to effects_, which also supplies the count for the badge.
 */
#include "Views/Switcher/VJPreviewMonitor.h"

#include "Effects/EffectManager.h"
#include "Platform/Ui/FontRole.h"
#include "Production/PreviewProgramManager.h"
#include "Studio/VirtualCamera.h"
#include "Views/Monitor/FittedImageView.h"
#include "Views/Monitor/MonitorPlaceholder.h"
#include "Views/Monitor/MonitorVideoView.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/Switcher/EfficientCameraView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>

#include <cmath>

namespace tessaroy::views {

namespace {

// A symbol over one line of text, centred on black.
QWidget* symbolCard(const char* symbol, const QString& text, const QColor& colour)
{
    // The card has no parent yet; rebuildPicture() adopts it. The black Window colour is painted
    // only because auto-fill is on.
    auto* card = new MonitorPlaceholder;
    card->setAutoFillBackground(true);
    QPalette black = card->palette();
    black.setColor(QPalette::Window, Qt::black);
    card->setPalette(black);
    card->setContent({QString::fromLatin1(symbol), text,
        platform::font(platform::FontRole::title2).pixelSize(), platform::FontRole::caption2, colour, 8});
    return card;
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
    , dropHighlight_(new EffectDropHighlight(this))
    , badge_(new EffectCountBadge(this))
    , refreshSoon_(this, [this] { refreshBadge(); })
{
    setObjectName(isPreview ? QStringLiteral("vjPreviewMonitor") : QStringLiteral("vjProgramMonitor"));
    setAcceptDrops(true);
    subscriptions_
        += previewProgramManager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    // isPreview_ is const, so the bus can be chosen once, here. The swap is not coalesced: when
    // the handler returns, picture() already belongs to the new source.
    subscriptions_
        += (isPreview_ ? previewProgramManager_.previewSource : previewProgramManager_.programSource)
               .didChange.connect(this, [this](const auto&) { rebuildPicture(); });
    // A still image lives only as the bus picture.
    subscriptions_ += (isPreview_ ? previewProgramManager_.previewImage : previewProgramManager_.programImage)
                          .didChange.connect(this, [this](const QImage& image) {
                              // Any other kind of picture fails the cast and ignores the image.
                              // The order of the two announcements does not matter: an image that
                              // comes before its source is read by makePicture(), and one that
                              // comes after arrives here.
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
            // The subscription reports later changes only, so the image the bus holds already has
            // to be handed over now.
            still->setImage(isPreview_ ? previewProgramManager_.previewImage.get()
                                       : previewProgramManager_.programImage.get());
            return still;
        }
        auto* video = new MonitorVideoView(nullptr, displayLink_, effectManager_.metalDevice());
        video->setTextureSupplier(isPreview_ ? previewProgramManager_.makePreviewTextureSupplier()
                                             : previewProgramManager_.makeProgramTextureSupplier());
        // The rate is read once per picture, so a new target rate applies from the next rebuild.
        // The conversion drops a fraction: 29.97 would become 29.
        video->setPreferredFramesPerSecond(int(previewProgramManager_.targetFPS.get()));
        return video;
    }
    // A virtual-camera source may carry a null camera; its card then has the symbol and an empty
    // text.
    if (const auto* virtualCamera = shown.asVirtualCamera())
        return symbolCard("video.3d", virtualCamera->camera ? virtualCamera->camera->name.get() : QString(),
            TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.7));
    return symbolCard(isPreview_ ? "tv" : "dot.radiowaves.left.and.right",
        isPreview_ ? tr("No Preview") : tr("No Program"),
        TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.5));
}

// Replaces the picture only when the source ID differs, so assigning the same source twice keeps
// the running view. The first call comes from the constructor with picture_ null and therefore
// builds in any case.
void VJPreviewMonitor::rebuildPicture()
{
    // The bus announces every assignment, also of the same source.
    if (picture_ && source().id() == shownSourceID_)
        return;
    shownSourceID_ = source().id();
    // The old view is destroyed before its successor is made, so the two never exist together.
    // Pointers obtained from picture() dangle from here on.
    delete picture_;
    picture_ = makePicture();
    picture_->setParent(this);
    picture_->setObjectName(QStringLiteral("monitorPicture"));
    // Qt leaves a child hidden when it is added to a parent that is already visible, so it must be
    // shown explicitly. It also enters above its siblings, and layoutLayers() then places the
    // badge and the highlight again.
    picture_->show();
    layoutLayers();
}

QString VJPreviewMonitor::placeholderText() const
{
    const auto* placeholder = qobject_cast<const MonitorPlaceholder*>(picture_);
    return placeholder ? placeholder->content().text : QString();
}

bool VJPreviewMonitor::dropEffects(const QMimeData& data)
{
    if (!effects_.dropEffects(data))
        return false;
    // Updates the count before returning, without waiting for the coalesced refresh.
    refreshBadge();
    return true;
}

void VJPreviewMonitor::refreshBadge()
{
    badge_->setCount(effectCount());
}

void VJPreviewMonitor::layoutLayers()
{
    if (picture_)
        picture_->setGeometry(rect());
    badge_->place();
    dropHighlight_->cover();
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
    // A refused drag shows no highlight.
    if (!BusEffectTarget::acceptDrag(*event))
        return;
    dropHighlight_->show();
    dropHighlight_->cover();
}

void VJPreviewMonitor::dragLeaveEvent(QDragLeaveEvent* event)
{
    dropHighlight_->hide();
    QWidget::dragLeaveEvent(event);
}

void VJPreviewMonitor::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be hidden here as well.
    dropHighlight_->hide();
    dropEffects(*event->mimeData());
    event->acceptProposedAction();
}

} // namespace tessaroy::views
