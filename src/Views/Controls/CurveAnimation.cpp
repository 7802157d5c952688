#include "Views/Controls/CurveAnimation.h"

#include "Views/Controls/ViewMotion.h"

#include <QVariantAnimation>

#include <cmath>

namespace tessaroy::views {

CurveAnimation::CurveAnimation(AnimationCurve curve, Step step, QObject* parent)
    : QObject(parent)
    , m_curve(curve)
    , m_step(std::move(step))
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(m_curve.easingCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { apply(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (auto done = std::exchange(m_done, {}))
            done();
    });
}

bool CurveAnimation::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void CurveAnimation::runTo(double target, std::function<void()> done)
{
    m_animation->stop();
    // A run cut short still ends what it was asked to end.
    if (auto unfinished = std::exchange(m_done, {}))
        unfinished();
    // The one place that decides whether this run is instant.
    const bool instant = ViewMotion::isInstant() || (m_allowed && !m_allowed());
    if (instant || m_value == target) {
        apply(target);
        if (done)
            done();
        return;
    }
    m_done = std::move(done);
    // A run that starts part of the way takes its share of the curve's time.
    const double share = std::abs(target - m_value);
    m_animation->setDuration(std::max(1, int(std::lround(m_curve.durationMs() * share))));
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->start();
}

void CurveAnimation::reset(double value)
{
    m_animation->stop();
    if (auto unfinished = std::exchange(m_done, {}))
        unfinished();
    m_value = value;
}

void CurveAnimation::apply(double value)
{
    m_value = value;
    m_step(value);
}

} // namespace tessaroy::views
