#include "Views/Diagnostics/CameraDiagnosticsWindow.h"

#include "Production/UnifiedProductionManager.h"
#include "Views/Diagnostics/AdvancedCameraDebugView.h"
#include "Views/Diagnostics/CameraConnectionDebugView.h"
#include "Views/Diagnostics/CameraDebugView.h"
#include "Views/Diagnostics/CameraDisplayTest.h"
#include "Views/Diagnostics/CameraStateMonitorView.h"
#include "Views/Diagnostics/DropCatcherView.h"
#include "Views/Diagnostics/QuickCameraTestView.h"
#include "Views/Diagnostics/SimpleCameraTestView.h"
#include "Views/Shell/WindowGeometry.h"

#include <QGridLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace tessaroy::views {

namespace {

// The drop catcher over the list it fills, so a drop shows.
QWidget* diagnosticsDropHost()
{
    auto* host = new QWidget;
    auto* layout = new QGridLayout(host);
    auto* files = new QListWidget(host);
    files->setObjectName(QStringLiteral("droppedFiles"));
    files->setAccessibleName(QStringLiteral("Dropped Files"));
    layout->addWidget(files, 0, 0);
    layout->addWidget(
        new DropCatcherView([files](const QUrl& url) { files->addItem(url.toString()); }, host), 0, 0);
    return host;
}

QWidget* diagnosticsView(CameraDiagnosticsKind kind, production::UnifiedProductionManager& production,
    platform::Scheduler& scheduler)
{
    switch (kind) {
    case CameraDiagnosticsKind::quickDiagnostic:
        return new QuickCameraTestView(DiagnosticsProduction::onDevicesOf(production, scheduler), scheduler);
    case CameraDiagnosticsKind::debugConsole:
        return new CameraDebugView(production.deviceManager(), scheduler);
    case CameraDiagnosticsKind::stateMonitor:
        return new CameraStateMonitorView(production.cameraFeedManager(), scheduler);
    case CameraDiagnosticsKind::advancedDebug:
        return new AdvancedCameraDebugView(production.deviceManager(), scheduler);
    case CameraDiagnosticsKind::simpleTest:
        return new SimpleCameraTestView(production.deviceManager());
    case CameraDiagnosticsKind::connectionDebug:
        return new CameraConnectionDebugView(DiagnosticsProduction::onDevicesOf(production, scheduler));
    case CameraDiagnosticsKind::displayTest:
        return new CameraDisplayTest(production.cameraFeedManager());
    case CameraDiagnosticsKind::dropCatcher:
        return diagnosticsDropHost();
    }
    return new QWidget;
}

} // namespace

QWidget* openCameraDiagnosticsWindow(CameraDiagnosticsKind kind,
    production::UnifiedProductionManager& production, platform::Scheduler& scheduler)
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("cameraDiagnosticsWindow"));
    window->setWindowTitle(cameraDiagnosticsTitle(kind));
    window->setAccessibleName(window->windowTitle());
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The views read the show's devices and feeds: they cannot outlive them.
    QObject::connect(&production, &QObject::destroyed, window, [window] { delete window; });
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(diagnosticsView(kind, production, scheduler));
    WindowGeometry::adopt(*window, QStringLiteral("cameraDiagnostics"), cameraDiagnosticsSize(kind));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace tessaroy::views
