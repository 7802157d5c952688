// The devices and clocks every production of the application is built on: the camera backend
// (V4L2; with TESSAROY_TEST_CAMERA=1 in the environment one synthetic camera with a moving
// pattern, with TESSAROY_TEST_CAMERA=a.mp4,b.mp4 one camera per video file, playing it in a loop),
// the microphones (Qt Multimedia, or with TESSAROY_TEST_MICROPHONE=1 one synthetic tone),
// the one capture hub, the system clocks and the application's scheduler. It makes the main window's
// production builder, which gives each production an automatic director. One per process, made with
// the first main window and never destroyed, so it outlives every production, also one whose clean-up
// is still running when the application ends; main thread only.
#pragma once

#include "App/MicrophoneChoice.h"
#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Views/Main/MainWindowFactory.h"

#include <memory>

namespace tessaroy::production {
class FunnelEventSink;
class RecordingServiceInterface;
} // namespace tessaroy::production

namespace tessaroy::app {

class ProductionWorld {
public:
    static constexpr const char* testCameraVariable = "TESSAROY_TEST_CAMERA";

    static ProductionWorld& shared();
    // At the program's end, before its statics go: a production whose clean-up is still running then
    // has its cameras streaming on their own threads, which would read the statics as they went.
    static void closeCameras();

    // Builds a production on this world that tells `recordingService` whether a program is active
    // and whose switcher sends its funnel events to `funnelEvents`; both are `owner`'s and must
    // outlive the production. A build under way when `owner` goes ends with nothing built.
    std::function<QCoro::Task<views::MainWindowFactory::BuildResult>()> builder(
        production::RecordingServiceInterface* recordingService, production::FunnelEventSink* funnelEvents,
        std::weak_ptr<bool> owner);
    bool usesTestCamera() const { return m_testCamera; }

private:
    ProductionWorld();
    ~ProductionWorld();

    bool m_testCamera;
    std::unique_ptr<platform::CameraBackend> m_cameras;
    MicrophoneChoice m_microphones;
    std::unique_ptr<platform::CameraCaptureHub> m_hub;
};

} // namespace tessaroy::app
