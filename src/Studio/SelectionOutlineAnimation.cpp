#include "Studio/SelectionOutlineAnimation.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::studio {

namespace {

// Ease in and out over [0, 1].
double outlineEased(double t)
{
    return t * t * (3 - 2 * t);
}

} // namespace

SelectionOutlineAnimation::Look SelectionOutlineAnimation::selected(double secondsSinceStart)
{
    // Out and back: a phase of 0 to 2 over two pulse lengths, folded onto 0 to 1.
    const double phase = std::fmod(std::max(0.0, secondsSinceStart) / pulseSeconds, 2.0);
    const double t = outlineEased(phase <= 1 ? phase : 2 - phase);
    return {
        pulseLowIntensity + (pulseHighIntensity - pulseLowIntensity) * t, 1 + (pulseLargestScale - 1) * t};
}

SelectionOutlineAnimation::Look SelectionOutlineAnimation::highlighted(
    double startIntensity, double secondsSinceStart)
{
    const double t = outlineEased(std::clamp(secondsSinceStart / glowSeconds, 0.0, 1.0));
    return {startIntensity + (glowIntensity - startIntensity) * t, 1};
}

bool SelectionOutlineAnimation::isMoving(bool selected, double secondsSinceStart)
{
    return selected || secondsSinceStart < glowSeconds;
}

} // namespace tessaroy::studio
