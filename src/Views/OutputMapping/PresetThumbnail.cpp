/*
 * Paints the mapping as a tinted, outlined box with a stronger block for the mapped area.
 * mappedArea turns the normalised values into widget points, and paintEvent checks and cuts the
 * result before drawing it.
 */
#include "Views/OutputMapping/PresetThumbnail.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tessaroy::views {

PresetThumbnail::PresetThumbnail(const output::OutputMapping& mapping, QWidget* parent)
    : QWidget(parent)
    , mapping_(mapping)
{
    setFixedSize(60, 45);
    setAccessibleName(tr("Mapped area"));
}

void PresetThumbnail::setMapping(const output::OutputMapping& mapping)
{
    mapping_ = mapping;
    update();
}

// Position (0.25, 0.5), size (0.5, 0.5) and scale 0.5 in the 60 by 45 box give x 15, y 22.5, width
// 15 and height 11.25. The scale does not move the corner.
QRectF PresetThumbnail::mappedArea() const
{
    const double scale = mapping_.scale;
    return QRectF(mapping_.position.x() * width(), mapping_.position.y() * height(),
        mapping_.size.width() * scale * width(), mapping_.size.height() * scale * height());
}

void PresetThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    QColor blue(0, 122, 255);
    blue.setAlphaF(0.2f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawRoundedRect(rect(), 4, 4);
    blue.setAlphaF(0.5f);
    painter.setPen(QPen(blue, 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the 1-point line fills whole pixels inside the box.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const QRectF area = mappedArea();
    // A preset read from a file may hold values no rectangle can take.
    if (!std::isfinite(area.x()) || !std::isfinite(area.y()) || !std::isfinite(area.width())
        || !std::isfinite(area.height()))
        return;
    blue.setAlphaF(0.6f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    // Cuts huge areas to at most 62 by 47; the extra point puts the cut edges outside the clip.
    painter.drawRoundedRect(area.intersected(QRectF(-1, -1, width() + 2, height() + 2)), 2, 2);
}

} // namespace tessaroy::views
