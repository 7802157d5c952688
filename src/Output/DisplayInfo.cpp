/*
 * Turns what the system reports about a display into a plain record, and derives the text and
 * colour shown for it from that record.
 */
#include "Output/DisplayInfo.h"

namespace tessaroy::output {

DisplayInfo DisplayInfo::describe(const SystemDisplay& display)
{
    DisplayInfo info;
    info.id = display.id;
    info.bounds = display.bounds;
    info.isMain = display.isMain;
    info.isActive = display.isActive;
    info.resolution = display.bounds.size();
    info.refreshRate = display.refreshRate.value_or(60);
    const double width = display.bounds.width();
    // The label is chosen from the width of the bounds alone: 3840 gives "P3", 2560 gives
    // "sRGB/P3" and 1920 gives "sRGB".
    info.colorSpace = width >= 3840 ? QStringLiteral("P3")
        : width >= 2560             ? QStringLiteral("sRGB/P3")
                                    : QStringLiteral("sRGB");
    info.name = display.isMain    ? QStringLiteral("Main Display")
        : !display.name.isEmpty() ? display.name
                                  : QStringLiteral("External Display ") + QString::number(display.id);
    return info;
}

QString DisplayInfo::displayDescription() const
{
    // The casts drop the fraction, so a 59.94 Hz display reads "59Hz".
    return QStringLiteral("%1×%2 @ %3Hz")
        .arg(qint64(resolution.width()))
        .arg(qint64(resolution.height()))
        .arg(qint64(refreshRate));
}

QColor DisplayInfo::statusColor() const
{
    return isActive ? QColor(52, 199, 89) : QColor(255, 149, 0);
}

} // namespace tessaroy::output
