/*
 * Maps a diagnostic kind to its window title and opening size through two switches without a
 * default, so a compiler with switch warnings on can point out a kind that was added but not
 * handled. Both are pure lookups and share no state.
 */
#include "Views/Diagnostics/CameraDiagnosticsKind.h"

namespace tessaroy::views {

// The same text serves as window title, accessible name and, for the report kinds, as the heading
// inside the window.
QString cameraDiagnosticsTitle(CameraDiagnosticsKind kind)
{
    switch (kind) {
    case CameraDiagnosticsKind::quickDiagnostic:
        return QStringLiteral("Quick Camera Diagnostic");
    case CameraDiagnosticsKind::debugConsole:
        return QStringLiteral("Camera Debug Console");
    case CameraDiagnosticsKind::stateMonitor:
        return QStringLiteral("Camera State Monitor");
    case CameraDiagnosticsKind::advancedDebug:
        return QStringLiteral("Advanced Camera Debug");
    case CameraDiagnosticsKind::simpleTest:
        return QStringLiteral("Simple Camera Test");
    case CameraDiagnosticsKind::connectionDebug:
        return QStringLiteral("Camera Connection Debug");
    case CameraDiagnosticsKind::displayTest:
        return QStringLiteral("Camera Display Test");
    case CameraDiagnosticsKind::dropCatcher:
        return QStringLiteral("Drop Catcher");
    case CameraDiagnosticsKind::fullDiagnostic:
        return QStringLiteral("Camera Session Diagnostic");
    case CameraDiagnosticsKind::cameraAccessTest:
        return QStringLiteral("Camera Access Test");
    case CameraDiagnosticsKind::cameraDetection:
        return QStringLiteral("Camera Detection Debug");
    }
    // Reached just by a value outside the enumerators, such as a cast integer.
    return {};
}

// Width, then height. Kinds of one size share a return, so resizing one alone means moving its
// label: debugConsole and advancedDebug both open at 800 by 600.
QSize cameraDiagnosticsSize(CameraDiagnosticsKind kind)
{
    switch (kind) {
    case CameraDiagnosticsKind::quickDiagnostic:
    case CameraDiagnosticsKind::simpleTest:
        return {500, 500};
    case CameraDiagnosticsKind::debugConsole:
    case CameraDiagnosticsKind::advancedDebug:
        return {800, 600};
    case CameraDiagnosticsKind::stateMonitor:
    case CameraDiagnosticsKind::connectionDebug:
    case CameraDiagnosticsKind::fullDiagnostic:
    case CameraDiagnosticsKind::cameraAccessTest:
    case CameraDiagnosticsKind::cameraDetection:
        return {600, 500};
    case CameraDiagnosticsKind::displayTest:
        return {600, 700};
    case CameraDiagnosticsKind::dropCatcher:
        return {400, 300};
    }
    // The fallback for a value outside the enumerators, so the window still gets a usable size.
    return {500, 500};
}

} // namespace tessaroy::views
