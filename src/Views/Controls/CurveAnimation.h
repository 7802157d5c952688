// Moves a value of 0 to 1 along one of the interface's curves and hands each step to its owner
// (for what is no widget property: an angle drawn, a height and an opacity together), or jumps
// to the end at once while its owner's window holds animations back (its first moments, and tests
// on a manual clock). A new run starts from where the value stands.
// Owned by the widget it animates (its parent); main thread only.
#pragma once

#include "Views/Style/TahoeAnimations.h"

#include <QObject>

#include <functional>

class QVariantAnimation;

namespace tessaroy::views {

class CurveAnimation : public QObject {
    Q_OBJECT
public:
    // Asked at the start of each run; false makes the run jump to its end.
    using Allowed = std::function<bool()>;
    using Step = std::function<void(double value)>;

    CurveAnimation(AnimationCurve curve, Step step, QObject* parent);

    void setAllowed(Allowed allowed) { m_allowed = std::move(allowed); }
    // Runs from the current value to `target` (0 or 1); `done` follows the last step.
    void runTo(double target, std::function<void()> done = {});
    // Stops a run and sets the value without a step.
    void reset(double value);
    double value() const { return m_value; }
    bool isRunning() const;

private:
    void apply(double value);

    AnimationCurve m_curve;
    Step m_step;
    Allowed m_allowed;
    QVariantAnimation* m_animation;
    std::function<void()> m_done;
    double m_value = 0;
};

} // namespace tessaroy::views
