// How a studio object's selection outline moves, as a function of the time since its state began:
// while selected it pulses (emission intensity 1.5 to 4.0 and scale 1 to 1.03 and back, 0.8 s
// each way, easing in and out, without end); while only highlighted it glows from the intensity it
// had to 2.5 in 0.2 s and holds there. Plain values, so any clock can drive it. Any thread.
#pragma once

namespace tessaroy::studio {

class SelectionOutlineAnimation {
public:
    struct Look {
        double emissionIntensity;
        double scale;
        bool operator==(const Look&) const = default;
    };

    static constexpr double pulseSeconds = 0.8;
    static constexpr double pulseLowIntensity = 1.5;
    static constexpr double pulseHighIntensity = 4.0;
    static constexpr double pulseLargestScale = 1.03;
    static constexpr double glowSeconds = 0.2;
    static constexpr double glowIntensity = 2.5;

    static Look selected(double secondsSinceStart);
    static Look highlighted(double startIntensity, double secondsSinceStart);
    // True while the look still changes with time.
    static bool isMoving(bool selected, double secondsSinceStart);
};

} // namespace tessaroy::studio
