// The description of one display that the external display manager lists and opens the output on:
// identifier, a display name, bounds, main and active flags, resolution, refresh rate and a
// colour-space label. Two records are equal when their identifiers are. A plain value; any thread.
#pragma once

#include "Output/SystemDisplay.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>

namespace tessaroy::output {

struct DisplayInfo {
    std::uint32_t id = 0;
    QString name;
    QRectF bounds;
    bool isMain = false;
    QSizeF resolution;
    double refreshRate = 60;
    QString colorSpace;
    bool isActive = true;

    // A display whose mode cannot be read gets 60 Hz. An external display is called by the system's
    // name for it, "External Display " and its identifier when the system has none.
    static DisplayInfo describe(const SystemDisplay& display);

    // "1920×1080 @ 60Hz", every number truncated toward zero.
    QString displayDescription() const;
    // Green while active, orange otherwise.
    QColor statusColor() const;

    friend bool operator==(const DisplayInfo& a, const DisplayInfo& b) { return a.id == b.id; }
};

} // namespace tessaroy::output
