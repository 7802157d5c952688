/*
 * Fills an ellipse into a widget fixed to a square, which makes it a circle; setColour() stores
 * the new colour and schedules a repaint.
 */
#include "Views/Main/StatusDot.h"

#include <QPainter>

namespace tessaroy::views {

StatusDot::StatusDot(QColor colour, int diameter, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
{
    setFixedSize(diameter, diameter);
}

void StatusDot::setColour(QColor colour)
{
    m_colour = colour;
    update();
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawEllipse(rect());
}

} // namespace tessaroy::views
