/*
 * Runs the VISCA over IP driver over real loopback sockets and checks the bytes it sends, the
 * replies it accepts and the errors it reports. The parameterised tests run once over UDP and once
 * over TCP against a simulated camera; the later ones use a scripted UDP camera to send exact
 * bytes. Packets travel in real time while timeouts and head motion follow a manual clock. A test
 * therefore waits for a packet or a pending timer first and advances the clock after that.
 */
#include "PTZ/VISCAOverIPDriver.h"
#include "PTZ/ViscaScaling.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Support/ViscaCameraSimulator.h"
#include "ViscaHex.h"

#include <gtest/gtest.h>

#include "Platform/Runtime/Task.h"
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace tessaroy::ptz {
namespace {

using director::PTZPosition;
using test::hex;
using test::ViscaCameraSimulator;

// One driver against the simulated camera, both on one manual clock: the head moves and the
// waits expire only when the test advances it.
class VISCAOverIPDriverTest : public ::testing::TestWithParam<ConnectionMode> {
protected:
    ViscaCameraSimulator::Transport transport() const
    {
        return GetParam() == ConnectionMode::udp ? ViscaCameraSimulator::Transport::udp
                                                 : ViscaCameraSimulator::Transport::tcp;
    }

    // Camera address 1 shows on the wire as 81 at the start of what the driver sends and 90 at the
    // start of the camera's replies. Sharing the clock makes the driver's timeouts run in step
    // with the simulated head.
    std::shared_ptr<VISCAOverIPDriver> makeDriver(quint16 port)
    {
        return std::make_shared<VISCAOverIPDriver>(
            "camera-1", "127.0.0.1", port, GetParam(), quint8(1), std::nullopt, clock);
    }

    // Uses EXPECT because ASSERT needs a function returning void. After a failure the driver is
    // still returned, unconnected.
    std::shared_ptr<VISCAOverIPDriver> connectedDriver()
    {
        auto driver = makeDriver(camera.port(transport()));
        const auto connected = QCoro::waitFor(driver->connect());
        EXPECT_TRUE(connected) << (connected ? "" : connected.error().description().toStdString());
        return driver;
    }

    QList<QByteArray> payloads() const
    {
        QList<QByteArray> list;
        for (const auto& packet : camera.received())
            list.append(packet.payload);
        return list;
    }

    // The count takes in everything received since the camera was made, so later waits in a test
    // add to the earlier ones.
    void waitForPackets(qsizetype count)
    {
        ASSERT_TRUE(test::spinUntil([&] { return camera.received().size() >= count; }));
    }

    // The camera is built from the clock, so the clock has to come first.
    platform::ManualClock clock;
    ViscaCameraSimulator camera {clock};
};

TEST_P(VISCAOverIPDriverTest, ConnectsMovesAndReadsTheHeadBack)
{
    auto driver = makeDriver(camera.port(transport()));
    EXPECT_FALSE(QCoro::waitFor(driver->isConnected()));
    EXPECT_EQ(QCoro::waitFor(driver->moveTo({0.5f, 0, 0}, 0.5f)).error(), PTZError::notConnected());
    ASSERT_TRUE(QCoro::waitFor(driver->connect()));
    EXPECT_TRUE(QCoro::waitFor(driver->isConnected()));

    ASSERT_TRUE(QCoro::waitFor(driver->moveTo({0.5f, -0.5f, 0.25f}, 0.5f)));
    // The commanded target is given at once, while the head has yet to move; queryPosition is what
    // asks the camera.
    EXPECT_EQ(QCoro::waitFor(driver->currentPosition()), (PTZPosition {0.5f, -0.5f, 0.25f}));
    waitForPackets(2);
    // After the two speed bytes 0c come pan and tilt, one hex digit per byte: 0.5 of 2448 units is
    // 1224, or 04c8, and -0.5 of the 350 units downwards is -175, or ff51. Zoom 0.25 of 16384 is
    // 4096, or 1000.
    EXPECT_EQ(
        payloads(), (QList<QByteArray> {hex("810106020c0c00040c080f0f0501ff"), hex("8101044701000000ff")}));
    // The refused send before connecting spent no number; commands are typed 01 00.
    EXPECT_EQ(camera.received()[0].sequenceNumber, 1u);
    EXPECT_EQ(camera.received()[1].sequenceNumber, 2u);
    EXPECT_EQ(camera.received()[0].payloadType, 0x0100);
    EXPECT_EQ(camera.received()[1].payloadType, 0x0100);

    // Halfway there at speed 12: 1224 pan units at 1200 units per second.
    clock.advance(std::chrono::milliseconds(500));
    // One query is two inquiries, pan-tilt and then zoom, which become packets 2 and 3 of the
    // received list.
    const auto underWay = QCoro::waitFor(driver->queryPosition());
    ASSERT_TRUE(underWay) << underWay.error().description().toStdString();
    EXPECT_NEAR(underWay->pan, 600.0f / ViscaScaling::panUnits, 1e-3);
    // Inquiries are typed 01 10: a camera that reads the header answers nothing else.
    EXPECT_EQ(camera.received()[2].payloadType, 0x0110);
    EXPECT_EQ(camera.received()[3].payloadType, 0x0110);

    // About 624 pan units are left, roughly half a second at this speed, so two seconds are ample.
    clock.advance(std::chrono::seconds(2));
    const auto arrived = QCoro::waitFor(driver->queryPosition());
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(arrived->pan, 0.5f, 1e-3);
    // One unit of downward tilt is 1/350, about 0.003, which is already more than the tolerance
    // used for the other axes.
    EXPECT_NEAR(arrived->tilt, -0.5f, 1e-2);
    EXPECT_NEAR(arrived->zoom, 0.25f, 1e-3);
    // A successful query also replaces the stored position with what the camera reported.
    EXPECT_EQ(QCoro::waitFor(driver->currentPosition()), *arrived);
    // Commands and inquiries share one numbering: two commands and two queries of two inquiries
    // each make 6.
    EXPECT_EQ(camera.received().last().sequenceNumber, 6u);

    QCoro::waitFor(driver->disconnect());
    EXPECT_FALSE(QCoro::waitFor(driver->isConnected()));
    EXPECT_EQ(QCoro::waitFor(driver->queryPosition()).error(), PTZError::notConnected());
}

TEST_P(VISCAOverIPDriverTest, StoresAndRecallsPresets)
{
    auto driver = connectedDriver();
    // Commands complete when sent, so the clock moves on once the camera has them.
    ASSERT_TRUE(QCoro::waitFor(driver->moveTo({-0.25f, 0.5f, 0.5f}, 1)));
    waitForPackets(2);
    clock.advance(std::chrono::seconds(3));
    // The clock stands still between saving and the next move, so the preset holds the place the
    // head had reached.
    ASSERT_TRUE(QCoro::waitFor(driver->savePreset(4)));
    ASSERT_TRUE(QCoro::waitFor(driver->moveTo({0.75f, 0, 0}, 1)));
    // Two packets for each move and one for the preset make 5; the recall below is the sixth.
    waitForPackets(5);
    clock.advance(std::chrono::seconds(3));
    ASSERT_TRUE(QCoro::waitFor(driver->gotoPreset(4)));
    // Numbers count from 0, so 255 is the last of 256 presets and 256 is refused.
    EXPECT_EQ(QCoro::waitFor(driver->gotoPreset(256)).error(), PTZError::invalidPosition());
    waitForPackets(6);
    clock.advance(std::chrono::seconds(3));

    const auto recalled = QCoro::waitFor(driver->queryPosition()).value();
    EXPECT_NEAR(recalled.pan, -0.25f, 1e-3);
    EXPECT_NEAR(recalled.tilt, 0.5f, 1e-3);
    EXPECT_NEAR(recalled.zoom, 0.5f, 1e-3);
}

TEST_P(VISCAOverIPDriverTest, DrivesTiltUpForPositiveSpeedAndStopsStill)
{
    auto driver = connectedDriver();
    ASSERT_TRUE(QCoro::waitFor(driver->startContinuousMove(0, 0.5f, 0)));
    waitForPackets(1);
    // The drive command has to be in before the clock moves, or the head would have no time under
    // way and the tilt would stay 0.
    clock.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(QCoro::waitFor(driver->stopMovement()));
    waitForPackets(3);
    const auto stopped = QCoro::waitFor(driver->queryPosition()).value();
    EXPECT_GT(stopped.tilt, 0);
    clock.advance(std::chrono::seconds(1));
    // Exact equality after another second shows that the head stands still, not that it merely
    // slowed down.
    EXPECT_EQ(QCoro::waitFor(driver->queryPosition()).value(), stopped);
}

TEST_P(VISCAOverIPDriverTest, SkipsAcknowledgementsBeforeTheAnswer)
{
    camera.placeHead({-2448, 1200, 16384});
    camera.setStrayRepliesBeforeAnswers(2);
    auto driver = connectedDriver();
    // Replies of earlier commands still travelling when the inquiry starts are skipped too.
    ASSERT_TRUE(QCoro::waitFor(driver->stopMovement()));
    // The head was placed at the ends of its ranges: -2448 / 2448 is -1, 1200 / 1200 is 1 and
    // 16384 / 16384 is 1.
    EXPECT_EQ(QCoro::waitFor(driver->queryPosition()).value(), (PTZPosition {-1, 1, 1}));
}

TEST_P(VISCAOverIPDriverTest, ConcurrentInquiriesDoNotTakeEachOthersReplies)
{
    camera.placeHead({1224, -175, 4096});
    auto driver = connectedDriver();
    // All three are started before the first is waited for, so they compete for the one
    // connection.
    auto first = driver->queryPosition();
    auto second = driver->queryPosition();
    auto third = driver->queryPosition();
    // Tilt has a different scale on each side of zero: -175 is divided by 350, not by the 1200
    // used upwards.
    const PTZPosition expected {0.5f, -0.5f, 0.25f};
    EXPECT_EQ(QCoro::waitFor(std::move(first)).value(), expected);
    EXPECT_EQ(QCoro::waitFor(std::move(second)).value(), expected);
    EXPECT_EQ(QCoro::waitFor(std::move(third)).value(), expected);
    // Each inquiry went out only after the one before was answered.
    const auto sent = payloads();
    ASSERT_EQ(sent.size(), 6);
    for (qsizetype index = 0; index < sent.size(); index += 2) {
        EXPECT_EQ(sent[index], hex("81090612ff"));
        EXPECT_EQ(sent[index + 1], hex("81090447ff"));
    }
}

// A position answer in the camera's wire format, from the camera whose reply header is `header`.
QByteArray positionAnswer(char header, std::initializer_list<int> values)
{
    // The reply header and 50 come first, then four bytes per value with the highest hex digit
    // first, then the terminator ff. The cast gives negative values their two's complement form:
    // -175 becomes ff51 and is sent as 0f 0f 05 01. Two values make 11 bytes, one makes 7.
    QByteArray answer;
    answer.append(header).append(char(0x50));
    for (const int value : values)
        for (int shift = 12; shift >= 0; shift -= 4)
            answer.append(char((std::uint16_t(value) >> shift) & 0x0F));
    return answer.append(char(0xFF));
}

TEST_P(VISCAOverIPDriverTest, TakesThePositionOnlyFromTheReplyToEachInquiry)
{
    using Reply = ViscaCameraSimulator::Reply;
    // The replies below depend on which of the query's two inquiries came in; anything but the
    // pan-tilt one is taken as the zoom inquiry.
    const auto isPanTilt = [](const ViscaCameraSimulator::ReceivedPacket& inquiry) {
        return inquiry.payload == hex("81090612ff");
    };
    // Each sends a wrong position (or an error) before the camera's own answer.
    const struct {
        const char* name;
        ViscaCameraSimulator::Interference interference;
    } cases[] = {
        {"another camera address",
            [&](const auto& inquiry) {
                // A0 is the reply header of address 2. The number and the length are right, so the
                // header byte alone tells this reply from a genuine one.
                return QList<Reply> {{inquiry.sequenceNumber,
                    isPanTilt(inquiry) ? positionAnswer(char(0xA0), {-2448, 1200})
                                       : positionAnswer(char(0xA0), {16384})}};
            }},
        {"the previous sequence number",
            [&](const auto& inquiry) {
                // Right address and form, but one number behind, as a late reply to an earlier
                // message would be.
                return QList<Reply> {{inquiry.sequenceNumber - 1,
                    isPanTilt(inquiry) ? positionAnswer(char(0x90), {-2448, 1200})
                                       : positionAnswer(char(0x90), {16384})}};
            }},
        {"the other inquiry's answer",
            [&](const auto& inquiry) {
                // The number matches, but the contents are swapped: 7 bytes answer the pan-tilt
                // inquiry and 11 the zoom one, so the length gives them away.
                return QList<Reply> {{inquiry.sequenceNumber,
                    isPanTilt(inquiry) ? positionAnswer(char(0x90), {16384})
                                       : positionAnswer(char(0x90), {-2448, 1200})}};
            }},
        {"an error with the previous sequence number",
            [&](const auto& inquiry) {
                // An error has to match by number too; taken as the answer, this one would fail
                // the whole query.
                return QList<Reply> {{inquiry.sequenceNumber - 1, hex("906002ff")}};
            }},
        {"a terminator inside the message",
            [&](const auto& inquiry) {
                // The pan-tilt reply has the expected 11 bytes and ends in ff, so the ff in its
                // middle is what marks it as bad.
                return QList<Reply> {{inquiry.sequenceNumber,
                    isPanTilt(inquiry) ? hex("9050000fff0000000000ff") : hex("9050ff0000ff")}};
            }},
    };
    // The true position differs from each false one, so a wrongly accepted reply would show in the
    // comparison.
    camera.placeHead({1224, -175, 4096});
    auto driver = connectedDriver();
    // The cases share one connection, so a reply left over from one case must not disturb the next
    // either.
    for (const auto& entry : cases) {
        camera.setInterference(entry.interference);
        const auto position = QCoro::waitFor(driver->queryPosition());
        ASSERT_TRUE(position) << entry.name << ": " << position.error().description().toStdString();
        EXPECT_EQ(*position, (PTZPosition {0.5f, -0.5f, 0.25f})) << entry.name;
    }
}

TEST_P(VISCAOverIPDriverTest, SilentCameraTimesOut)
{
    camera.setSilent(true);
    auto driver = connectedDriver();
    auto query = driver->queryPosition();
    waitForPackets(1);
    // The clock may be advanced only once the driver's timer is set; a timer set afterwards would
    // count from the later time and not expire here.
    ASSERT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 1; }));
    clock.advance(VISCAOverIPDriver::replyTimeout - std::chrono::milliseconds(1));
    // Real time has to pass here so that a wait that ended too soon could remove its timer before
    // the count is checked.
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(clock.pendingTimerCount(), 1u) << "the wait ended early";
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(QCoro::waitFor(std::move(query)).error(), PTZError::timeout());
    // The zoom inquiry was never sent.
    EXPECT_EQ(camera.received().size(), 1);
}

