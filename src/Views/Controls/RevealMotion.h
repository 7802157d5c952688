// Shows and hides a part of a panel by growing it open and shrinking it shut along one of the
// interface's curves, while it comes in and goes out by its transition kind (faded, and scaled or
// shifted); the panel around it grows and shrinks with it. At once where motion is instant (see
// `CurveAnimation`). A new change starts from where the last one stands.
// Owned by the widget it reveals (its parent); main thread only.
#pragma once

#include "Views/Controls/TransitionEffect.h"
#include "Views/Style/TahoeAnimations.h"

#include <QObject>

class QWidget;

namespace tessaroy::views {

class CurveAnimation;

class RevealMotion : public QObject {
    Q_OBJECT
public:
    // Takes the widget's graphics effect; the widget starts hidden.
    RevealMotion(QWidget* widget, TransitionEffect::Kind kind, const AnimationCurve& curve);

    // Shown, the widget is visible at once and grows in; hidden, it goes once it has shrunk away.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    bool isMoving() const;
    TransitionEffect* effect() const { return m_effect; }

private:
    void step(double value);

    QWidget* m_widget;
    TransitionEffect* m_effect;
    CurveAnimation* m_animation;
    bool m_shown = false;
};

} // namespace tessaroy::views
