#include "Devices/CameraSessionDiagnostic.h"

#include "Devices/CameraCaptureConfiguration.h"
#include "Devices/CameraSessionProbe.h"

namespace tessaroy::devices {

namespace {

// Whether some format of the camera is at least as large as the preset asks for.
bool supports(
    const platform::CameraDeviceDescription& camera, CameraCaptureConfiguration::SessionPreset preset)
{
    using Preset = CameraCaptureConfiguration::SessionPreset;
    const std::pair<int, int> least = preset == Preset::medium ? std::pair(480, 360)
        : preset == Preset::low                                ? std::pair(192, 144)
        : preset == Preset::cif352x288                         ? std::pair(352, 288)
                                                               : std::pair(1, 1);
    return std::any_of(camera.formats.begin(), camera.formats.end(),
        [&](const auto& format) { return format.width >= least.first && format.height >= least.second; });
}

} // namespace

CameraSessionDiagnostic::CameraSessionDiagnostic(platform::CameraBackend& backend,
    platform::CameraCaptureHub& hub, platform::Scheduler& scheduler, CameraDiagnosticReport report)
    : m_backend(backend)
    , m_hub(hub)
    , m_scheduler(scheduler)
    , m_report(std::move(report))
{
}

QCoro::Task<void> CameraSessionDiagnostic::runFullDiagnostic(platform::CancellationToken token)
{
    m_report.line("🏥 === CAMERA SESSION DIAGNOSTIC ===");
    checkDeviceAccess();
    if (!token.isCancelled())
        co_await checkAvailableDevices(token);
    if (!token.isCancelled())
        co_await testBasicSession(token);
    m_report.line(token.isCancelled() ? "🏥 === DIAGNOSTIC CANCELLED ===" : "🏥 === DIAGNOSTIC COMPLETE ===");
}

void CameraSessionDiagnostic::checkDeviceAccess()
{
    m_report.line("📋 Checking camera device access...");
    m_report.line(CameraSessionProbe::deviceAccessLine);
}

QCoro::Task<void> CameraSessionDiagnostic::checkAvailableDevices(platform::CancellationToken token)
{
    m_report.line("📱 Checking available camera devices...");
    const auto cameras = co_await CameraSessionProbe::cameras(m_backend);
    m_report.line("   Found " + std::to_string(cameras.size()) + " devices:");
    int number = 0;
    for (const auto& camera : cameras) {
        if (token.isCancelled())
            co_return;
        m_report.line("   " + std::to_string(++number) + ". " + camera.name);
        m_report.line("      - Unique ID: " + camera.uniqueId);
        m_report.line("      - Model ID: " + camera.modelId);
        m_report.line(std::string("      - Connected: ") + (camera.isConnected ? "true" : "false"));
        const auto look = co_await CameraSessionProbe::look(m_backend, m_hub, camera.uniqueId);
        m_report.line(CameraSessionProbe::inputLine(look.probe));
    }
}

QCoro::Task<void> CameraSessionDiagnostic::testBasicSession(platform::CancellationToken token)
{
    using Preset = CameraCaptureConfiguration::SessionPreset;
    m_report.line("🧪 Testing basic capture session...");
    const auto cameras = co_await CameraSessionProbe::cameras(m_backend);
    if (cameras.empty()) {
        m_report.line("❌ No default camera device found");
        co_return;
    }
    const auto camera = cameras.front();
    m_report.line("   Using device: " + camera.name);
    for (const auto preset : {Preset::high, Preset::medium, Preset::low, Preset::cif352x288}) {
        m_report.line(std::string(supports(camera, preset) ? "   ✅ Supports preset: "
                                                           : "   ❌ Does not support preset: ")
            + CameraCaptureConfiguration::identifier(preset));
    }
    if (token.isCancelled())
        co_return;
    m_report.line("   🎬 Starting session...");
    const auto result = co_await CameraSessionProbe::run(
        m_hub, camera.uniqueId, m_scheduler, std::chrono::seconds(2), token);
    if (result.startError) {
        m_report.line("   ❌ Session failed to start: " + platform::captureErrorText(*result.startError));
        co_return;
    }
    m_report.line(result.joinedRunningCapture ? "   ✅ Joined Tessaroy's running capture of the camera"
                                              : "   ✅ Added input to session");
    // Success is a frame that arrived, not a device that opened; a cut-short run measured nothing.
    if (token.isCancelled()) {
        m_report.line("   🛑 Session test cancelled");
    } else if (result.framesReceived > 0) {
        m_report.line("   ✅ Session is running successfully!");
        for (const auto& line : CameraSessionProbe::measurementLines(result, "      - "))
            m_report.line(line);
    } else {
        m_report.line("   ❌ Session started but no frame arrived");
    }
    m_report.line("   🛑 Test session stopped");
}

} // namespace tessaroy::devices
