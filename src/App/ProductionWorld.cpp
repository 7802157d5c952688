/*
 * Holds one set of capture devices for the process and turns it into production builders. The
 * constructor picks the camera backend from the environment and puts a single capture hub on top
 * of it. The function that builder() returns wires these devices, the shared clocks and the
 * scheduler into fresh dependencies at each call, adds the caller's recording service, funnel sink
 * and owner token, and waits for the production to be created.
 */
#include "App/ProductionWorld.h"

#include "Audio/output/multimedia/MultimediaAudioOutput.h"
#include "Control/ControlSurfaces.h"
#include "Director/DirectorViewModel.h"
#include "Output/ExternalOutput.h"
#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Capture/file/VideoFileCameraBackend.h"
#include "Platform/Capture/v4l2/V4l2CameraBackend.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Platform/Time/SystemWallClock.h"
#include "Production/ProductionDependencies.h"
#include "Production/UnifiedProductionManager.h"
#include "Streaming/StreamingViewModel.h"
#include "Views/OutputMapping/OutputMappingWindows.h"

#include <QFile>

namespace tessaroy::app {

namespace {

// Never destroyed: a production released after the application object still uses it.
ProductionWorld* world = nullptr;

} // namespace

ProductionWorld& ProductionWorld::shared()
{
    if (!world)
        world = new ProductionWorld;
    return *world;
}

void ProductionWorld::closeCameras()
{
    // Reads the pointer instead of calling shared(), which would create a whole world only to
    // close it.
    if (world)
        world->m_hub->close();
}

ProductionWorld::ProductionWorld()
    : m_testCamera(!qEnvironmentVariable(testCameraVariable).isEmpty())
    , m_microphones(MicrophoneChoice::fromEnvironment())
{
    // The variable has three outcomes: "1" gives the synthetic camera, any other non-empty text is
    // read as a list of files, and unset or empty gives V4L2.
    const QString testCameras = qEnvironmentVariable(testCameraVariable);
    if (testCameras == u"1") {
        auto fake = std::make_unique<platform::FakeCameraBackend>();
        fake->addCamera(platform::FakeCameraBackend::camera("tessaroy-test-camera", "Test Camera"), false);
        fake->setFreeRunning(true);
        m_cameras = std::move(fake);
    } else if (m_testCamera) {
        std::vector<std::string> files;
        // Empty parts are dropped, so "a.mp4,,b.mp4" gives two files.
        for (const QString& file : testCameras.split(u',', Qt::SkipEmptyParts))
            files.push_back(QFile::encodeName(file).toStdString());
        m_cameras = std::make_unique<platform::VideoFileCameraBackend>(files);
    } else {
        m_cameras = std::make_unique<platform::V4l2CameraBackend>();
    }
    m_hub = std::make_unique<platform::CameraCaptureHub>(*m_cameras, platform::SystemHostClock::shared());
}

ProductionWorld::~ProductionWorld() = default;

std::function<QCoro::Task<views::MainWindowFactory::BuildResult>()> ProductionWorld::builder(
    production::RecordingServiceInterface* recordingService, production::FunnelEventSink* funnelEvents,
    std::weak_ptr<bool> owner)
{
    // The captures live in the closure, not in the coroutine's frame. They are all read before the
    // co_await, and after it only `built` is used, so the closure may go during the wait. A
    // capture read after the wait would need a local copy first.
    return [this, recordingService, funnelEvents,
               owner]() -> QCoro::Task<views::MainWindowFactory::BuildResult> {
        const platform::HostClock& clock = platform::SystemHostClock::shared();
        production::ProductionDependencies dependencies {
            devices::DeviceManager::Dependencies {
                *m_cameras, m_microphones.inputs(), *m_hub, clock, platform::SystemWallClock::shared()},
            platform::QtScheduler::shared(), m_microphones.inputFactory(clock), recordingService};
        dependencies.makeLocalSound = [] { return std::make_shared<audio::MultimediaAudioOutput>(); };
        dependencies.makeStreaming = streaming::StreamingViewModel::maker(
            platform::QtScheduler::shared(), clock, platform::SystemWallClock::shared());
        dependencies.makeOutputs = output::ExternalOutput::maker(platform::QtScheduler::shared(), clock,
            [](output::OutputMappingManager& mapping) { control::ControlSurfaces::attach(mapping); });
        // Passed on as a weak pointer, so a build under way does not keep its owner alive.
        dependencies.owner = owner;
        dependencies.switcher.telemetry = funnelEvents;
        // Each production gets its own director, which the switcher drives.
        dependencies.switcher.aiEngineer = std::make_shared<director::DirectorViewModel>();
        auto built = co_await production::UnifiedProductionManager::create(std::move(dependencies));
        // The output's windows follow the mapping from the start: the panel hotkey opens the panel
        // before any view of the output has been shown.
        if (built)
            views::OutputMappingWindows::of(*built->manager);
        co_return built;
    };
}

} // namespace tessaroy::app