// The simulator is as strict about the header as the cameras that read it.
TEST_P(VISCAOverIPDriverTest, TheCameraAnswersAMessageOnlyUnderItsOwnType)
{
    // Sends one raw packet from a fresh socket and reports whether anything came back. With a new
    // socket for each packet, an answer to one cannot be mistaken for an answer to the next.
    const auto answersTo = [&](const char* packet) {
        QUdpSocket udp;
        QTcpSocket tcp;
        QAbstractSocket& socket
            = GetParam() == ConnectionMode::udp ? static_cast<QAbstractSocket&>(udp) : tcp;
        socket.connectToHost(QHostAddress::LocalHost, camera.port(transport()));
        EXPECT_TRUE(socket.waitForConnected(5000));
        // Taken before the write, so that the wait below sees this packet arrive and not an
        // earlier one.
        const qsizetype before = camera.received().size();
        socket.write(hex(packet));
        EXPECT_TRUE(test::spinUntil([&] { return camera.received().size() > before; }));
        // Time for an answer on its way.
        test::spinFor(std::chrono::milliseconds(50));
        return GetParam() == ConnectionMode::udp ? udp.hasPendingDatagrams() : tcp.bytesAvailable() > 0;
    };
    const struct {
        // The header is two bytes of type, two of payload length and four of sequence number: 0110
        // 0005 00000001 announces an inquiry of 5 bytes, number 1. Lengths and numbers are right
        // in all four cases, so the type decides the outcome.
        const char* packet;
        bool answered;
    } cases[] = {
        {"0110000500000001"
         "81090612ff",
            true}, // an inquiry typed as one
        {"0100000500000002"
         "81090612ff",
            false}, // an inquiry typed as a command
        {"0100000900000003"
         "810106010c0c0303ff",
            true}, // a command typed as one
        {"0110000900000004"
         "810106010c0c0303ff",
            false}, // a command typed as an inquiry
    };
    for (const auto& entry : cases)
        EXPECT_EQ(answersTo(entry.packet), entry.answered) << entry.packet;
}

