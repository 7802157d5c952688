/*
 * Paints a tile in two layers: the picture or its placeholder, drawn at each paint, and over it
 * the badge, ring and edge, kept as an image in decoration_. New marks drop that image; a new
 * picture leaves it. The mouse handlers turn presses and releases into signals, with
 * pressIsDoubleClick_ carrying a double click over to the release that ends it.
 */
#include "Views/Multiview/MultiviewTile.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Controls/RegionImageDraw.h"
#include "Views/Style/TahoeDesign.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace tessaroy::views {

MultiviewTile::MultiviewTile(
    MultiviewViewModel::Tile tile, QPixmap image, bool isProgram, bool isPreview, QWidget* parent)
    : QWidget(parent)
    , tile_(std::move(tile))
    , image_(std::move(image))
    , isProgram_(isProgram)
    , isPreview_(isPreview)
{
    setObjectName(QStringLiteral("multiviewTile"));
    setAccessibleName(QString::fromStdString(tile_.name));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Has the layout ask heightForWidth(): a column 200 wide gives 200 * 9 / 16 = 112 in whole
    // numbers.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Comes to 10 by 5, so a narrow grid can shrink a tile far below its size hint.
    setMinimumSize(10, 10 * 9 / 16);
}

void MultiviewTile::setMarks(bool isProgram, bool isPreview)
{
    if (isProgram == isProgram_ && isPreview == isPreview_)
        return;
    isProgram_ = isProgram;
    isPreview_ = isPreview;
    // The kept image still shows the old ring, so update() alone would paint the old marks again.
    decoration_.forget();
    update();
}

MultiviewTile::Ring MultiviewTile::ringFor(bool isProgram, bool isPreview)
{
    if (isProgram)
        return Ring::program;
    return isPreview ? Ring::preview : Ring::none;
}

MultiviewTile::Ring MultiviewTile::ring() const
{
    return ringFor(isProgram_, isPreview_);
}

// A null pixmap brings the placeholder back.
void MultiviewTile::setImage(QPixmap image)
{
    image_ = std::move(image);
    update();
}

void MultiviewTile::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    QPainterPath rounded;
    rounded.addRoundedRect(bounds, cornerRadius, cornerRadius);
    // The picture changes many times a second: its straight middle is drawn under a plain rectangle,
    // which Qt draws in one pass, and only the rows of the corners under the rounded shape.
    const double corner = std::min(cornerRadius, bounds.height() / 2);
    // A tile 180 high has its middle from 6 to 174 and corner rows of 6 above and below. At a
    // height of 8 the corner is 4 and the middle is empty, never negative.
    const QRectF middle = bounds.adjusted(0, corner, 0, -corner);
    const QRectF cornerRows[] = {QRectF(bounds.left(), bounds.top(), bounds.width(), corner),
        QRectF(bounds.left(), middle.bottom(), bounds.width(), corner)};
    painter.save();
    painter.setClipRect(middle);
    paintPicture(painter, bounds);
    painter.restore();
    // Each pass lays out the whole picture in the same bounds and lets the clip cut it, so the
    // parts line up.
    for (const QRectF& rows : cornerRows) {
        painter.save();
        painter.setClipRect(rows);
        painter.setClipPath(rounded, Qt::IntersectClip);
        paintPicture(painter, bounds);
        painter.restore();
    }
    const QImage& decoration = decoration_.of(*this, [this, &rounded](QPainter& canvas, const QRectF& area) {
        canvas.setRenderHint(QPainter::Antialiasing);
        canvas.setClipPath(rounded);
        paintBadge(canvas, area);
        paintRing(canvas, area);
        canvas.setClipping(false);
        canvas.setPen(QPen(TahoeDesign::withOpacity(Qt::white, 0.12), 0.5));
        canvas.setBrush(Qt::NoBrush);
        // The line is 0.5 wide and set in by half of that, so its outer side falls on the tile's
        // edge.
        canvas.drawRoundedRect(area.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius, cornerRadius);
    });
    drawImageOverRegion(painter, event->region(), bounds, decoration);
}

void MultiviewTile::paintPicture(QPainter& painter, const QRectF& bounds)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(bounds, TahoeDesign::withOpacity(Qt::black, 0.8));
    if (image_.isNull()) {
        paintPlaceholder(painter, bounds);
        return;
    }
    // Filled and cropped evenly, without smoothing.
    const QSizeF picture = image_.deviceIndependentSize();
    // The larger ratio makes the picture cover the tile. For 640 by 480 in 320 by 180 the ratios
    // are 0.5 and 0.375; at 0.5 it is 320 by 240, and 30 is cropped from the top and the bottom.
    const double scale = std::max(bounds.width() / picture.width(), bounds.height() / picture.height());
    const QSizeF shown = picture * scale;
    const QRectF target(bounds.center() - QPointF(shown.width(), shown.height()) / 2, shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The source rectangle counts the pixmap's own pixels, while the scale above uses its device
    // independent size; mixing them up would crop wrongly on a high density pixmap.
    painter.drawPixmap(target, image_, QRectF(QPointF(0, 0), image_.size()));
}

