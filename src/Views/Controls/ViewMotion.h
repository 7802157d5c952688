// Runs a property of a view to a new value along one of the interface's curves, replacing an animation
// of the same property still running. On the offscreen platform, where no one watches, or once motion
// is turned off, the property takes its end value at once, so every step shows its end state before
// the next. The animation belongs to its target and ends with it. Main thread only.
#pragma once

#include "Views/Style/TahoeAnimations.h"

#include <QByteArray>
#include <QVariant>

#include <functional>
#include <optional>

class QObject;
class QPropertyAnimation;

namespace tessaroy::views {

class ViewMotion {
public:
    // Null: motion follows the platform again.
    static void setInstant(std::optional<bool> instant);
    static bool isInstant();

    // `finished` runs once the property holds `to` (at once when instant); not when the target goes
    // first or a newer animation of the property replaces this one. Null when instant.
    static QPropertyAnimation* animate(QObject* target, const QByteArray& property, const QVariant& to,
        const AnimationCurve& curve, std::function<void()> finished = {});
    // Only from `from` on, as when something enters.
    static QPropertyAnimation* animate(QObject* target, const QByteArray& property, const QVariant& from,
        const QVariant& to, const AnimationCurve& curve, std::function<void()> finished = {});
};

} // namespace tessaroy::views
