#include "Views/Controls/RevealMotion.h"

#include "Views/Controls/CurveAnimation.h"

#include <QWidget>

#include <algorithm>

namespace tessaroy::views {

RevealMotion::RevealMotion(QWidget* widget, TransitionEffect::Kind kind, const AnimationCurve& curve)
    : QObject(widget)
    , m_widget(widget)
    , m_effect(new TransitionEffect(kind, 0, widget))
    , m_animation(new CurveAnimation(
          curve, [this](double value) { step(value); }, this))
{
    widget->setGraphicsEffect(m_effect);
    widget->hide();
}

void RevealMotion::setShown(bool shown)
{
    m_shown = shown;
    if (shown)
        m_widget->show();
    // A run cut short by the next one still ends: only a run that hid the widget hides it.
    m_animation->runTo(shown ? 1.0 : 0.0, [this, shown] {
        if (!shown && !m_shown)
            m_widget->hide();
    });
}

bool RevealMotion::isMoving() const
{
    return m_animation->isRunning();
}

void RevealMotion::step(double value)
{
    m_effect->setProgress(value);
    // A spring may swing past its end; the widget never grows beyond its content.
    const int full = m_widget->sizeHint().height();
    m_widget->setMaximumHeight(value >= 1.0 ? QWIDGETSIZE_MAX : std::clamp(int(full * value), 0, full));
}

} // namespace tessaroy::views
