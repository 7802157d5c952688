/*
 * Adds a lifted look and start and end callbacks to the drag of a StudioAssetCard. m_lifted is the
 * state behind both: it is set when a drag starts, cleared when it ends, and read by paintEvent.
 * Because both ends check it first, the callbacks come in pairs, one end for each start.
 */
#include "Views/VirtualProduction/StudioTools/DraggableAssetCard.h"

#include "Views/VirtualProduction/StudioTools/AssetThumbnail.h"
#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"
#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Studio/StudioAssets.h"

#include "Platform/Time/QtScheduler.h"

#include <QPainter>

namespace tessaroy::views {

namespace {

// The card keeps its lifted look for the whole drag, not for a pulse.
constexpr auto assetCardNoPulse = std::chrono::milliseconds(0);
constexpr int assetCardThumbnail = 60;

} // namespace

DraggableAssetCard::DraggableAssetCard(
    const studio::StudioAsset& asset, std::function<void()> onDragStart, std::function<void()> onDragEnd, QWidget* parent)
    : StudioAssetCard(asset, platform::QtScheduler::shared(), assetCardNoPulse, parent)
    , m_onDragStart(std::move(onDragStart))
    , m_onDragEnd(std::move(onDragEnd))
{
    setObjectName(QStringLiteral("draggableAssetCard"));
    setToolTip({});
    setFixedSize(cardSize);
}

// A second start while the card is lifted is ignored. The flag is set before the callback runs, so
// a nested call returns at once.
void DraggableAssetCard::dragStarted()
{
    if (m_lifted)
        return;
    m_lifted = true;
    update();
    m_onDragStart();
}

// The drop action is ignored: a cancelled drag ends in the same way as a completed one.
void DraggableAssetCard::dragEnded(Qt::DropAction) { endDrag(); }

// Does nothing unless a drag is under way, so repeated calls report only one end.
void DraggableAssetCard::endDrag()
{
    if (!m_lifted)
        return;
    m_lifted = false;
    update();
    m_onDragEnd();
}

// Uses the card's own pixel ratio, so the image is as sharp as the card on its screen.
QPixmap DraggableAssetCard::dragPixmap() { return assetDragPreview(asset(), devicePixelRatioF()); }

void DraggableAssetCard::paintEvent(QPaintEvent*)
{
    using namespace StudioToolsStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_lifted) {
        const double scale = 1.1;
        // Moving the origin to the centre, scaling and moving back enlarges the card around its
        // middle: a point 10 left of the centre lands 11 left of it.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale, scale);
        painter.translate(-width() / 2.0, -height() / 2.0);
        // Stays in force for all that follows, so the thumbnail and the name fade along with the
        // box.
        painter.setOpacity(0.8);
        paintRoundedBox(painter, QRectF(rect()), 10, QColor::fromRgbF(1, 1, 1, 0.1f), Qt::transparent);
    }
    const QRectF thumbnail((width() - assetCardThumbnail) / 2.0, 0, assetCardThumbnail, assetCardThumbnail);
    // The thumbnail's gradient is translucent, so this tint shows through it. The outline comes
    // last to lie on top of both.
    paintRoundedBox(painter, thumbnail, 8, StudioEditingStyle::colorOf(asset().color(), 0.1), Qt::transparent);
    paintAssetThumbnail(painter, thumbnail, asset());
    paintRoundedBox(painter, thumbnail.adjusted(0.5, 0.5, -0.5, -0.5), 8, Qt::transparent, StudioEditingStyle::colorOf(asset().color(), 0.3));
    // Spans y = 66 to 90; the clip below cuts off whatever part of a long name does not fit.
    const QRect nameFrame(0, assetCardThumbnail + 6, width(), 24);
    painter.setClipRect(nameFrame);
    painter.setFont(systemFont(10, QFont::Medium));
    painter.setPen(Qt::white);
    painter.drawText(nameFrame, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, asset().assetName());
}

} // namespace tessaroy::views
