/*
 * Publishes one message with its colour and visibility, and a single-shot timer takes the
 * visibility back.
 */
#include "Views/VirtualProduction/KeyboardFeedbackController.h"

namespace tessaroy::views {

KeyboardFeedbackController::KeyboardFeedbackController()
{
    m_hideTimer.setSingleShot(true);
    QObject::connect(&m_hideTimer, &QTimer::timeout, [this] { isVisible = false; });
}

void KeyboardFeedbackController::showFeedback(const QString& message, const QColor& color, double duration)
{
    currentMessage = message;
    currentColor = color;
    isVisible = true;
    // Starting a running timer restarts it, so an earlier message's timeout cannot hide this one
    // too soon; 2.0 seconds become 2000 ms.
    m_hideTimer.start(static_cast<int>(duration * 1000));
}

} // namespace tessaroy::views
