/*
 * Draws two vertical and two horizontal lines, then dots where they cross, measured from the
 * painter's origin, so a caller places the grid by translating the painter. On 1920 by 1080 the
 * lines fall at x 640 and 1280 and at y 360 and 720.
 */
#include "Views/Director/Overlay/RuleOfThirdsGrid.h"

#include "Views/Director/Overlay/OverlayDrawing.h"
#include "Views/Style/TahoeDesign.h"

#include <QPainter>

namespace tessaroy::views {

void RuleOfThirdsGrid::paint(QPainter& painter, QSizeF size) const
{
    const qreal width = size.width();
    const qreal height = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(TahoeDesign::withOpacity(Qt::white, 0.3), 1));
    for (int third = 1; third <= 2; ++third) {
        painter.drawLine(QPointF(width * third / 3, 0), QPointF(width * third / 3, height));
        painter.drawLine(QPointF(0, height * third / 3), QPointF(width, height * third / 3));
    }
    // Without a pen the dots get no outline and keep a radius of exactly 3.
    painter.setPen(Qt::NoPen);
    painter.setBrush(TahoeDesign::withOpacity(Qt::white, 0.5));
    for (int column = 1; column <= 2; ++column) {
        for (int row = 1; row <= 2; ++row)
            painter.drawEllipse(QPointF(width * column / 3, height * row / 3), 3, 3);
    }
    painter.restore();
}

} // namespace tessaroy::views
