/*
 * Gives the widget a fresh effect and runs its progress, up to enter and down to leave; setting an
 * effect deletes the one before together with its animation, so a later transition takes over from
 * an earlier one.
 */
#include "Views/Controls/ViewTransition.h"

#include "Views/Controls/ViewMotion.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace tessaroy::views {

void ViewTransition::enter(QWidget* widget, const AnimationCurve& curve, TransitionEffect::Kind kind)
{
    if (ViewMotion::isInstant()) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new TransitionEffect(kind, 0, widget);
    widget->setGraphicsEffect(effect);
    const QPointer<TransitionEffect> entering = effect;
    ViewMotion::animate(effect, "progress", 0.0, 1.0, curve, [widget, entering] {
        // Let go on a later turn: the animation that reports the end belongs to the effect.
        QMetaObject::invokeMethod(
            widget,
            [widget, entering] {
                // By this turn another transition may have put its own effect on the widget; only
                // the effect of this run is taken off.
                if (entering && widget->graphicsEffect() == entering)
                    widget->setGraphicsEffect(nullptr);
            },
            Qt::QueuedConnection);
    });
}

void ViewTransition::leave(
    QWidget* widget, TransitionEffect::Kind kind, const AnimationCurve& curve, std::function<void()> gone)
{
    if (ViewMotion::isInstant()) {
        widget->setGraphicsEffect(nullptr);
        if (gone)
            gone();
        return;
    }
    auto* effect = new TransitionEffect(kind, 1, widget);
    widget->setGraphicsEffect(effect);
    // Queued because `gone` may delete the widget, and with it the animation still reporting its
    // end. The effect stays on at progress 0 meanwhile, so the widget does not flash back.
    ViewMotion::animate(effect, "progress", 1.0, 0.0, curve,
        [widget, gone = std::move(gone)] { QMetaObject::invokeMethod(widget, gone, Qt::QueuedConnection); });
}

} // namespace tessaroy::views
