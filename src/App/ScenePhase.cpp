/*
 * Maps Qt's application states onto three phases: hidden and suspended both become background, and
 * a value outside the enum counts as inactive.
 */
#include "App/ScenePhase.h"

namespace tessaroy::app {

ScenePhase scenePhaseFor(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return ScenePhase::active;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        return ScenePhase::background;
    case Qt::ApplicationInactive:
        return ScenePhase::inactive;
    }
    return ScenePhase::inactive;
}

} // namespace tessaroy::app
