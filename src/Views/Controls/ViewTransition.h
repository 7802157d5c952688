// How a widget enters and leaves: it comes in from the leading edge (or growing from its centre) with
// a fade, and goes out towards the trailing edge or shrinking, with a fade, along one of the interface's
// curves (at once where motion is instant, see `ViewMotion`). A widget that enters again while leaving stays.
// Main thread only.
#pragma once

#include "Views/Controls/TransitionEffect.h"
#include "Views/Style/TahoeAnimations.h"

#include <functional>

class QWidget;

namespace tessaroy::views {

class ViewTransition {
public:
    // `kind`: fromLeadingEdge, or shrinking run backwards to grow in.
    static void enter(QWidget* widget, const AnimationCurve& curve,
        TransitionEffect::Kind kind = TransitionEffect::Kind::fromLeadingEdge);
    // `gone` runs once the widget no longer shows (at once when motion is instant), unless the widget
    // went before.
    static void leave(QWidget* widget, TransitionEffect::Kind kind, const AnimationCurve& curve,
        std::function<void()> gone);
};

} // namespace tessaroy::views
