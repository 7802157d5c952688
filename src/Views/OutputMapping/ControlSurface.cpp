#include "Views/OutputMapping/ControlSurface.h"

#include <QCoreApplication>

namespace tessaroy::views {

QString controlSurfaceUnavailableReason(const QString& surfaceName)
{
    return QCoreApplication::translate("ControlSurface", "%1 unavailable: no %1 controller runs in this session")
        .arg(surfaceName);
}

} // namespace tessaroy::views
