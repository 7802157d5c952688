// What a VISCA-over-IP camera sends back, as datagrams to a real link on loopback and as one TCP
// stream cut into pieces. The input's first byte picks the answer size of the inquiry; then each
// datagram (up to 64) is a flag byte (odd: sent while the inquiry waits; even: sent while none
// waits), a length byte and that many bytes. The link takes exactly the answer or error a model of
// the protocol picks: the first in order from camera 1 with the inquiry's sequence number, among
// the first few such replies; what arrives while no inquiry waits is never taken. The stream reads
// the same packets however it is cut.
#include "PTZ/ViscaConnection.h"
#include "PTZ/ViscaIpPacket.h"
#include "PTZ/ViscaReply.h"
#include "PTZ/ViscaStreamFramer.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Targets/FuzzCheck.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <qcoro/qcorotask.h>

#include <tuple>

namespace tessaroy::fuzz {

namespace {

using ptz::PTZError;
using ptz::PTZResult;
using ptz::ViscaIpPacket;
using ptz::ViscaReply;

constexpr std::uint8_t cameraAddress = 1;
constexpr std::uint32_t firstSequence = 1;
constexpr std::uint32_t fuzzedSequence = 2;
constexpr auto replyTimeout = std::chrono::seconds(1);
// As many replies to one inquiry as the link keeps.
constexpr int repliesKept = 8;

// Far fewer than a socket's receive buffer holds, so the kernel drops none.
constexpr qsizetype maximumDatagrams = 64;

struct Datagrams {
    qsizetype answerSize = ViscaReply::zoomAnswerSize;
    QList<QByteArray> whileWaiting;
    QList<QByteArray> whileIdle;
    QList<QByteArray> all;
};

Datagrams split(Bytes input)
{
    Datagrams datagrams;
    if (input.empty())
        return datagrams;
    datagrams.answerSize = input[0] & 1 ? ViscaReply::panTiltAnswerSize : ViscaReply::zoomAnswerSize;
    std::size_t at = 1;
    while (at + 2 <= input.size() && datagrams.all.size() < maximumDatagrams) {
        const bool waiting = input[at] & 1;
        const std::size_t length = std::min<std::size_t>(input[at + 1], input.size() - at - 2);
        const QByteArray datagram(reinterpret_cast<const char*>(input.data() + at + 2), qsizetype(length));
        (waiting ? datagrams.whileWaiting : datagrams.whileIdle).append(datagram);
        datagrams.all.append(datagram);
        at += 2 + length;
    }
    return datagrams;
}

// What the inquiry ends with when these datagrams answer it.
PTZResult<QByteArray> modelOutcome(const QList<QByteArray>& replies, qsizetype answerSize)
{
    int kept = 0;
    for (const QByteArray& datagram : replies) {
        const auto packet = ViscaIpPacket::parse(datagram);
        if (!packet || packet->sequenceNumber != fuzzedSequence || kept++ >= repliesKept)
            continue;
        switch (ViscaReply::kind(packet->payload, cameraAddress)) {
        case ViscaReply::Kind::inquiryAnswer:
            if (packet->payload.size() == answerSize)
                return packet->payload;
            break;
        case ViscaReply::Kind::error:
            return std::unexpected(PTZError::commandFailed(ViscaReply::errorText(packet->payload)));
        default:
            break;
        }
    }
    return std::unexpected(PTZError::timeout());
}

// A packet as a comparable value.
using PacketFields = std::tuple<std::uint16_t, std::uint32_t, QByteArray>;

PacketFields fields(const ViscaIpPacket& packet)
{
    return {packet.payloadType, packet.sequenceNumber, packet.payload};
}

void checkReplyReading(const ViscaIpPacket& packet)
{
    const QByteArray& message = packet.payload;
    const ViscaReply::Kind kind = ViscaReply::kind(message, cameraAddress);
    if (kind != ViscaReply::Kind::unrecognised) {
        fuzzCheck(std::uint8_t(message[0]) == 0x90 && std::uint8_t(message.back()) == 0xFF
                && message.count(char(0xFF)) == 1,
            "a reply is taken only from camera 1 and ends at its one terminator");
        fuzzCheck(ViscaReply::kind(message, cameraAddress + 1) == ViscaReply::Kind::unrecognised,
            "camera 1's reply is no reply of camera 2");
    }
    if (kind == ViscaReply::Kind::acknowledgement || kind == ViscaReply::Kind::completion)
        fuzzCheck(message.size() == 3, "an acknowledgement or completion is three bytes");
    fuzzCheck(
        ViscaReply::panTiltValues(message).has_value() == (message.size() == ViscaReply::panTiltAnswerSize),
        "pan and tilt are read from an answer of their size only");
    fuzzCheck(ViscaReply::zoomValue(message).has_value() == (message.size() == ViscaReply::zoomAnswerSize),
        "zoom is read from an answer of its size only");
    fuzzCheck(!ViscaReply::errorText(message).isEmpty(), "an error has a text");
    if (packet.payloadType == 0x0100) {
        const auto again = ViscaIpPacket::parse(ViscaIpPacket::wrap(message, packet.sequenceNumber));
        fuzzCheck(again && fields(*again) == fields(packet), "a packet read wraps back to itself");
    }
}

struct Framed {
    QList<ViscaIpPacket> packets;
    QList<PacketFields> read;
    bool broken = false;
};

Framed frame(const QList<QByteArrayView>& pieces)
{
    ptz::ViscaStreamFramer framer;
    Framed framed;
    for (const QByteArrayView piece : pieces) {
        auto packets = framer.append(piece);
        if (!packets) {
            framed.broken = true;
            return framed;
        }
        for (const ViscaIpPacket& packet : *packets)
            framed.read.append(fields(packet));
        framed.packets += *packets;
        fuzzCheck(framer.bufferedSize() < ViscaIpPacket::headerSize + ViscaIpPacket::maxPayloadSize,
            "the framer holds less than one packet");
    }
    return framed;
}

void checkStream(const Datagrams& datagrams)
{
    QByteArray stream;
    QList<QByteArrayView> asSent;
    for (const QByteArray& datagram : datagrams.all) {
        stream += datagram;
        asSent.append(datagram);
    }
    QList<QByteArrayView> byteByByte;
    for (qsizetype index = 0; index < stream.size(); ++index)
        byteByByte.append(QByteArrayView(stream).sliced(index, 1));
    const Framed whole = frame({stream});
    const Framed pieces = frame(asSent);
    const Framed bytes = frame(byteByByte);
    fuzzCheck(whole.broken == pieces.broken && pieces.broken == bytes.broken,
        "a stream that cannot be framed is found so however it is cut");
    if (!whole.broken)
        fuzzCheck(whole.read == pieces.read && pieces.read == bytes.read,
            "a stream reads the same packets however it is cut");
    // Packets complete before the fault are read all the same when the bytes come one by one.
    fuzzCheck(bytes.read.first(std::min(bytes.read.size(), pieces.read.size())) == pieces.read,
        "the packets read are those of the stream, in order");
    for (const ViscaIpPacket& packet : bytes.packets)
        checkReplyReading(packet);
}

// The camera's end of the link: answers the first inquiry, then sends the input's datagrams.
struct Camera {
    QUdpSocket socket;
    QHostAddress linkAddress;
    quint16 linkPort = 0;
    QList<QByteArray> answersToFuzzedInquiry;
    bool answeredFuzzedInquiry = false;

