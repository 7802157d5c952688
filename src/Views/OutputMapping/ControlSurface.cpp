/*
 * Treats OSC and MIDI as one group for learn mode. A null pointer stands for a surface the session
 * does not run, so each is tested before use.
 */
#include "Views/OutputMapping/ControlSurface.h"

#include <QCoreApplication>

namespace tessaroy::views {

QString controlSurfaceUnavailableReason(const QString& surfaceName)
{
    // One arg() fills both places: "MIDI unavailable: no MIDI controller…".
    return QCoreApplication::translate("ControlSurface", "%1 unavailable: no %1 controller runs in this session")
        .arg(surfaceName);
}

bool ControlSurfaces::offersLearnMode() const
{
    return (osc && osc->isEnabled()) || (midi && midi->isEnabled());
}

bool ControlSurfaces::isLearning() const
{
    return (osc && osc->learnMode()) || (midi && midi->learnMode());
}

void ControlSurfaces::setLearnMode(bool on) const
{
    for (ControlSurface* surface : {osc, midi})
        if (surface)
            surface->setLearnMode(on);
}

} // namespace tessaroy::views