// The last argument names the two runs "udp" and "tcp" in the test output.
INSTANTIATE_TEST_SUITE_P(Transports, VISCAOverIPDriverTest,
    ::testing::Values(ConnectionMode::udp, ConnectionMode::tcp),
    [](const auto& info) { return info.param == ConnectionMode::udp ? "udp" : "tcp"; });

TEST(VISCAOverIPDriverTcpTest, ClosedPortFailsToConnect)
{
    // Listening on port 0 lets the system choose a free port; closing the probe leaves a number
    // where nothing listens. TCP notices that while connecting, whereas UDP has no handshake to
    // fail.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    auto driver
        = std::make_shared<VISCAOverIPDriver>("camera-1", "127.0.0.1", closedPort, ConnectionMode::tcp);
    const auto connected = QCoro::waitFor(driver->connect());
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error().kind, PTZError::Kind::connectionFailed);
    EXPECT_TRUE(connected.error().description().startsWith("Connection failed: "));
    EXPECT_FALSE(QCoro::waitFor(driver->isConnected()));
}

// A camera switched off and on again at its address: meanwhile its port refuses what the link sends,
// and the link, still open, reads its answers once it is back.
TEST(VISCAOverIPDriverUdpReturnTest, ACameraBackOnItsPortIsReadAgain)
{
    platform::ManualClock clock;
    // Held by pointer so that the camera can be destroyed and made again in mid-test. The port is
    // read first, as the second camera has to bind the same one.
    auto camera = std::make_unique<ViscaCameraSimulator>(clock);
    const quint16 port = camera->udpPort();
    const auto driver = std::make_shared<VISCAOverIPDriver>(
        "camera-1", "127.0.0.1", port, ConnectionMode::udp, quint8(1), std::nullopt, clock);
    ASSERT_TRUE(QCoro::waitFor(driver->connect()));
    ASSERT_TRUE(QCoro::waitFor(driver->queryPosition()));

    camera.reset();
    auto unanswered = driver->queryPosition();
    // The pending timer shows that the query is waiting for an answer. A refused datagram must not
    // end it early: the expected error is the timeout.
    ASSERT_TRUE(test::spinUntil([&] { return clock.pendingTimerCount() == 1; }));
    clock.advance(VISCAOverIPDriver::replyTimeout);
    EXPECT_EQ(QCoro::waitFor(std::move(unanswered)).error(), PTZError::timeout());

    camera = std::make_unique<ViscaCameraSimulator>(clock, port);
    ASSERT_EQ(camera->udpPort(), port);
    // These values differ from the expected results of a head at rest at home, so the reading must
    // come from the new camera.
    camera->placeHead({1224, -350, 16384});
    auto answer = driver->queryPosition();
    // Ended by the clock only if its replies were never read.
    if (!test::spinUntil([&] { return answer.isReady(); }, std::chrono::seconds(10)))
        clock.advance(VISCAOverIPDriver::replyTimeout);
    const auto position = QCoro::waitFor(std::move(answer));
    ASSERT_TRUE(position) << position.error().description().toStdString();
    EXPECT_EQ(*position, (PTZPosition {0.5f, -1, 1}));
}