void MultiviewTile::paintPlaceholder(QPainter& painter, const QRectF& bounds)
{
    const QRectF inner = bounds.adjusted(8, 8, -8, -8);
    const QFont caption = platform::font(platform::FontRole::caption2);
    const QFontMetricsF metrics(caption);
    // The symbol is as tall as a large title line unless the caption and the gap of 6 leave less.
    // In a tile 50 high with a caption line of 14, it gets 50 - 16 - 14 - 6 = 14; with no room it
    // gets 0.
    const double symbolSize = std::min(QFontMetricsF(platform::font(platform::FontRole::largeTitle)).height(),
        std::max(0.0, inner.height() - metrics.height() - 6));
    const double stackHeight = symbolSize + 6 + metrics.height();
    const double top = inner.center().y() - stackHeight / 2;
    paintPlaceholderSymbol(painter, QRectF(inner.center().x() - symbolSize / 2, top, symbolSize, symbolSize));
    painter.setFont(caption);
    painter.setPen(secondaryColour());
    // Cut to a single line, since the stack's height allows for just one.
    const QString name
        = metrics.elidedText(QString::fromStdString(tile_.name), Qt::ElideRight, inner.width());
    painter.drawText(QRectF(inner.left(), top + symbolSize + 6, inner.width(), metrics.height()),
        Qt::AlignHCenter | Qt::AlignTop, name);
}

void MultiviewTile::paintPlaceholderSymbol(QPainter& painter, const QRectF& symbolBox)
{
    // Drawn only while the camera has no picture, so the tint costs nothing per frame.
    const QRect box = symbolBox.toRect();
    // Taking the shorter side keeps the symbol square after rounding; a box without area asks for
    // no icon.
    const int side = std::min(box.width(), box.height());
    if (side <= 0)
        return;
    painter.drawPixmap(QPoint(box.center().x() - side / 2, box.center().y() - side / 2),
        platform::SymbolIcon::tinted(
            "video", QSize(side, side), secondaryColour(), painter.device()->devicePixelRatioF()));
}

void MultiviewTile::paintBadge(QPainter& painter, const QRectF& bounds)
{
    const QFont caption = platform::font(platform::FontRole::caption2);
    const QFontMetricsF metrics(caption);
    // The 24 taken off is a margin of 6 and a padding of 6 on each side. At 320 wide the text gets
    // at most 296, which makes a badge of 308.
    const double widest = std::max(0.0, bounds.width() - 12 - 12);
    // Measured with the same wrapping as the drawing below, so the badge grows by whole lines for
    // a long name.
    const QRectF text = metrics.boundingRect(
        QRectF(0, 0, widest, bounds.height()), Qt::TextWordWrap, QString::fromStdString(tile_.name));
    const QRectF badge(bounds.left() + 6, bounds.top() + 6, text.width() + 12, text.height() + 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TahoeDesign::fill(TahoeDesign::Material::ultraThin));
    painter.drawRoundedRect(badge, cornerRadius, cornerRadius);
    painter.setFont(caption);
    painter.setPen(Qt::white);
    painter.drawText(badge.adjusted(6, 3, -6, -3), Qt::TextWordWrap, QString::fromStdString(tile_.name));
}

void MultiviewTile::paintRing(QPainter& painter, const QRectF& bounds)
{
    const Ring shown = ring();
    if (shown == Ring::none)
        return;
    const QColor colour
        = shown == Ring::program ? TahoeDesign::Colors::program : TahoeDesign::Colors::preview;
    const double width = shown == Ring::program ? 3 : 2;
    painter.setBrush(Qt::NoBrush);
    // The glow: rings fading inwards; only the inner half of the stroke lies inside the clip.
    for (int step = 6; step >= 1; --step) {
        // Goes from wide and faint to narrow and strong: for program, step 6 is 15 wide at about
        // 0.04 opacity, step 1 is 5 wide at about 0.26. The strokes overlap, so the glow is
        // densest at the edge.
        painter.setPen(QPen(TahoeDesign::withOpacity(colour, 0.6 * (7 - step) / 14.0), width + step * 2));
        painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    }
    painter.setPen(QPen(colour, width));
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
}

void MultiviewTile::mousePressEvent(QMouseEvent* event)
{
    // A double click released outside the tile leaves the flag set; without this the next click
    // would be swallowed.
    pressIsDoubleClick_ = false;
    event->accept();
}

void MultiviewTile::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Letting go outside the tile cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // Qt reports a double click as press, release, double click, release. The first release has
    // already sent its click by the time doubleClicked() goes out, and the second ends here.
    if (std::exchange(pressIsDoubleClick_, false))
        return;
    // Window managers often take alt-click for moving windows; ctrl-click does the same here.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        Q_EMIT optionClicked();
    else
        Q_EMIT clicked();
}

void MultiviewTile::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("multiviewTileMenu"));
    // popup() returns at once, so the menu has to delete itself on closing; as a child of the tile
    // it also goes if the tile is replaced meanwhile.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* program = menu->addAction(tr("Load to Program"));
    connect(program, &QAction::triggered, this, &MultiviewTile::optionClicked);
    menu->popup(event->globalPos());
}

void MultiviewTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends this event in place of the second press, so mousePressEvent() doesn't clear the
    // flag before the release.
    pressIsDoubleClick_ = true;
    Q_EMIT doubleClicked();
}

} // namespace tessaroy::views
