// The PTZ driver of one camera that speaks VISCA over IP, over UDP (default) or TCP.
// Shared (std::shared_ptr) by the scheduler and the director's registration task; every operation
// may be awaited from any thread. The link lives on the driver's own executor
// "tessaroy.visca.connection", where operations run one at a time in arrival order, so the
// replies of one inquiry are never taken by another. Every wait is bounded: connectTimeout for
// the link, replyTimeout for an inquiry's answer. A small lock guards the fields that callers
// read directly (connected flag, last position); it is never held across a wait.
#pragma once

#include "PTZ/ConnectionMode.h"
#include "PTZ/OperationGate.h"
#include "PTZ/PTZDriver.h"
#include "PTZ/ViscaCommandSet.h"
#include "PTZ/ViscaSequenceCounter.h"
#include "Platform/Log/Logger.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/QtScheduler.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace tessaroy::ptz {

class ViscaConnection;

class VISCAOverIPDriver final : public PTZDriver, public std::enable_shared_from_this<VISCAOverIPDriver> {
public:
    static constexpr std::chrono::seconds connectTimeout {5};
    static constexpr std::chrono::seconds replyTimeout {1};

    // Opens nothing. Without a name the driver is named "VISCA Camera (<address>)". `timers`
    // bounds the waits; a manual clock in tests.
    VISCAOverIPDriver(QString sourceID, QString address, quint16 port,
        ConnectionMode mode = ConnectionMode::udp, quint8 cameraAddress = 1,
        std::optional<QString> name = std::nullopt,
        platform::Scheduler& timers = platform::QtScheduler::shared());
    // Closes a link still open. Not on the driver's own executor.
    ~VISCAOverIPDriver() override;

    QUuid id() const override { return id_; }
    QString name() const override { return name_; }
    QString sourceID() const override { return sourceID_; }
    ConnectionMode connectionMode() const { return mode_; }
    QCoro::Task<bool> isConnected() override;
    QCoro::Task<std::optional<director::PTZPosition>> currentPosition() override;

    // A link already open or opening is closed first.
    QCoro::Task<PTZResult<void>> connect() override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<PTZResult<void>> moveTo(director::PTZPosition position, float speed) override;
    QCoro::Task<PTZResult<void>> moveRelative(float pan, float tilt, float zoom, float speed) override;
    QCoro::Task<PTZResult<void>> startContinuousMove(
        float panSpeed, float tiltSpeed, float zoomSpeed) override;
    QCoro::Task<PTZResult<void>> stopMovement() override;
    QCoro::Task<PTZResult<void>> gotoPreset(int preset) override;
    QCoro::Task<PTZResult<void>> savePreset(int preset) override;
    // Sixteen entries, 0 to 15, named "Preset 1" to "Preset 16"; the camera is not asked.
    QCoro::Task<PTZResult<QMap<int, QString>>> getPresets() override;
    QCoro::Task<PTZResult<director::PTZPosition>> queryPosition() override;
    // Fixed values; the camera is not asked.
    QCoro::Task<PTZResult<PTZCapabilities>> queryCapabilities() override;

private:
    // Executor side: each takes its turn at the gate.
    QCoro::Task<PTZResult<void>> openLink();
    QCoro::Task<PTZResult<void>> sendInTurn(QList<QByteArray> messages);
    QCoro::Task<PTZResult<director::PTZPosition>> queryInTurn();
    // Executor side, inside a turn.
    PTZResult<void> sendCommand(const QByteArray& payload);
    QCoro::Task<PTZResult<QByteArray>> sendCommandWithResponse(QByteArray payload, qsizetype answerSize);
    void closeLink();
    void setConnected(bool connected);
    void setCurrentPosition(const director::PTZPosition& position);
    // Runs the messages of one operation on the executor.
    QCoro::Task<PTZResult<void>> send(PTZResult<QList<QByteArray>> messages);
    QCoro::Task<PTZResult<void>> sendOne(PTZResult<QByteArray> message);
    enum class PresetAction { recall, store };
    QCoro::Task<PTZResult<void>> sendPreset(PTZResult<QByteArray> message, PresetAction action, int preset);

    const QUuid id_;
    const QString name_;
    const QString sourceID_;
    const QString address_;
    const quint16 port_;
    const ConnectionMode mode_;
    const quint8 cameraAddress_;
    const ViscaCommandSet commands_;
    platform::Scheduler& timers_;
    platform::Logger log_;
    ViscaSequenceCounter sequence_;

    mutable std::mutex lock_;
    bool isConnected_ = false;
    std::optional<director::PTZPosition> currentPosition_;

    // Executor only.
    std::shared_ptr<ViscaConnection> connection_;
    OperationGate gate_;
    // Last member: made after, and torn down before, what its jobs use.
    std::unique_ptr<platform::SerialExecutor> executor_;
};

} // namespace tessaroy::ptz
