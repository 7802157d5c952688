// The one scroll bar look for scroll areas that lie on a dark surface: a thin light handle on a
// clear track, no arrow buttons, in place of the desktop's light bar. Main thread only.
#pragma once

class QAbstractScrollArea;

namespace tessaroy::views {

class DarkScrollBar {
public:
    static constexpr int thickness = 8;

    // Gives both of the area's scroll bars the look; their policies stay the area's own.
    static void applyTo(QAbstractScrollArea* area);
};

} // namespace tessaroy::views
