/*
 * Packets from both transports meet in handle(), which records them, decides whether they get an
 * answer and sends replies through a callback that knows the way back to the sender. respond()
 * turns a payload into answers and sets the head in motion. No timer steps the head: an axis keeps
 * its start, target, speed and start time, and its place is worked out from the clock whenever it
 * is asked for.
 */
#include "Support/ViscaCameraSimulator.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace tessaroy::test {

namespace {

constexpr int panLimit = 2448;
constexpr int tiltUpLimit = 1200;
constexpr int tiltDownLimit = -350;
constexpr int zoomLimit = 16384;
constexpr int headerSize = 8;

// The header is the type 01 11, a two-byte payload size and a four-byte sequence number, high
// bytes first. An acknowledgement of sequence 5 goes out as 01 11 00 03 00 00 00 05 90 41 ff.
QByteArray replyPacket(std::uint32_t sequenceNumber, const QByteArray& payload)
{
    QByteArray packet;
    packet.append(char(0x01)).append(char(0x11));
    packet.append(char(payload.size() >> 8)).append(char(payload.size() & 0xFF));
    for (int shift = 24; shift >= 0; shift -= 8)
        packet.append(char((sequenceNumber >> shift) & 0xFF));
    return packet + payload;
}

std::uint32_t readBigEndian(const QByteArray& bytes, int offset, int count)
{
    std::uint32_t value = 0;
    // The bytes go through an unsigned type because a signed char of 0xFF would widen to all ones
    // and wipe out the bytes already gathered.
    for (int index = 0; index < count; ++index)
        value = (value << 8) | std::uint8_t(bytes[offset + index]);
    return value;
}

// Four bytes carry one 16-bit value in their low halves, highest first: 00 09 09 00 gives 0x0990,
// which is 2448. The caller checks that all four are there.
std::uint16_t nibbleValue(const QByteArray& bytes, int offset)
{
    std::uint16_t value = 0;
    for (int index = offset; index < offset + 4; ++index)
        value = std::uint16_t((value << 4) | (std::uint8_t(bytes[index]) & 0x0F));
    return value;
}

void appendNibbles(QByteArray& bytes, int value)
{
    // The conversion keeps the two's complement pattern of a negative value, so -350 becomes
    // 0xFEA2 and is sent as 0F 0E 0A 02.
    const auto pattern = std::uint16_t(value);
    for (int shift = 12; shift >= 0; shift -= 4)
        bytes.append(char((pattern >> shift) & 0x0F));
}

constexpr std::uint16_t commandType = 0x0100;
constexpr std::uint16_t inquiryType = 0x0110;

// As a camera that reads the header: an inquiry only under the inquiry type, anything else only under
// the command type.
bool typedAsItsKind(const ViscaCameraSimulator::ReceivedPacket& packet)
{
    // Byte 0 is the address, so the kind stands in byte 1. A payload too short to have one counts
    // as a command.
    const bool isInquiry = packet.payload.size() > 1 && packet.payload[1] == char(0x09);
    return packet.payloadType == (isInquiry ? inquiryType : commandType);
}

const QByteArray acknowledgement = QByteArray::fromHex("9041ff");
const QByteArray completion = QByteArray::fromHex("9051ff");
const QByteArray syntaxError = QByteArray::fromHex("906002ff");

} // namespace

int ViscaCameraSimulator::Axis::valueAt(std::int64_t nowNs) const
{
    const double travelled = double(std::max<std::int64_t>(0, nowNs - startNs)) / 1e9 * unitsPerSecond;
    const int distance = std::abs(to - from);
    // The cap is applied while the value is still a double, so a long idle time cannot overflow
    // the int. From 0 to 1000 at 2400 units a second, the axis is at 600 after 0.25 s and stays at
    // 1000 from then on.
    const int covered = int(std::min<double>(distance, travelled));
    return from + (to >= from ? covered : -covered);
}

ViscaCameraSimulator::ViscaCameraSimulator(const platform::HostClock& clock, quint16 udpPort)
    : clock_(clock)
{
    udp_.bind(QHostAddress::LocalHost, udpPort);
    tcp_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&udp_, &QUdpSocket::readyRead, this, [this] { readDatagrams(); });
    QObject::connect(&tcp_, &QTcpServer::newConnection, this, [this] { acceptConnection(); });
}

ViscaCameraSimulator::~ViscaCameraSimulator() = default;

quint16 ViscaCameraSimulator::udpPort() const
{
    return udp_.localPort();
}

