/*
 * Starts each property animation as a direct child of its target, which is how a later call finds
 * the one to replace.
 */
#include "Views/Controls/ViewMotion.h"

#include <QGuiApplication>
#include <QPropertyAnimation>

namespace tessaroy::views {

namespace {

std::optional<bool>& instantOverride()
{
    static std::optional<bool> instant;
    return instant;
}

} // namespace

void ViewMotion::setInstant(std::optional<bool> instant)
{
    instantOverride() = instant;
}

bool ViewMotion::isInstant()
{
    // The condition asks whether an override is set, not what it holds: an override of false keeps
    // motion on even offscreen.
    if (const auto& instant = instantOverride())
        return *instant;
    return QGuiApplication::platformName() == QStringLiteral("offscreen");
}

QPropertyAnimation* ViewMotion::animate(QObject* target, const QByteArray& property, const QVariant& to,
    const AnimationCurve& curve, std::function<void()> finished)
{
    // Starting from the present value lets a run that replaces another go on from where that one
    // stands.
    return animate(target, property, target->property(property.constData()), to, curve, std::move(finished));
}

QPropertyAnimation* ViewMotion::animate(QObject* target, const QByteArray& property, const QVariant& from,
    const QVariant& to, const AnimationCurve& curve, std::function<void()> finished)
{
    for (auto* running : target->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly)) {
        if (running->propertyName() == property) {
            // Cut off before the stop, so that stopping cannot call the replaced run's `finished`.
            // This drops connections made by callers too.
            running->disconnect();
            running->stop();
            running->deleteLater();
        }
    }
    if (isInstant()) {
        target->setProperty(property.constData(), to);
        if (finished)
            finished();
        return nullptr;
    }
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(curve.durationMs());
    animation->setEasingCurve(curve.easingCurve());
    if (finished)
        QObject::connect(animation, &QPropertyAnimation::finished, target, std::move(finished));
    // The animation deletes itself when it stops, so a caller must not use the returned pointer
    // beyond the run.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace tessaroy::views
