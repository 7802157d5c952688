/*
 * Draws the tool panels' shared pieces and keeps no state between calls: paintPanel turns
 * opacities into black and white and leaves the drawing to paintRoundedBox, while the other
 * functions each build a new widget, pixmap or font for the caller.
 */
#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace tessaroy::views::StudioToolsStyle {

void paintPanel(QPainter& painter, const QRectF& rect, const PanelLook& look)
{
    // The 1-wide outline is centred on its path, so half a unit of inset keeps it inside: for a
    // width of 52 the path runs from 0.5 to 51.5 and the stroke covers 0 to 52.
    paintRoundedBox(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), look.cornerRadius,
        QColor::fromRgbF(0, 0, 0, static_cast<float>(look.fillOpacity)),
        QColor::fromRgbF(1, 1, 1, static_cast<float>(look.outlineOpacity)));
}

QWidget* separator(Qt::Orientation orientation, int length)
{
    // Made without a parent, so the caller has to place it in a layout or parent that will own it.
    auto* line = new QWidget;
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(1, 1, 1, 0.2f));
    line->setPalette(palette);
    if (orientation == Qt::Vertical) {
        line->setFixedWidth(1);
        return line;
    }
    line->setFixedHeight(1);
    // A length of 0 leaves the width free, so a layout can stretch the line.
    if (length > 0)
        line->setFixedWidth(length);
    return line;
}

void paintRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    if (fill.alpha() > 0)
        painter.fillPath(shape, fill);
    // Stroked after the fill, so the outline's inner half is not covered by it.
    if (outline.alpha() > 0) {
        painter.setPen(QPen(outline, 1));
        painter.drawPath(shape);
    }
    painter.restore();
}

QPixmap symbol(const QString& name, int side, const QColor& color, double devicePixelRatio)
{
    const QByteArray utf8 = name.toUtf8();
    const QIcon icon = platform::SymbolIcon::icon(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    QPixmap glyph = icon.pixmap(QSize(side, side), devicePixelRatio);
    QPainter tint(&glyph);
    // SourceIn keeps the glyph's alpha and replaces its colour, so soft edges survive the tint.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(glyph.rect(), color);
    return glyph;
}

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = platform::font(platform::FontRole::body);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace tessaroy::views::StudioToolsStyle
