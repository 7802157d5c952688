// Console checks of what the app can see and do with the cameras: the access state, the camera
// list with each camera's details, and a short throw-away capture on the default (first) camera.
// Developer aids that change nothing in the production. Main thread; the backend, hub and
// scheduler must outlive it.
#pragma once

#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Time/Scheduler.h"

#include <qcoro/qcorotask.h>

namespace tessaroy::devices {

class CameraDebugHelper {
public:
    CameraDebugHelper(
        platform::CameraBackend& backend, platform::CameraCaptureHub& hub, platform::Scheduler& scheduler);

    void testCameraAccess();
    void listAvailableCameras();
    // Runs a capture on the default camera for 2 s and prints whether it ran.
    QCoro::Task<void> testSimpleCameraCapture();

private:
    platform::CameraBackend& m_backend;
    platform::CameraCaptureHub& m_hub;
    platform::Scheduler& m_scheduler;
};

} // namespace tessaroy::devices
