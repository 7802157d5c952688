/*
 * Builds fonts and draws small shapes from plain geometry for the other overlay painters. The
 * paint functions save and restore the painter, so a caller's pen, brush and hints survive the
 * call. The star and the figure don't turn antialiasing on themselves; they take the caller's
 * setting.
 */
#include "Views/Director/Overlay/OverlayDrawing.h"

#include "Platform/Ui/FontRole.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tessaroy::views::overlay {

QFont font(qreal pixelSize, QFont::Weight weight, bool monospaced)
{
    // The families of the one font table, at the size the overlay's scale gives.
    QFont chosen = monospaced ? platform::monospacedFont(platform::FontRole::body)
                              : platform::font(platform::FontRole::body);
    // Rounds to whole pixels, 9.5 giving 10, and stays at 1 or more because Qt rejects a pixel
    // size of zero or less.
    chosen.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    chosen.setWeight(weight);
    return chosen;
}

void paintPlate(QPainter& painter, QRectF plate, QColor fill, qreal radius)
{
    QPainterPath rounded;
    rounded.addRoundedRect(plate, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded, fill);
    painter.restore();
}

// Ten corners alternate between the outer and the inner radius, 36 degrees apart. For size 8 the
// radii are 4 and 1.6.
void paintStar(QPainter& painter, QPointF centre, qreal size, QColor colour)
{
    QPainterPath star;
    const qreal outer = size / 2;
    const qreal inner = outer * 0.4;
    for (int point = 0; point < 10; ++point) {
        const qreal radius = point % 2 == 0 ? outer : inner;
        // Starts at -90 degrees, which points up because y grows downwards, so the first tip is on
        // top.
        const qreal angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const QPointF corner = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (point == 0)
            star.moveTo(corner);
        else
            star.lineTo(corner);
    }
    star.closeSubpath();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(star);
    painter.restore();
}

// The joints are placed in tenths of `size`. At size 10 the hip lies 1 below the centre, the feet
// 5 below and the head's middle 4 above.
void paintWalkingFigure(QPainter& painter, QPointF centre, qreal size, QColor colour)
{
    const qreal unit = size / 10;
    const QPointF hip = centre + QPointF(0, unit);
    const QPointF neck = centre + QPointF(unit * 0.5, -unit * 2.5);
    painter.save();
    // The stroke never gets thinner than 1, so the limbs stay visible at small sizes.
    painter.setPen(QPen(colour, std::max(1.0, unit * 1.2), Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(colour);
    painter.drawEllipse(centre + QPointF(unit, -unit * 4), unit * 1.1, unit * 1.1);
    painter.drawLine(neck, hip);
    painter.drawLine(hip, hip + QPointF(-unit * 2, unit * 4));
    painter.drawLine(hip, hip + QPointF(unit * 2, unit * 4));
    painter.drawLine(neck + QPointF(0, unit), neck + QPointF(-unit * 2, unit * 3));
    painter.drawLine(neck + QPointF(0, unit), neck + QPointF(unit * 2, unit * 2.5));
    painter.restore();
}

} // namespace tessaroy::views::overlay
