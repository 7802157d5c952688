// The full diagnostic of camera access: device access, the device list with a look at each
// camera through the capture hub, and a basic capture session on the default (first) camera
// through the hub, one step after the other. Every device call runs off the main thread; a
// cancelled run stops its capture at once and reports no more. Lines go to the console and to
// the report's listener. Main thread; the backend, hub and scheduler must outlive it.
#pragma once

#include "Devices/CameraDiagnosticReport.h"
#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Time/Scheduler.h"

#include <qcoro/qcorotask.h>

namespace tessaroy::devices {

class CameraSessionDiagnostic {
public:
    CameraSessionDiagnostic(platform::CameraBackend& backend, platform::CameraCaptureHub& hub,
        platform::Scheduler& scheduler, CameraDiagnosticReport report = CameraDiagnosticReport());

    QCoro::Task<void> runFullDiagnostic(platform::CancellationToken token = {});
    void checkDeviceAccess();
    QCoro::Task<void> checkAvailableDevices(platform::CancellationToken token = {});
    QCoro::Task<void> testBasicSession(platform::CancellationToken token = {});

private:
    platform::CameraBackend& m_backend;
    platform::CameraCaptureHub& m_hub;
    platform::Scheduler& m_scheduler;
    CameraDiagnosticReport m_report;
};

} // namespace tessaroy::devices
