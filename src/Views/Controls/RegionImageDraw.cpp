/*
 * Cuts the target along the region's rectangles and draws the matching piece of the image into
 * each, so the pieces join into one stretched picture.
 */
#include "Views/Controls/RegionImageDraw.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace tessaroy::views {

void drawImageOverRegion(QPainter& painter, const QRegion& region, const QRectF& target, const QImage& image)
{
    if (image.isNull() || target.isEmpty())
        return;
    // Image pixels per unit of target: 200 pixels over a width of 100 give 2, so a part starting
    // 10 in reads from pixel 20.
    const double pixelsAcross = image.width() / target.width();
    const double pixelsDown = image.height() / target.height();
    painter.save();
    for (const QRect& part : region) {
        const QRectF area = QRectF(part).intersected(target);
        if (area.isEmpty())
            continue;
        painter.setClipRect(part);
        painter.drawImage(area, image,
            QRectF((area.x() - target.x()) * pixelsAcross, (area.y() - target.y()) * pixelsDown,
                area.width() * pixelsAcross, area.height() * pixelsDown));
    }
    painter.restore();
}

} // namespace tessaroy::views
