// The output mapping canvas's placing aid: a square grid of 50-point cells from the top-left corner
// over the whole canvas, each line stroked on its own in white at the given opacity, 0.5 points wide,
// so the white builds up where lines cross. A line lies on the right or bottom edge only when the
// extent is a whole number of cells. A plain value the canvas makes at each paint; main thread only.
#pragma once

#include <QLineF>
#include <QList>
#include <QSizeF>

class QPainter;

namespace tessaroy::views {

struct GridOverlay {
    static constexpr double spacing = 50;
    static constexpr double lineWidth = 0.5;

    QSizeF size;
    double opacity = 0.3;

    // The vertical lines from left to right, then the horizontal ones from top to bottom.
    QList<QLineF> lines() const;
    void paint(QPainter& painter) const;
};

} // namespace tessaroy::views