// A camera that answers with whatever bytes the test gives it, from where the test says.
class ScriptedUdpCamera {
public:
    // Binds to a free port chosen by the system, which the fixture reads back for the driver. The
    // handler empties the queue on each signal, since several datagrams may be waiting.
    ScriptedUdpCamera()
    {
        socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) {
                const auto datagram = socket.receiveDatagram();
                // Replies go to the port the driver sent from. It is 0 until the first inquiry
                // arrives, so a test has to wait for that before it answers.
                driverPort = datagram.senderPort();
                ++inquiries;
            }
        });
    }

    // Passing the socket in lets a test answer from the camera's own port or from a foreign one.
    void answer(QUdpSocket& from, const QByteArray& bytes) const
    {
        from.writeDatagram(bytes, QHostAddress::LocalHost, driverPort);
    }

    QUdpSocket socket;
    quint16 driverPort = 0;
    int inquiries = 0;
};

// A connected driver whose camera the test scripts byte by byte.
class VISCAOverIPDriverUdpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QCoro::waitFor(driver->connect())); }

    // Order matters: the driver's initialiser uses the clock and reads the port the camera has
    // already bound.
    platform::ManualClock clock;
    ScriptedUdpCamera camera;
    std::shared_ptr<VISCAOverIPDriver> driver = std::make_shared<VISCAOverIPDriver>("camera-1", "127.0.0.1",
        camera.socket.localPort(), ConnectionMode::udp, quint8(1), std::nullopt, clock);
};

