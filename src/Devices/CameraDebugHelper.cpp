/*
 * Writes the camera checks as lines of text to the report, in the order the steps run. The access
 * test prints its state line and goes on into the camera listing, while the capture test stands
 * alone. Both take the cameras and their measurements from CameraSessionProbe and only choose the
 * wording and the order here. Nothing is returned to the caller, so failures and cancellation show
 * only in the report.
 */
#include "Devices/CameraDebugHelper.h"

#include "Devices/CameraSessionProbe.h"

namespace tessaroy::devices {

CameraDebugHelper::CameraDebugHelper(platform::CameraBackend& backend, platform::CameraCaptureHub& hub,
    platform::Scheduler& scheduler, CameraDiagnosticReport report)
    : m_backend(backend)
    , m_hub(hub)
    , m_scheduler(scheduler)
    , m_report(std::move(report))
{
}

QCoro::Task<void> CameraDebugHelper::testCameraAccess(platform::CancellationToken token)
{
    m_report.line("🧪 Testing camera access...");
    m_report.line(CameraSessionProbe::deviceAccessLine);
    co_await listAvailableCameras(token);
}

QCoro::Task<void> CameraDebugHelper::listAvailableCameras(platform::CancellationToken token)
{
    m_report.line("🔍 Listing available cameras...");
    const auto cameras = co_await CameraSessionProbe::cameras(m_backend);
    m_report.line("📱 Found " + std::to_string(cameras.size()) + " camera devices:");
    int number = 0;
    for (const auto& camera : cameras) {
        // Checked before each camera, since the look below is the awaited step. A cancel during a
        // look still lets that camera's lines finish, and then the rest of the report, second list
        // included, is left out.
        if (token.isCancelled())
            co_return;
        m_report.line("   " + std::to_string(++number) + ". " + camera.name);
        m_report.line("      - Unique ID: " + camera.uniqueId);
        m_report.line("      - Model ID: " + camera.modelId);
        m_report.line("      - Device Type: Unknown");
        m_report.line(std::string("      - Connected: ") + (camera.isConnected ? "true" : "false"));
        const auto look = co_await CameraSessionProbe::look(m_backend, m_hub, camera.uniqueId);
        m_report.line(CameraSessionProbe::inUseLine(look.probe));
        m_report.line("      - Active format: " + look.activeFormat);
        m_report.line(CameraSessionProbe::inputLine(look.probe));
    }
    m_report.line("");
    m_report.line("🔍 Legacy device enumeration:");
    // Printed from the list fetched above, without asking the backend again, so both counts agree.
    m_report.line("📱 Found " + std::to_string(cameras.size()) + " video devices via legacy method:");
    // Counting starts over so the second list is numbered from 1 too.
    number = 0;
    for (const auto& camera : cameras)
        m_report.line(
            "   " + std::to_string(++number) + ". " + camera.name + " (ID: " + camera.uniqueId + ")");
}

QCoro::Task<void> CameraDebugHelper::testSimpleCameraCapture(platform::CancellationToken token)
{
    m_report.line("🎬 Testing simple camera capture...");
    const auto cameras = co_await CameraSessionProbe::cameras(m_backend);
    if (cameras.empty()) {
        m_report.line("❌ No default camera device found");
        co_return;
    }
    const auto camera = cameras.front();
    m_report.line("📹 Using camera: " + camera.name);
    m_report.line("🎬 Starting capture session...");
    const auto result = co_await CameraSessionProbe::run(
        m_hub, camera.uniqueId, m_scheduler, std::chrono::seconds(2), token);
    // Without a start there is nothing to measure, so this return also skips the closing line
    // about the stopped session.
    if (result.startError) {
        m_report.line("❌ Camera capture test failed: " + platform::captureErrorText(*result.startError));
        co_return;
    }
    m_report.line(result.joinedRunningCapture ? "✅ Joined Tessaroy's running capture of the camera"
                                              : "✅ Added camera input");
    // Cancellation is tested first: a cancelled run is reported as such even when frames had
    // arrived, and its measurements are not printed.
    if (token.isCancelled())
        m_report.line("🛑 Capture test cancelled");
    else if (result.framesReceived > 0) {
        m_report.line("✅ Capture session is running successfully!");
        for (const auto& line : CameraSessionProbe::measurementLines(result, "   - "))
            m_report.line(line);
    } else {
        m_report.line("❌ Capture session started but no frame arrived");
    }
    // Closes all three outcomes above: cancelled, frames received and no frame.
    m_report.line("🛑 Test session stopped");
}

} // namespace tessaroy::devices
