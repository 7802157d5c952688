// What the studio's tool panels share: the dark translucent panel with its faint white outline,
// the thin white separator, symbols in one colour, a font of a size and weight, and an asset's
// colour as a paint colour. Free functions; main thread (they paint and use fonts).
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

class QPainter;
class QWidget;
class QRectF;
class QString;

namespace tessaroy::views::StudioToolsStyle {

struct PanelLook {
    double fillOpacity; // black
    double outlineOpacity; // white, 1 wide
    double cornerRadius;
};

void paintPanel(QPainter& painter, const QRectF& rect, const PanelLook& look);
// One point of white at 20 %: a horizontal line `length` long, or a vertical one.
QWidget* separator(Qt::Orientation orientation, int length = 0);
// A rounded rectangle filled and stroked 1 wide; a transparent colour leaves that part out.
void paintRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& outline);
// The symbol as a `side` square in `color`: theme glyphs come in their own colours.
QPixmap symbol(const QString& name, int side, const QColor& color, double devicePixelRatio = 1);
QFont systemFont(int pixelSize, QFont::Weight weight);

} // namespace tessaroy::views::StudioToolsStyle
