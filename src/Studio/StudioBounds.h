// What one stage holds and what its inspector lets an operator enter: the stage's objects and
// cameras together, how far from the centre anything stands, how far an object is scaled and how
// long a camera's lens is. A stored set is brought within them before it is built, so a set from
// anyone builds what the operator could have made. Constants; any thread.
#pragma once

#include <QtGlobal>

namespace tessaroy::studio {

struct StudioBounds {
    // Far above any real set; keeps a hostile one from holding the stage for minutes.
    static constexpr qsizetype largestItemCount = 1000;
    static constexpr double positionLimit = 1000; // scene units either way
    static constexpr double smallestScale = 0.01;
    static constexpr double largestScale = 100;
    static constexpr double shortestFocalLength = 10; // millimetres
    static constexpr double longestFocalLength = 300;
};

} // namespace tessaroy::studio
