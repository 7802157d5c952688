#include "Views/Diagnostics/DiagnosticsProduction.h"

#include "Audio/AudioEngine.h"

namespace tessaroy::views {

namespace {

// Parameters, not lambda captures: the coroutine outlives the builder that started it.
QCoro::Task<DiagnosticsProduction::BuildResult> diagnosticsProductionCreate(
    devices::DeviceManager::Dependencies capture, platform::Scheduler* scheduler)
{
    // No recording service, streaming or outputs: the diagnostics use its devices alone, and it
    // never puts a camera on program, so the microphone stays closed.
    production::ProductionDependencies dependencies {
        capture, *scheduler, audio::AudioEngine::systemMicrophone(capture.hostClock)};
    co_return co_await production::UnifiedProductionManager::create(std::move(dependencies));
}

} // namespace

DiagnosticsProduction::Builder DiagnosticsProduction::onDevicesOf(
    const production::UnifiedProductionManager& show, platform::Scheduler& scheduler)
{
    const devices::DeviceManager::Dependencies capture = show.deviceManager()->captureWorld();
    return [capture, scheduler = &scheduler] { return diagnosticsProductionCreate(capture, scheduler); };
}

std::string DiagnosticsProduction::errorName(const production::ProductionStartError& error)
{
    if (const auto* graphics = std::get_if<devices::GraphicsInitializationError>(&error.cause()))
        return *graphics == devices::GraphicsInitializationError::deviceUnavailable
            ? "deviceUnavailable"
            : "commandQueueUnavailable";
    switch (std::get<audio::ProcessingError>(error.cause()).code()) {
    case audio::ProcessingError::Code::effectApplicationFailed:
        return "effectApplicationFailed";
    case audio::ProcessingError::Code::metalDeviceUnavailable:
        return "graphicsDeviceUnavailable";
    case audio::ProcessingError::Code::textureCreationFailed:
        return "textureCreationFailed";
    case audio::ProcessingError::Code::cancelled:
        return "cancelled";
    }
    return {};
}

DiagnosticsProduction::~DiagnosticsProduction()
{
    if (!m_manager)
        return;
    // The clean-up waits for the camera loops; the manager lives until it is done.
    [](std::unique_ptr<production::UnifiedProductionManager> manager) -> QCoro::Task<void> {
        co_await manager->cleanup();
    }(std::move(m_manager));
}

} // namespace tessaroy::views
