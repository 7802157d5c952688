// The interface's animation curves: ease-in-out curves over a duration and damped springs of
// unit mass (response = period of the undamped swing, damping fraction = damping ratio).
// Constants; any thread.
// On Linux: QEasingCurve curves and spring figures for our own animations; no system animation framework.
#pragma once

#include <QEasingCurve>

#include <numbers>

namespace tessaroy::views {

struct AnimationCurve {
    enum class Kind { easeInOut, spring };

    Kind kind;
    double durationSeconds; // the response for a spring
    double dampingFraction = 1.0;
    double blendDurationSeconds = 0.0;

    double stiffness() const
    {
        const double angular = 2 * std::numbers::pi / durationSeconds;
        return angular * angular;
    }
    double damping() const { return 4 * std::numbers::pi * dampingFraction / durationSeconds; }
    // How long a property animation should run: a spring is taken as settled after about one
    // response plus what its damping adds.
    int durationMs() const
    {
        const double seconds
            = kind == Kind::spring ? durationSeconds * (1.0 + 0.5 * dampingFraction) : durationSeconds;
        return static_cast<int>(seconds * 1000.0 + 0.5);
    }
    QEasingCurve easingCurve() const
    {
        if (kind == Kind::easeInOut || dampingFraction >= 1.0)
            return QEasingCurve(QEasingCurve::InOutQuad);
        QEasingCurve curve(QEasingCurve::OutElastic);
        curve.setAmplitude(1.0);
        curve.setPeriod(0.3 + 0.7 * dampingFraction);
        return curve;
    }
};

struct TahoeAnimations {
    static constexpr AnimationCurve quickEasing {AnimationCurve::Kind::easeInOut, 0.15};
    static constexpr AnimationCurve standardEasing {AnimationCurve::Kind::easeInOut, 0.3};
    static constexpr AnimationCurve slowEasing {AnimationCurve::Kind::easeInOut, 0.5};
    static constexpr AnimationCurve buttonPress {AnimationCurve::Kind::easeInOut, 0.1};
    static constexpr AnimationCurve statusChange {AnimationCurve::Kind::easeInOut, 0.25};
    static constexpr AnimationCurve cardHover {AnimationCurve::Kind::easeInOut, 0.2};
    static constexpr AnimationCurve spring {AnimationCurve::Kind::spring, 0.4, 0.8};
    static constexpr AnimationCurve bouncy {AnimationCurve::Kind::spring, 0.3, 0.6};
    static constexpr AnimationCurve smooth {AnimationCurve::Kind::spring, 0.6, 1.0};
    static constexpr AnimationCurve panelSlide {AnimationCurve::Kind::spring, 0.5, 0.8};
};

} // namespace tessaroy::views