quint16 ViscaCameraSimulator::tcpPort() const
{
    return tcp_.serverPort();
}

ViscaCameraSimulator::HeadPosition ViscaCameraSimulator::position() const
{
    const auto now = clock_.nowNanoseconds();
    return {pan_.valueAt(now), tilt_.valueAt(now), zoom_.valueAt(now)};
}

bool ViscaCameraSimulator::isMoving() const
{
    // One clock reading serves all three axes, so they are compared at the same instant.
    const auto now = clock_.nowNanoseconds();
    return pan_.valueAt(now) != pan_.to || tilt_.valueAt(now) != tilt_.to || zoom_.valueAt(now) != zoom_.to;
}

void ViscaCameraSimulator::placeHead(HeadPosition position)
{
    const auto now = clock_.nowNanoseconds();
    // With equal ends the axis is at rest at once, and the speed of 1 has no effect. The limits
    // are not applied here.
    pan_ = {position.pan, position.pan, now, 1};
    tilt_ = {position.tilt, position.tilt, now, 1};
    zoom_ = {position.zoom, position.zoom, now, 1};
}

void ViscaCameraSimulator::readDatagrams()
{
    while (udp_.hasPendingDatagrams()) {
        QByteArray datagram(int(std::max<qint64>(udp_.pendingDatagramSize(), 0)), Qt::Uninitialized);
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 read = udp_.readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
        if (read < 0)
            return;
        datagram.truncate(int(read));
        // The sender is captured by value because a delayed reply goes out after this loop has
        // moved on to other datagrams.
        handle(Transport::udp, datagram, [this, sender, senderPort](QByteArray packet) {
            udp_.writeDatagram(packet, sender, senderPort);
        });
    }
}

void ViscaCameraSimulator::acceptConnection()
{
    while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
        socket->setParent(this);
        streams_.insert(socket, {});
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readStream(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            streams_.remove(socket);
            // The socket is still emitting its signal here, so its deletion waits for the event
            // loop.
            socket->deleteLater();
        });
    }
}

void ViscaCameraSimulator::readStream(QTcpSocket* socket)
{
    QByteArray& buffer = streams_[socket];
    buffer.append(socket->readAll());
    // TCP keeps no message boundaries. If 20 bytes are buffered and the size field says 5, one
    // packet of 13 is handled and 7 bytes wait for the next read.
    while (buffer.size() >= headerSize) {
        const int packetSize = headerSize + int(readBigEndian(buffer, 2, 2));
        if (buffer.size() < packetSize)
            return;
        const QByteArray packet = buffer.left(packetSize);
        buffer.remove(0, packetSize);
        // The pointer turns null when the socket is deleted, so a delayed reply to a closed
        // connection is dropped.
        QPointer<QTcpSocket> target(socket);
        handle(Transport::tcp, packet, [target](QByteArray reply) {
            if (target)
                target->write(reply);
        });
    }
}

void ViscaCameraSimulator::handle(
    Transport transport, QByteArray packet, const std::function<void(QByteArray)>& reply)
{
    if (packet.size() < headerSize)
        return;
    ReceivedPacket received {transport, std::uint16_t(readBigEndian(packet, 0, 2)),
        readBigEndian(packet, 4, 4), packet.mid(headerSize)};
    // Recording and observing come before the silence check, so unanswered messages are seen too.
    // An observer that calls setSilent() already affects this packet.
    received_.append(received);
    if (observer_)
        observer_(received);
    // Returning before respond() means that an ignored command does not move the head either.
    if (silent_ || !typedAsItsKind(received))
        return;
    QList<Reply> replies = interference_ ? interference_(received) : QList<Reply> {};
    // The payload takes effect now, even with a reply delay: the head starts and positions are
    // read on arrival, and only the sending waits.
    for (QByteArray& message : respond(received.payload))
        replies.append({received.sequenceNumber, std::move(message)});
    auto sendAll = [reply, replies] {
        for (const Reply& message : replies)
            reply(replyPacket(message.sequenceNumber, message.payload));
    };
    if (replyDelay_.count() > 0)
        QTimer::singleShot(replyDelay_, this, sendAll);
    else
        sendAll();
}

