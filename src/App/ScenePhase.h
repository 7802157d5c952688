// Whether the application is in front of the user: what the session objects start and stop
// their periodic work on. A plain value; any thread.
// On Linux: read from Qt's application state (active, inactive, hidden or suspended).
#pragma once

#include <Qt>

namespace tessaroy::app {

enum class ScenePhase {
    active,
    inactive,
    background,
};

ScenePhase scenePhaseFor(Qt::ApplicationState state);

} // namespace tessaroy::app
