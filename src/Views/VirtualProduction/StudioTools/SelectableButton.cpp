/*
 * Keeps the selected and hovered flags and asks for a repaint whenever one is set, leaving the
 * drawing to subclasses.
 */
#include "Views/VirtualProduction/StudioTools/SelectableButton.h"

namespace tessaroy::views {

SelectableButton::SelectableButton(const QString& accessibleName, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
{
    setAccessibleName(accessibleName);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The connection owns the action for the button's lifetime. It must not be empty, as calling
    // an empty std::function throws.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void SelectableButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SelectableButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SelectableButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace tessaroy::views
