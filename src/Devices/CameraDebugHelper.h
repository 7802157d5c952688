// Checks of what the app can see and do with the cameras: the access state, the camera list with
// each camera's details as the capture hub sees it, and a short throw-away capture through the
// hub on the default (first) camera. Developer aids that change nothing in the production; every
// device call runs off the main thread. Lines go to the console and to the report's listener.
// Main thread; the backend, hub and scheduler must outlive it.
#pragma once

#include "Devices/CameraDiagnosticReport.h"
#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Time/Scheduler.h"

#include <qcoro/qcorotask.h>

namespace tessaroy::devices {

class CameraDebugHelper {
public:
    CameraDebugHelper(platform::CameraBackend& backend, platform::CameraCaptureHub& hub,
        platform::Scheduler& scheduler, CameraDiagnosticReport report = CameraDiagnosticReport());

    QCoro::Task<void> testCameraAccess(platform::CancellationToken token = {});
    QCoro::Task<void> listAvailableCameras(platform::CancellationToken token = {});
    // Runs a capture on the default camera for 2 s and reports whether frames arrived.
    QCoro::Task<void> testSimpleCameraCapture(platform::CancellationToken token = {});

private:
    platform::CameraBackend& m_backend;
    platform::CameraCaptureHub& m_hub;
    platform::Scheduler& m_scheduler;
    CameraDiagnosticReport m_report;
};

} // namespace tessaroy::devices
