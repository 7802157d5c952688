// The camera diagnostic windows, one kind per view, with the title and size each opens at.
// Plain values; any thread.
#pragma once

#include <QSize>
#include <QString>

namespace tessaroy::views {

enum class CameraDiagnosticsKind {
    quickDiagnostic,
    debugConsole,
    stateMonitor,
    advancedDebug,
    simpleTest,
    connectionDebug,
    displayTest,
    dropCatcher,
    // The reports the studio's debug buttons run.
    fullDiagnostic,
    cameraAccessTest,
    cameraDetection,
};

QString cameraDiagnosticsTitle(CameraDiagnosticsKind kind);
QSize cameraDiagnosticsSize(CameraDiagnosticsKind kind);

} // namespace tessaroy::views
