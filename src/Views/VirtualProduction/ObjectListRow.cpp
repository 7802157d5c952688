#include "Views/VirtualProduction/ObjectListRow.h"

#include "Views/Style/TahoeDesign.h"
#include "Views/VirtualProduction/PanelBlocks.h"

#include <QCursor>
#include <QMouseEvent>

namespace tessaroy::views {

ObjectListRow::ObjectListRow(QColor kind, bool isSelected, std::function<void()> onSelect, QWidget* buttons)
    : m_kind(kind)
    , m_isSelected(isSelected)
    , m_onSelect(std::move(onSelect))
    , m_buttons(buttons)
{
    setObjectName(QStringLiteral("objectListRow"));
    // A child from the start: shown while it had no parent, it would be a window of its own.
    if (m_buttons)
        m_buttons->setParent(this);
    follow();
}

QColor ObjectListRow::backgroundColorForRow() const
{
    if (m_isSelected)
        return TahoeDesign::withOpacity(m_kind, 0.3);
    if (m_isHovered)
        return TahoeDesign::withOpacity(Qt::white, 0.1);
    return Qt::transparent;
}

void ObjectListRow::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QFrame::enterEvent(event);
}

void ObjectListRow::leaveEvent(QEvent* event)
{
    setHovered(false);
    QFrame::leaveEvent(event);
}

void ObjectListRow::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    setHovered(rect().contains(mapFromGlobal(QCursor::pos())));
}

void ObjectListRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onSelect();
}

void ObjectListRow::setHovered(bool hovered)
{
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    follow();
}

void ObjectListRow::follow()
{
    setStyleSheet(
        QStringLiteral("QFrame#objectListRow { background: %1; border: %2px solid %3; border-radius: 4px; }")
            .arg(cssColor(backgroundColorForRow()))
            .arg(m_isSelected ? 2 : 0)
            .arg(cssColor(m_kind)));
    if (m_buttons)
        m_buttons->setVisible(m_isHovered || m_isSelected);
}

} // namespace tessaroy::views
