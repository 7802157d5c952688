/*
 * Paints an asset's thumbnail into any painter and builds the drag image around that same
 * thumbnail. Both work in logical points and use the device pixel ratio only to get enough pixels
 * for a sharp result. Clip, pen, brush and hints set for the thumbnail are undone before it
 * returns, so callers can go on with their own state.
 */
#include "Views/VirtualProduction/StudioTools/AssetThumbnail.h"

#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"
#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Studio/StudioAssets.h"

#include "Platform/Ui/FontRole.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tessaroy::views {

namespace {

constexpr int thumbnailGlyph = 24;
constexpr int thumbnailDot = 8;
constexpr int previewThumbnail = 50;
constexpr int previewInset = 8;
constexpr int previewMostTextWidth = 140;

} // namespace

// Draws with the caller's transform and opacity, so a scaled or faded painter gives a scaled or
// faded thumbnail.
void paintAssetThumbnail(QPainter& painter, const QRectF& rect, const studio::StudioAsset& asset)
{
    using namespace StudioToolsStyle;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, 8, 8);
    // Intersecting keeps a clip the caller has already set; replacing it could let the thumbnail
    // paint outside.
    painter.setClipPath(shape, Qt::IntersectClip);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, StudioEditingStyle::colorOf(asset.color(), 0.3));
    gradient.setColorAt(1, StudioEditingStyle::colorOf(asset.color(), 0.1));
    painter.fillRect(rect, gradient);
    const QPointF centre = rect.center();
    // The empty source rectangle means the whole pixmap, which is scaled into the 24-point square
    // around the centre.
    painter.drawPixmap(QRectF(centre.x() - thumbnailGlyph / 2.0, centre.y() - thumbnailGlyph / 2.0, thumbnailGlyph, thumbnailGlyph),
        symbol(asset.icon(), thumbnailGlyph, StudioEditingStyle::colorOf(asset.color()), painter.device()->devicePixelRatioF()), QRectF());
    painter.setPen(Qt::NoPen);
    painter.setBrush(StudioEditingStyle::colorOf(asset.color()));
    // Leaves 4 points to the right and bottom edges: in a 60-point square at the origin the dot
    // spans 48 to 56 both ways.
    painter.drawEllipse(QRectF(rect.right() - 4 - thumbnailDot, rect.bottom() - 4 - thumbnailDot, thumbnailDot, thumbnailDot));
    painter.restore();
}

QPixmap assetDragPreview(const studio::StudioAsset& asset, double devicePixelRatio)
{
    QFont font = platform::font(platform::FontRole::caption2);
    font.setWeight(QFont::Medium);
    const QFontMetrics metrics(font);
    const QString name = metrics.elidedText(asset.assetName(), Qt::ElideRight, previewMostTextWidth);
    // The content is 50 to about 140 points wide: a short name leaves the thumbnail's width in
    // charge, a long one is elided. With 8 on each side, a short name gives an image 66 wide.
    const int contentWidth = std::max(previewThumbnail, metrics.horizontalAdvance(name));
    const QSize size(contentWidth + 2 * previewInset, previewThumbnail + 6 + metrics.height() + 2 * previewInset);
    // Allocated in device pixels: 66 points at a ratio of 2 make 132 pixels. The ratio is set
    // before the painter opens, so the drawing below stays in points.
    QPixmap preview(size * devicePixelRatio);
    preview.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap has undefined content, so the corners outside the rounded box need clearing.
    preview.fill(Qt::transparent);
    QPainter painter(&preview);
    // The 2-point pen is centred on this path, so an inset of 1 keeps its whole width inside the
    // image.
    const QRectF outline = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    StudioToolsStyle::paintRoundedBox(painter, outline, 10, QColor::fromRgbF(0, 0, 0, 0.9f), Qt::transparent);
    paintAssetThumbnail(painter, QRectF((size.width() - previewThumbnail) / 2.0, previewInset, previewThumbnail, previewThumbnail), asset);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(previewInset, previewInset + previewThumbnail + 6, contentWidth, metrics.height()), Qt::AlignCenter, name);
    // Set on this painter here, since the hint inside paintAssetThumbnail ended with its restore.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(StudioEditingStyle::colorOf(asset.color()), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, 10, 10);
    return preview;
}

} // namespace tessaroy::views