    void send(const QByteArray& datagram)
    {
        fuzzCheck(
            socket.writeDatagram(datagram, linkAddress, linkPort) == datagram.size(), "a datagram is sent");
    }

    void readInquiries()
    {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            linkAddress = datagram.senderAddress();
            linkPort = quint16(datagram.senderPort());
            const auto packet = ViscaIpPacket::parse(datagram.data());
            fuzzCheck(packet.has_value(), "the link sends whole packets");
            if (packet->sequenceNumber == firstSequence) {
                send(ViscaIpPacket::wrap(QByteArray::fromHex("9050010203 04ff"), firstSequence));
            } else {
                for (const QByteArray& answer : answersToFuzzedInquiry)
                    send(answer);
                answeredFuzzedInquiry = true;
            }
        }
    }
};

// Lets the link read what the camera sent: loopback delivers a datagram as it is written.
void letTheLinkRead()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

PTZResult<QByteArray> inquire(ptz::ViscaConnection& link, platform::ManualClock& clock,
    std::uint32_t sequence, qsizetype answerSize, const std::function<bool()>& repliesSent)
{
    std::optional<PTZResult<QByteArray>> outcome;
    const auto run = [&]() -> QCoro::Task<void> {
        outcome
            = co_await link.inquire(QByteArray::fromHex("81090447ff"), sequence, answerSize, replyTimeout);
    };
    QCoro::Task<void> waiting = run();
    fuzzCheck(test::spinUntil([&] { return outcome || repliesSent(); }), "the camera answers the inquiry");
    letTheLinkRead();
    if (!outcome)
        clock.advance(replyTimeout);
    fuzzCheck(test::spinUntil([&] { return outcome.has_value(); }), "the inquiry ends");
    return *outcome;
}

} // namespace

void fuzzViscaReply(Bytes input)
{
    const Datagrams datagrams = split(input);
    checkStream(datagrams);
    for (const QByteArray& datagram : datagrams.all)
        if (const auto packet = ViscaIpPacket::parse(datagram))
            checkReplyReading(*packet);

    Camera camera;
    fuzzCheck(camera.socket.bind(QHostAddress::LocalHost, 0), "the camera binds on loopback");
    camera.answersToFuzzedInquiry = datagrams.whileWaiting;
    QObject::connect(&camera.socket, &QUdpSocket::readyRead, [&camera] { camera.readInquiries(); });

    platform::ManualClock clock;
    ptz::ViscaConnection link(ptz::ConnectionMode::udp, cameraAddress, clock, nullptr);
    const auto opened = QCoro::waitFor(
        link.open(QStringLiteral("127.0.0.1"), camera.socket.localPort(), std::chrono::seconds(5)));
    fuzzCheck(opened.has_value(), "the link opens");

    const auto first = inquire(link, clock, firstSequence, ViscaReply::zoomAnswerSize, [] { return false; });
    fuzzCheck(first == QByteArray::fromHex("905001020304ff"), "the first inquiry takes its answer");

    for (const QByteArray& datagram : datagrams.whileIdle)
        camera.send(datagram);
    letTheLinkRead();

    const auto outcome = inquire(link, clock, fuzzedSequence, datagrams.answerSize,
        [&camera] { return camera.answeredFuzzedInquiry; });
    fuzzCheck(outcome == modelOutcome(datagrams.whileWaiting, datagrams.answerSize),
        "the inquiry takes the reply meant for it, and nothing sent while none waited");
}

} // namespace tessaroy::fuzz
