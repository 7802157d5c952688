/*
 * Puts one event filter on the area's viewport and the widgets below it, and adds child widgets as
 * they arrive. A wheel over a value control without the focus is taken from it and sent to the
 * viewport of the nearest scroll area around it. Other events go on to their widget untouched.
 */
#include "Views/Controls/WheelFocusGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace tessaroy::views {

namespace {

// Scroll bars are sliders to Qt as well, so they are ruled out first and keep their wheel.
bool takesWheelForValue(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

void WheelFocusGuard::install(QAbstractScrollArea& area)
{
    new WheelFocusGuard(area);
}

WheelFocusGuard::WheelFocusGuard(QAbstractScrollArea& area)
    : QObject(&area)
    , m_area(area)
{
    watch(area.viewport());
}

void WheelFocusGuard::watch(QObject* object)
{
    // Qt moves a filter that is already installed instead of adding it twice, so watching an
    // object again is harmless.
    object->installEventFilter(this);
    if (auto* widget = qobject_cast<QWidget*>(object); widget && takesWheelForValue(widget)) {
        // A wheel would otherwise give it the focus first, and then its value.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
    }
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

bool WheelFocusGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !takesWheelForValue(widget) || widget->hasFocus())
        return false;
    // Scrolled by the area instead; a scroll area nested closer to the control scrolls first.
    QWidget* scroller = widget->parentWidget();
    while (scroller && !qobject_cast<QAbstractScrollArea*>(scroller) && scroller != &m_area)
        scroller = scroller->parentWidget();
    auto* area = qobject_cast<QAbstractScrollArea*>(scroller);
    // The guarded viewport is watched too, but it is no value control, so the event is not caught
    // a second time.
    if (area)
        QCoreApplication::sendEvent(area->viewport(), event);
    // An unaccepted wheel would go on to the parent widget, and the area could scroll twice for
    // one turn.
    event->accept();
    return true;
}

} // namespace tessaroy::views
