/*
 * Builds a top-level window around one diagnostic view chosen by kind and wires it to the running
 * production. Most kinds map straight to a view class; the report kinds share one report view
 * whose callable starts a coroutine on the production's devices, and the drop catcher gets a small
 * host widget of its own. The helpers return widgets without a parent, which the window's layout
 * then adopts, so deleting the window deletes the whole tree.
 */
#include "Views/Diagnostics/CameraDiagnosticsWindow.h"

#include "Devices/CameraDebugHelper.h"
#include "Devices/CameraSessionDiagnostic.h"
#include "Devices/DeviceManager.h"
#include "Devices/DiscoveryReport.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Diagnostics/AdvancedCameraDebugView.h"
#include "Views/Diagnostics/CameraConnectionDebugView.h"
#include "Views/Diagnostics/CameraDebugView.h"
#include "Views/Diagnostics/CameraDiagnosticReportView.h"
#include "Views/Diagnostics/CameraDisplayTest.h"
#include "Views/Diagnostics/CameraStateMonitorView.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Diagnostics/DropCatcherView.h"
#include "Views/Diagnostics/QuickCameraTestView.h"
#include "Views/Diagnostics/SimpleCameraTestView.h"
#include "Views/Shell/WindowGeometry.h"

#include <QFrame>
#include <QGridLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace tessaroy::views {

namespace {

// The drop catcher over a marked drop zone, and below it what was dropped, or that nothing was.
QWidget* diagnosticsDropHost()
{
    // Created without a parent; the caller's layout takes ownership. The labels made below are
    // likewise adopted once they are added to a layout.
    auto* host = new QWidget;
    auto* layout = new QGridLayout(host);
    auto* zone = new QFrame(host);
    zone->setObjectName(QStringLiteral("dropZone"));
    zone->setMinimumHeight(120);
    zone->setStyleSheet(QStringLiteral("#dropZone { border: 2px dashed gray; border-radius: 8px; }"));
    auto* zoneLayout = new QVBoxLayout(zone);
    zoneLayout->addWidget(
        diagnosticsLabel(QStringLiteral("Drop files here"), diagnosticsStyle::secondary), 0, Qt::AlignCenter);
    auto* summary = diagnosticsLabel(QStringLiteral("No files dropped yet"));
    summary->setObjectName(QStringLiteral("droppedFilesSummary"));
    auto* files = new QListWidget(host);
    files->setObjectName(QStringLiteral("droppedFiles"));
    files->setAccessibleName(QStringLiteral("Dropped Files"));
    // The empty list stays hidden until the first drop; the summary label speaks for it until
    // then.
    files->hide();
    layout->addWidget(zone, 0, 0);
    // Shares grid cell 0,0 with the zone, so it covers the zone exactly. It is created after the
    // zone and therefore stacks above it, which lets it receive the drops while the frame stays as
    // decoration.
    layout->addWidget(new DropCatcherView(
                          [files, summary](const QUrl& url) {
                              // Runs once per URL and the list is not emptied between drops, so
                              // the count is a running total: two files and then one more give
                              // "Files dropped: 3". The item has to be added before the count is
                              // read. Both captured widgets are children of the same host as the
                              // catcher.
                              files->addItem(url.toLocalFile());
                              files->show();
                              summary->setText(QStringLiteral("Files dropped: %1").arg(files->count()));
                          },
                          host),
        0, 0);
    layout->addWidget(summary, 1, 0);
    layout->addWidget(files, 2, 0);
    // Spare height goes to the list, so a taller window shows more dropped files and not a taller
    // zone.
    layout->setRowStretch(2, 1);
    return host;
}

// The report of one of the studio's debug buttons, run on the show's devices.
QCoro::Task<void> diagnosticsReport(CameraDiagnosticsKind kind,
    std::shared_ptr<devices::DeviceManager> deviceManager, platform::Scheduler* scheduler,
    devices::CameraDiagnosticReport report, platform::CancellationToken token)
{
    // Held for the run: the devices' owner waits for copies like this one before it lets them go.
    const devices::DeviceManager::Dependencies capture = deviceManager->captureWorld();
    if (kind == CameraDiagnosticsKind::fullDiagnostic) {
        // The diagnostic is a local of the coroutine, so it lives until the awaited run has ended.
        // The report is moved into it, which is why this branch returns and does not fall through
        // to the lines below.
        devices::CameraSessionDiagnostic diagnostic(
            capture.cameras, capture.hub, *scheduler, std::move(report));
        co_await diagnostic.runFullDiagnostic(token);
        co_return;
    }
    if (kind == CameraDiagnosticsKind::cameraAccessTest) {
        devices::CameraDebugHelper helper(capture.cameras, capture.hub, *scheduler, std::move(report));
        co_await helper.testSimpleCameraCapture(token);
        co_return;
    }
    // What remains is cameraDetection. The statistics are awaited once, before the loop starts;
    // the lines are then written without further suspension.
    report.line("🔍 Running camera debug session...");
    for (const std::string& line :
        devices::DiscoveryReport::lines(co_await deviceManager->getDiscoveryStats()))
        report.line(line);
}

QWidget* diagnosticsReportView(CameraDiagnosticsKind kind,
    std::shared_ptr<devices::DeviceManager> deviceManager, platform::Scheduler& scheduler)
{
    // The view may call this more than once, through Run Again, so the device manager is copied
    // into each run and just the report, new for each call, is moved. The lambda is no coroutine
    // itself: it hands its captures on as arguments, so the task does not depend on the lambda
    // staying alive.
    return new CameraDiagnosticReportView(cameraDiagnosticsTitle(kind),
        [kind, deviceManager, scheduler = &scheduler](
            devices::CameraDiagnosticReport report, platform::CancellationToken token) {
            return diagnosticsReport(kind, deviceManager, scheduler, std::move(report), token);
        });
}

QWidget* diagnosticsView(CameraDiagnosticsKind kind, production::UnifiedProductionManager& production,
    platform::Scheduler& scheduler)
{
    // Each case returns a fresh widget without a parent. Views built through onDevicesOf are given
    // that result in place of the device manager or feed manager.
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
    case CameraDiagnosticsKind::fullDiagnostic:
    case CameraDiagnosticsKind::cameraAccessTest:
    case CameraDiagnosticsKind::cameraDetection:
        return diagnosticsReportView(kind, production.deviceManager(), scheduler);
    }
    // For a value outside the enumerators: an empty widget, so that the caller has something to
    // add to its layout.
    return new QWidget;
}

} // namespace

QWidget* openCameraDiagnosticsWindow(CameraDiagnosticsKind kind,
    production::UnifiedProductionManager& production, platform::Scheduler& scheduler)
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("cameraDiagnosticsWindow"));
    // The title is set first, since the accessible name on the next line is read back from it.
    window->setWindowTitle(cameraDiagnosticsTitle(kind));
    window->setAccessibleName(window->windowTitle());
    // Nothing else owns this parentless window, so closing it has to free it; the returned pointer
    // is valid just until then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The views read the show's devices and feeds: they cannot outlive them.
    QObject::connect(&production, &QObject::destroyed, window, [window] { delete window; });
    auto* layout = new QVBoxLayout(window);
    // No margins, because the view fills the window up to its edges and brings its own spacing.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(diagnosticsView(kind, production, scheduler));
    WindowGeometry::adopt(*window, QStringLiteral("cameraDiagnostics"), cameraDiagnosticsSize(kind));
    window->show();
    // Showing alone may leave the window behind others: raise() changes the stacking and
    // activateWindow() asks for the keyboard focus.
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace tessaroy::views
