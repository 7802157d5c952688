// A pan-tilt-zoom camera that speaks VISCA over IP on loopback, for tests and benchmarks: it
// listens on UDP and TCP at once, answers every command with an acknowledgement and then a
// completion and every position inquiry from a simulated head that moves at a finite speed. Like a
// camera that reads the header, it ignores a message not typed as its kind (inquiries 01 10,
// commands 01 00).
// It can stay silent, delay its replies, or send stray acknowledgements or replies of the test's
// choosing before an answer.
// Lives on the thread that makes it, which must run a Qt event loop; `clock` moves the head.
#pragma once

#include "Platform/Time/HostClock.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUdpSocket>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace tessaroy::test {

class ViscaCameraSimulator : public QObject {
public:
    enum class Transport { udp, tcp };

    struct ReceivedPacket {
        Transport transport = Transport::udp;
        std::uint16_t payloadType = 0;
        std::uint32_t sequenceNumber = 0;
        QByteArray payload;
    };

    struct Reply {
        std::uint32_t sequenceNumber = 0;
        QByteArray payload;
    };
    using Interference = std::function<QList<Reply>(const ReceivedPacket& inquiry)>;

    // Device units: pan -2448 to 2448, tilt -350 to 1200, zoom 0 to 16384.
    struct HeadPosition {
        int pan = 0;
        int tilt = 0;
        int zoom = 0;
        bool operator==(const HeadPosition&) const = default;
    };

    static constexpr int panUnitsPerSecondPerSpeed = 100;
    static constexpr int zoomUnitsPerSecond = 8192;

    // On a free UDP port unless given one: a camera back where it was before it went away.
    explicit ViscaCameraSimulator(const platform::HostClock& clock, quint16 udpPort = 0);
    ~ViscaCameraSimulator() override;

    quint16 udpPort() const;
    quint16 tcpPort() const;
    quint16 port(Transport transport) const { return transport == Transport::udp ? udpPort() : tcpPort(); }

    // Silent: every message is read and recorded, none answered.
    void setSilent(bool silent) { silent_ = silent; }
    void setReplyDelay(std::chrono::milliseconds delay) { replyDelay_ = delay; }
    // Acknowledgement and completion pairs sent before each inquiry answer.
    void setStrayRepliesBeforeAnswers(int pairs) { strayPairs_ = pairs; }
    // Replies sent before the camera's own replies to each packet.
    void setInterference(Interference interference) { interference_ = std::move(interference); }
    // Called with every packet as it arrives.
    void setObserver(std::function<void(const ReceivedPacket&)> observer) { observer_ = std::move(observer); }

    const QList<ReceivedPacket>& received() const { return received_; }
    void clearReceived() { received_.clear(); }
    HeadPosition position() const;
    // Whether any axis is still on its way.
    bool isMoving() const;
    void placeHead(HeadPosition position);

private:
    struct Axis {
        int from = 0;
        int to = 0;
        std::int64_t startNs = 0;
        int unitsPerSecond = 1;
        int valueAt(std::int64_t nowNs) const;
    };

    void readDatagrams();
    void acceptConnection();
    void readStream(QTcpSocket* socket);
    void handle(Transport transport, QByteArray packet, const std::function<void(QByteArray)>& reply);
    QList<QByteArray> respond(const QByteArray& payload);
    void moveAxis(Axis& axis, int target, int unitsPerSecond);
    void stopAxis(Axis& axis);

    const platform::HostClock& clock_;
    QUdpSocket udp_;
    QTcpServer tcp_;
    QMap<QTcpSocket*, QByteArray> streams_;
    QList<ReceivedPacket> received_;
    std::function<void(const ReceivedPacket&)> observer_;
    Interference interference_;
    Axis pan_;
    Axis tilt_;
    Axis zoom_;
    QMap<int, HeadPosition> presets_;
    bool silent_ = false;
    std::chrono::milliseconds replyDelay_ {0};
    int strayPairs_ = 0;
};

} // namespace tessaroy::test
