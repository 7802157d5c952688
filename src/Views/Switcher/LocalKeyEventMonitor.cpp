#include "Views/Switcher/LocalKeyEventMonitor.h"

#include <QKeyEvent>

namespace tessaroy::views {

LocalKeyEventMonitor::LocalKeyEventMonitor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keyDownCatcher"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
