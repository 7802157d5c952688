// One display as the system reports it: a stable identifier, its bounds in the global desktop, whether
// it is the main display and is active, the refresh rate of its mode when that can be read, and the
// name the system knows it by (model and connector), empty when it knows neither.
// A plain value; any thread.
#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessaroy::output {

struct SystemDisplay {
    std::uint32_t id = 0;
    QRectF bounds;
    bool isMain = false;
    bool isActive = true;
    std::optional<double> refreshRate;
    QString name;
};

} // namespace tessaroy::output