TEST_F(VISCAOverIPDriverUdpTest, ReadsOnlyWellFormedRepliesFromTheCamera)
{
    auto query = driver->queryPosition();
    ASSERT_TRUE(test::spinUntil([&] { return camera.inquiries == 1; }));

    QUdpSocket stranger;
    // Another sender's answer never reaches the connected socket.
    camera.answer(stranger,
        hex("0111000b00000001"
            "90500001000000010000ff"));
    // Malformed: no header, a length that lies, an answer too short.
    camera.answer(camera.socket, hex("9050000000000000000000ff"));
    // The header announces 12 bytes (000c) but 11 follow.
    camera.answer(camera.socket,
        hex("0111000c00000001"
            "90500000000000000000ff"));
    // Time for the driver to read the three packets. A second inquiry would mean that one of them
    // had passed as the pan-tilt answer.
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(camera.inquiries, 1) << "an invalid reply was taken as the answer";
    // 41 marks an acknowledgement; it carries the right number but no position, so the driver goes
    // on waiting.
    camera.answer(camera.socket,
        hex("0111000300000001"
            "9041ff"));
    // The genuine answer: f670 is -2448 and 04b0 is 1200. Accepting it makes the driver send the
    // zoom inquiry under number 2.
    camera.answer(camera.socket,
        hex("0111000b00000001"
            "90500f06070000040b00ff"));
    ASSERT_TRUE(test::spinUntil([&] { return camera.inquiries == 2; }));
    // 60 02 reports a syntax error. It fails the whole query, although the pan-tilt half had been
    // answered.
    camera.answer(camera.socket,
        hex("0111000400000002"
            "906002ff"));
    const auto result = QCoro::waitFor(std::move(query));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), PTZError::commandFailed("Syntax error"));
}

TEST_F(VISCAOverIPDriverUdpTest, AnswerOfTheWrongLengthIsNotTaken)
{
    auto query = driver->queryPosition();
    ASSERT_TRUE(test::spinUntil([&] { return camera.inquiries == 1; }));
    // Seven bytes are right for a zoom answer but not for pan-tilt, even with the matching number
    // 1.
    camera.answer(camera.socket,
        hex("0111000700000001"
            "905000000000ff"));
    camera.answer(camera.socket,
        hex("0111000b00000001"
            "90500f06070000040b00ff"));
    ASSERT_TRUE(test::spinUntil([&] { return camera.inquiries == 2; }));
    // The reverse case: an 11-byte pan-tilt answer to the zoom inquiry, which is passed over as
    // well.
    camera.answer(camera.socket,
        hex("0111000b00000002"
            "90500f06070000040b00ff"));
    // 4000 is 16384, full zoom, and gives the last 1 in the expected position.
    camera.answer(camera.socket,
        hex("0111000700000002"
            "905004000000ff"));
    EXPECT_EQ(QCoro::waitFor(std::move(query)).value(), (PTZPosition {-1, 1, 1}));
}

} // namespace
} // namespace tessaroy::ptz
