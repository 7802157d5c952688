// The chip behind a status label: a small rounded glass backdrop tinted by the status colour, bright
// while the state is active, with a faint shadow in that colour. The label keeps its own size. A
// value that paints; the label's widget calls paint() before its text. Main thread (painting).
// On Linux: painted with QPainter; no system material or blur.
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace tessaroy::views {

struct StatusIndicator {
    QColor color;
    bool isActive = false;

    static constexpr double cornerRadius = 6;

    double fillOpacity() const { return isActive ? 0.2 : 0.06; }
    double borderOpacity() const { return isActive ? 0.4 : 0.12; }
    TahoeDesign::ShadowStyle shadow() const;
    void paint(QPainter& painter, const QRectF& bounds) const;
};

} // namespace tessaroy::views
