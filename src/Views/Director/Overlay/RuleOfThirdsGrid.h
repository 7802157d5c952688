// The framing guide: lines at the thirds of the area, faint white, with a dot on each crossing.
// Main thread.
#pragma once

#include <QSizeF>

class QPainter;

namespace tessaroy::views {

class RuleOfThirdsGrid {
public:
    void paint(QPainter& painter, QSizeF size) const;
};

} // namespace tessaroy::views
