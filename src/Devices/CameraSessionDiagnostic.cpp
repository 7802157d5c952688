#include "Devices/CameraSessionDiagnostic.h"

#include "Devices/CameraCaptureConfiguration.h"
#include "Devices/CameraPermissionHelper.h"
#include "Devices/CameraSessionProbe.h"
#include "Platform/Log/Console.h"

namespace tessaroy::devices {

using platform::console;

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

CameraSessionDiagnostic::CameraSessionDiagnostic(
    platform::CameraBackend& backend, platform::CameraCaptureHub& hub, platform::Scheduler& scheduler)
    : m_backend(backend)
    , m_hub(hub)
    , m_scheduler(scheduler)
{
}

QCoro::Task<void> CameraSessionDiagnostic::runFullDiagnostic(platform::CancellationToken token)
{
    console(std::string_view("🏥 === CAMERA SESSION DIAGNOSTIC ==="));
    co_await checkPermissions();
    if (!token.isCancelled())
        checkAvailableDevices();
    if (!token.isCancelled())
        co_await testBasicSession(token);
    console(std::string_view(
        token.isCancelled() ? "🏥 === DIAGNOSTIC CANCELLED ===" : "🏥 === DIAGNOSTIC COMPLETE ==="));
}

QCoro::Task<void> CameraSessionDiagnostic::checkPermissions()
{
    console(std::string_view("📋 Checking camera permissions..."));
    switch (CameraPermissionHelper::getCurrentPermissionStatus()) {
    case AuthorizationStatus::notDetermined: {
        console(std::string_view("❓ Camera permission: NOT DETERMINED"));
        const bool granted = co_await CameraPermissionHelper::checkAndRequestCameraPermission();
        console(std::string("   Requested permission: ") + (granted ? "GRANTED" : "DENIED"));
        co_return;
    }
    case AuthorizationStatus::restricted:
        console(std::string_view("⚠️ Camera permission: RESTRICTED"));
        co_return;
    case AuthorizationStatus::denied:
        console(std::string_view("❌ Camera permission: DENIED"));
        co_return;
    case AuthorizationStatus::authorized:
        console(std::string_view("✅ Camera permission: AUTHORIZED"));
        co_return;
    }
    console(std::string_view("❓ Camera permission: UNKNOWN"));
}

void CameraSessionDiagnostic::checkAvailableDevices()
{
    console(std::string_view("📱 Checking available camera devices..."));
    const auto cameras = m_backend.cameras();
    console("   Found " + std::to_string(cameras.size()) + " devices:");
    int number = 0;
    for (const auto& camera : cameras) {
        console("   " + std::to_string(++number) + ". " + camera.name);
        console("      - Unique ID: " + camera.uniqueId);
        console("      - Model ID: " + camera.modelId);
        console(std::string("      - Connected: ") + (camera.isConnected ? "true" : "false"));
        const auto input = CameraSessionProbe::createInput(m_backend, camera.uniqueId);
        console(CameraSessionProbe::inputLine(input));
    }
}

QCoro::Task<void> CameraSessionDiagnostic::testBasicSession(platform::CancellationToken token)
{
    using Preset = CameraCaptureConfiguration::SessionPreset;
    console(std::string_view("🧪 Testing basic capture session..."));
    const auto cameras = m_backend.cameras();
    if (cameras.empty()) {
        console(std::string_view("❌ No default camera device found"));
        co_return;
    }
    const auto camera = cameras.front();
    console("   Using device: " + camera.name);
    if (!m_hub.isOpen(camera.uniqueId)) {
        if (const auto input = CameraSessionProbe::createInput(m_backend, camera.uniqueId); !input) {
            console("   ❌ Session test failed: " + platform::captureErrorText(input.error()));
            co_return;
        }
    }
    console(std::string_view("   ✅ Added input to session"));
    for (const auto preset : {Preset::high, Preset::medium, Preset::low, Preset::cif352x288}) {
        console(std::string(
                    supports(camera, preset) ? "   ✅ Supports preset: " : "   ❌ Does not support preset: ")
            + CameraCaptureConfiguration::identifier(preset));
    }
    console(std::string_view("   🎬 Starting session..."));
    const auto result = co_await CameraSessionProbe::run(
        m_hub, camera.uniqueId, m_scheduler, std::chrono::seconds(2), token);
    // Success is a frame that arrived, not a device that opened; a cut-short run measured nothing.
    if (token.isCancelled()) {
        console(std::string_view("   🛑 Session test cancelled"));
    } else if (result.framesReceived > 0) {
        console(std::string_view("   ✅ Session is running successfully!"));
        for (const auto& line : CameraSessionProbe::measurementLines(result, "      - "))
            console(line);
    } else if (result.startError) {
        console("   ❌ Session failed to start: " + platform::captureErrorText(*result.startError));
    } else {
        console(std::string_view("   ❌ Session started but no frame arrived"));
    }
    console(std::string_view("   🛑 Test session stopped"));
}

} // namespace tessaroy::devices
