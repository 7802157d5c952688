#include "Views/Switcher/LocalKeyEventMonitor.h"

#include <QApplication>
#include <QKeyEvent>

namespace tessaroy::views {

LocalKeyEventMonitor::LocalKeyEventMonitor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keyDownCatcher"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The focus moves on with every click and Tab; the keys of the window are wanted wherever it is.
    qApp->installEventFilter(this);
}

bool LocalKeyEventMonitor::takesText(const QWidget* widget)
{
    // Every editable text widget asks for input methods; read-only ones and buttons do not.
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool LocalKeyEventMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // What reaches the catcher itself goes to keyPressEvent.
    if (event->type() != QEvent::KeyPress || watched == this || !watched->isWidgetType() || !isVisible())
        return false;
    // Only the first delivery, to the focused widget (or the window, when nothing has the focus): a key
    // the widget passes on to its parents comes by again, and a text field's is its own even then
    // (Return in a line edit).
    QWidget* focus = window()->focusWidget();
    if (watched != (focus ? focus : window()) || takesText(focus))
        return false;
    return onKeyDown_(*static_cast<QKeyEvent*>(event));
}

void LocalKeyEventMonitor::keyPressEvent(QKeyEvent* event)
{
    onKeyDown_(*event);
    event->accept();
}

void LocalKeyEventMonitor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

} // namespace tessaroy::views
