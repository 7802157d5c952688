// The full console diagnostic of camera access: permission, the device list and a basic capture
// session on the default (first) camera, one step after the other. The capture runs off the main
// thread. A cancelled run stops its capture at once and reports no more. Main thread; the backend,
// hub and scheduler must outlive it.
#pragma once

#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Time/Scheduler.h"

#include <qcoro/qcorotask.h>

namespace tessaroy::devices {

class CameraSessionDiagnostic {
public:
    CameraSessionDiagnostic(
        platform::CameraBackend& backend, platform::CameraCaptureHub& hub, platform::Scheduler& scheduler);

    QCoro::Task<void> runFullDiagnostic(platform::CancellationToken token = {});
    QCoro::Task<void> checkPermissions();
    void checkAvailableDevices();
    QCoro::Task<void> testBasicSession(platform::CancellationToken token = {});

private:
    platform::CameraBackend& m_backend;
    platform::CameraCaptureHub& m_hub;
    platform::Scheduler& m_scheduler;
};

} // namespace tessaroy::devices
