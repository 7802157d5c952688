// A PTZ camera's status on a dark plate: a dot of its link's colour (grey while nobody asks it) with "PTZ", a
// yellow "FOLLOW" line while it follows a subject, and its pan, tilt and zoom when a position is known. A
// value; main thread.
#pragma once

#include "Director/Model/PTZLink.h"
#include "Director/Model/PTZPosition.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <optional>

class QPainter;

namespace tessaroy::views {

class PTZStatusOverlay {
public:
    PTZStatusOverlay(std::optional<director::PTZPosition> position, bool isFollowing, director::PTZLink link);

    QColor dotColour() const;

    // "P: +0.25", "T: -0.10", "Z: 0.40"; empty without a position.
    QStringList readout() const;
    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;

private:
    std::optional<director::PTZPosition> position_;
    bool isFollowing_;
    director::PTZLink link_;
};

} // namespace tessaroy::views
