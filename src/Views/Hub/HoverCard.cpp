#include "Views/Hub/HoverCard.h"

#include <QMouseEvent>

namespace tessaroy::views {

HoverCard::HoverCard(QWidget* parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_Hover);
}

void HoverCard::enterEvent(QEnterEvent* event)
{
    m_isHovering = true;
    hoverChanged(true);
    QFrame::enterEvent(event);
}

void HoverCard::leaveEvent(QEvent* event)
{
    m_isHovering = false;
    hoverChanged(false);
    QFrame::leaveEvent(event);
}

void HoverCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        clicked();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace tessaroy::views
