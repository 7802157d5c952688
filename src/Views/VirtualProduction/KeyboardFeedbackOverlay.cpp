#include "Views/VirtualProduction/KeyboardFeedbackOverlay.h"

#include "Views/VirtualProduction/PanelBlocks.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace tessaroy::views {

KeyboardFeedbackOverlay::KeyboardFeedbackOverlay(KeyboardFeedbackController& controller, QWidget* parent)
    : QLabel(parent)
    , m_controller(controller)
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_fade(new QPropertyAnimation(m_opacity, "opacity", this))
{
    setObjectName(QStringLiteral("keyboardFeedback"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setGraphicsEffect(m_opacity);
    m_fade->setDuration(300);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (!m_controller.isVisible)
            hide();
    });
    m_subscriptions += controller.objectWillChange.connect(this, [this] { QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection); });
    hide();
}

void KeyboardFeedbackOverlay::follow()
{
    if (!m_controller.isVisible) {
        if (isVisible() && m_fade->state() != QAbstractAnimation::Running) {
            m_fade->setStartValue(m_opacity->opacity());
            m_fade->start();
        }
        return;
    }
    m_fade->stop();
    m_opacity->setOpacity(1);
    setText(m_controller.currentMessage);
    setAccessibleName(m_controller.currentMessage);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(0, 0, 0, 0.75); border: 1px solid %1; border-radius: 10px;"
                                 " padding: 10px 18px; font-size: 15px; font-weight: 600; }")
            .arg(cssColor(m_controller.currentColor)));
    adjustSize();
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, 60);
    show();
    raise();
}

} // namespace tessaroy::views
