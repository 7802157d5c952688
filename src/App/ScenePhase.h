// Whether the application is in front of the user: what the session objects start and stop
// their periodic work on. A plain value; any thread.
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