QList<QByteArray> ViscaCameraSimulator::respond(const QByteArray& payload)
{
    // The address byte is dropped, so the sizes compared below count the command bytes and the
    // closing ff.
    const QByteArray body = payload.mid(1);
    const auto startsWith = [&](const char* hex) { return body.startsWith(QByteArray::fromHex(hex)); };
    const HeadPosition now = position();
    QList<QByteArray> strays;
    for (int pair = 0; pair < strayPairs_; ++pair)
        strays << acknowledgement << completion;

    if (startsWith("090612") && body.size() == 4) {
        QByteArray answer = QByteArray::fromHex("9050");
        appendNibbles(answer, now.pan);
        appendNibbles(answer, now.tilt);
        return strays << answer.append(char(0xFF));
    }
    if (startsWith("090447") && body.size() == 4) {
        QByteArray answer = QByteArray::fromHex("9050");
        appendNibbles(answer, now.zoom);
        return strays << answer.append(char(0xFF));
    }
    if (startsWith("010602") && body.size() == 14) {
        // Speed 24 means 2400 units a second. The 16-bit cast on the targets brings the sign back:
        // 0F 06 07 00 is 0xF670, or -2448.
        const int speed = std::uint8_t(body[3]);
        moveAxis(pan_, std::clamp(int(std::int16_t(nibbleValue(body, 5))), -panLimit, panLimit),
            speed * panUnitsPerSecondPerSpeed);
        moveAxis(tilt_, std::clamp(int(std::int16_t(nibbleValue(body, 9))), tiltDownLimit, tiltUpLimit),
            std::uint8_t(body[4]) * panUnitsPerSecondPerSpeed);
    } else if (startsWith("010447") && body.size() == 8) {
        moveAxis(zoom_, std::clamp(int(nibbleValue(body, 3)), 0, zoomLimit), zoomUnitsPerSecond);
    } else if (startsWith("010601") && body.size() == 8) {
        const int panSpeed = std::uint8_t(body[3]) * panUnitsPerSecondPerSpeed;
        const int tiltSpeed = std::uint8_t(body[4]) * panUnitsPerSecondPerSpeed;
        // Driving aims at the end of the range, so it goes on until a stop, another move or the
        // limit. Any pan byte other than 02 and 03 drives towards the negative end.
        const auto panDirection = std::uint8_t(body[5]);
        const auto tiltDirection = std::uint8_t(body[6]);
        if (panDirection == 0x03)
            stopAxis(pan_);
        else
            moveAxis(pan_, panDirection == 0x02 ? panLimit : -panLimit, panSpeed);
        if (tiltDirection == 0x03)
            stopAxis(tilt_);
        else
            moveAxis(tilt_, tiltDirection == 0x01 ? tiltUpLimit : tiltDownLimit, tiltSpeed);
    } else if (startsWith("010407") && body.size() == 5) {
        const auto code = std::uint8_t(body[3]);
        // The low half of the code sets the speed: 0x23 zooms in at (3 + 1) * 1024 = 4096 units a
        // second, four seconds for the whole range.
        const int speed = ((code & 0x0F) + 1) * 1024;
        if ((code & 0xF0) == 0x20)
            moveAxis(zoom_, zoomLimit, speed);
        else if ((code & 0xF0) == 0x30)
            moveAxis(zoom_, 0, speed);
        else
            stopAxis(zoom_);
    } else if (startsWith("01043f") && body.size() == 6) {
        const int preset = std::uint8_t(body[4]);
        if (body[3] == 0x01) {
            // This stores where the head is at this moment, even in the middle of a move.
            // Recalling a preset that was never stored moves nothing but is still acknowledged and
            // completed.
            presets_.insert(preset, now);
        } else if (presets_.contains(preset)) {
            const HeadPosition stored = presets_.value(preset);
            moveAxis(pan_, stored.pan, 24 * panUnitsPerSecondPerSpeed);
            moveAxis(tilt_, stored.tilt, 24 * panUnitsPerSecondPerSpeed);
            moveAxis(zoom_, stored.zoom, zoomUnitsPerSecond);
        }
    } else {
        return {syntaxError};
    }
    // The completion goes out with the acknowledgement, not when the head arrives; isMoving()
    // tells that.
    return {acknowledgement, completion};
}

void ViscaCameraSimulator::moveAxis(Axis& axis, int target, int unitsPerSecond)
{
    const auto now = clock_.nowNanoseconds();
    // A new move starts from the place reached so far, so the head never jumps. A speed of 0 is
    // raised to 1, since otherwise the axis would never arrive.
    axis = {axis.valueAt(now), target, now, std::max(1, unitsPerSecond)};
}

void ViscaCameraSimulator::stopAxis(Axis& axis)
{
    const auto now = clock_.nowNanoseconds();
    const int here = axis.valueAt(now);
    axis = {here, here, now, 1};
}

} // namespace tessaroy::test
