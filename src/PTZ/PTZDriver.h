// What every pan-tilt-zoom camera protocol implements. A driver is a shared object with identity:
// the scheduler and the director's registration task hold the same one through std::shared_ptr.
// Every operation may be awaited from any thread with a Qt event loop, concurrently; the
// implementation protects its own state and resumes the caller on the caller's thread.
#pragma once

#include "Director/Model/PTZPosition.h"
#include "PTZ/PTZCapabilities.h"
#include "PTZ/PTZError.h"
#include "Platform/Runtime/Task.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

namespace tessaroy::ptz {

class PTZDriver {
public:
    virtual ~PTZDriver() = default;

    virtual QUuid id() const = 0;
    virtual QString name() const = 0;
    // The production source the camera belongs to; fixed for the driver's life.
    virtual QString sourceID() const = 0;
    // Whether commands can currently be sent.
    virtual QCoro::Task<bool> isConnected() = 0;
    // The last position commanded or read back; none before the first.
    virtual QCoro::Task<std::optional<director::PTZPosition>> currentPosition() = 0;

    // Completes when commands can be sent.
    virtual QCoro::Task<PTZResult<void>> connect() = 0;
    virtual QCoro::Task<> disconnect() = 0;
    // Completes once the commands are handed to the network, not when the camera arrives.
    virtual QCoro::Task<PTZResult<void>> moveTo(director::PTZPosition position, float speed) = 0;
    // Starts a move in the directions of the signs of pan and tilt.
    virtual QCoro::Task<PTZResult<void>> moveRelative(float pan, float tilt, float zoom, float speed) = 0;
    // Signed normalised speeds; the camera keeps moving until stopped.
    virtual QCoro::Task<PTZResult<void>> startContinuousMove(float panSpeed, float tiltSpeed, float zoomSpeed)
        = 0;
    virtual QCoro::Task<PTZResult<void>> stopMovement() = 0;
    virtual QCoro::Task<PTZResult<void>> gotoPreset(int preset) = 0;
    virtual QCoro::Task<PTZResult<void>> savePreset(int preset) = 0;
    // Preset number to preset name.
    virtual QCoro::Task<PTZResult<QMap<int, QString>>> getPresets() = 0;
    virtual QCoro::Task<PTZResult<director::PTZPosition>> queryPosition() = 0;
    virtual QCoro::Task<PTZResult<PTZCapabilities>> queryCapabilities() = 0;
};

} // namespace tessaroy::ptz
