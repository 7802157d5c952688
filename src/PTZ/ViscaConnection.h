// One open link to a VISCA-over-IP camera: a connected QUdpSocket (so the kernel delivers only the
// camera's datagrams) or a QTcpSocket framed by the header's length field. It sends whole packets
// and waits, with a time-out on the injected scheduler, for the answer to an inquiry, skipping the
// acknowledgements and completions in between. Replies are bounds-checked as they arrive; a
// malformed datagram is dropped, a TCP stream that cannot be framed is closed. Only replies that
// carry the sequence number of the inquiry being waited for are kept, at most a few per inquiry,
// so a late answer (or error) of an earlier packet is never taken and nothing piles up between
// inquiries.
// Made, used and destroyed on the driver's executor thread only.
#pragma once

#include "PTZ/ConnectionMode.h"
#include "PTZ/PTZError.h"
#include "PTZ/ViscaIpPacket.h"
#include "PTZ/ViscaStreamFramer.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/Scheduler.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::ptz {

class ViscaConnection {
public:
    // Told when the link becomes ready (true) and when it stops being ready (false).
    using ReadinessObserver = std::function<void(bool ready)>;

    ViscaConnection(ConnectionMode mode, std::uint8_t cameraAddress, platform::Scheduler& timers,
        ReadinessObserver observer);
    ~ViscaConnection();
    ViscaConnection(const ViscaConnection&) = delete;
    ViscaConnection& operator=(const ViscaConnection&) = delete;

    // Completes when the socket is connected: connectionFailed when the host refuses or cannot
    // be found, timeout when neither happens within `timeout`.
    QCoro::Task<PTZResult<void>> open(QString host, quint16 port, std::chrono::nanoseconds timeout);
    bool isReady() const { return ready_; }
    // Hands one packet to the network stack.
    PTZResult<void> send(const QByteArray& packet);
    // Sends `payload` as inquiry packet `sequenceNumber` and completes with the camera's answer to it of
    // exactly `answerSize` bytes (VISCA message without the header); an error message to it
    // fails with commandFailed, a closed link with notConnected, no answer within `timeout`
    // with timeout.
    QCoro::Task<PTZResult<QByteArray>> inquire(QByteArray payload, std::uint32_t sequenceNumber,
        qsizetype answerSize, std::chrono::nanoseconds timeout);
    // Closes the socket; waiting calls fail with notConnected. Idempotent.
    void close();

private:
    struct Event {
        enum class Kind { connected, message, failed, expired };
        Kind kind = Kind::failed;
        QByteArray payload;
        PTZError error;
        std::uint64_t waitId = 0;
    };

    // The next event of the current wait; none once the link is closed.
    QCoro::Task<std::optional<Event>> nextEvent(std::uint64_t waitId);
    platform::TimerHandle startWait(std::chrono::nanoseconds timeout, std::uint64_t& waitId);
    void readDatagrams();
    void readStream();
    // Queues a received packet when it belongs to the inquiry being waited for.
    void accept(ViscaIpPacket packet);
    void report(PTZError error);
    void setReady(bool ready);

    ConnectionMode mode_;
    platform::Scheduler& timers_;
    ReadinessObserver observer_;
    std::unique_ptr<QAbstractSocket> socket_;
    ViscaStreamFramer framer_;
    // Shared with the time-out callbacks, which may run on another thread (a manual clock).
    std::shared_ptr<platform::Channel<Event>> events_;
    std::uint64_t waitCount_ = 0;
    // The sequence number of the inquiry being waited for, and how many of its replies are queued.
    std::optional<std::uint32_t> awaitedSequence_;
    int repliesQueued_ = 0;
    const std::uint8_t cameraAddress_;
    bool ready_ = false;
};

} // namespace tessaroy::ptz
