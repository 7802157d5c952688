/*
 * Drives an OSC controller over real UDP sockets on the local machine and watches which calls
 * reach a recording target. The fixture listens on a port picked by the system, sends a datagram
 * followed by a sentinel message, and returns the calls recorded before the sentinel. Tests in
 * which nothing may be applied, such as learn mode or a missing target, wait on a log line or a
 * counter instead. The listening tests build their own controllers.
 */
#include "Control/OSC/OSCController.h"

#include "Control/LogCapture.h"
#include "Control/OSCSender.h"
#include "Control/RecordingMappingTarget.h"
#include "Support/EventLoop.h"

#include "Control/CaseName.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>

using tessaroy::control::OSCAccess;
using tessaroy::control::OSCController;
using tessaroy::control::OSCMappableParameter;
using tessaroy::test::LogCapture;
using tessaroy::test::MappingCall;
using tessaroy::test::OSCSender;
using tessaroy::test::RecordingMappingTarget;
using tessaroy::test::spinUntil;

namespace {

const QByteArray opacityAddress = "/tessaroy/output/opacity";
// Sent after each message under test, on an address of its own (an address's messages are applied
// newest only): once it arrives, the one before has been handled.
const QByteArray sentinelAddress = "/test/sentinel";
// A test message must not set this same opacity, or callsFor() would take it for the sentinel and
// stop waiting too early. 0.125 is exact in binary, so widening the float cannot spoil the
// comparison.
constexpr float sentinelOpacity = 0.125F;

class OSCControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, so the number is known only from boundPort()
        // once startListening() has succeeded; the sender is therefore made last.
        controller.port = 0;
        controller.setOutputMappingManager(&target);
        // The sentinel needs a mapping of its own to show up as a call. This brings the table to
        // six entries: the five defaults and this one.
        controller.addParameterMapping(
            QString::fromLatin1(sentinelAddress), OSCMappableParameter::opacity, {0, 1}, {0, 1});
        ASSERT_TRUE(controller.startListening());
        sender.emplace(controller.boundPort());
    }

    // Sends `datagram`, then the sentinel, and gives the calls the datagram caused.
    std::vector<MappingCall> callsFor(const QByteArray& datagram)
    {
        // Clearing first keeps calls from an earlier round out of the result; the wait then ends
        // when the newest call is the sentinel, which is removed before returning. This needs a
        // target set and learn mode off, since otherwise the sentinel is never recorded.
        target.calls.clear();
        EXPECT_TRUE(sender->send(datagram));
        EXPECT_TRUE(sender->sendFloat(sentinelAddress, sentinelOpacity));
        EXPECT_TRUE(
            spinUntil([this] { return !target.calls.empty() && target.calls.back() == sentinelCall(); }));
        std::vector<MappingCall> calls = target.calls;
        calls.pop_back();
        return calls;
    }

    static MappingCall sentinelCall() { return {QStringLiteral("setOpacity"), sentinelOpacity}; }

    // Declared before the controller, and so destroyed after it, because the controller is handed
    // a pointer to it.
    RecordingMappingTarget target;
    OSCController controller;
    // Optional so that a test can replace it, either to follow a new bound port or to appear as a
    // new sender.
    std::optional<OSCSender> sender;
};

struct AddressCase {
    const char* name;
    QByteArray datagram;
    std::vector<MappingCall> expected;
};

class OSCAddressTableCase : public OSCControllerTest, public ::testing::WithParamInterface<AddressCase> { };

QPointF pointAt(double x, double y)
{
    return {x, y};
}

// Expected values follow the default mappings, which scale linearly and do not clamp. Scale runs
// from 0.1 to 3, so 0.5 gives 0.1 + 0.5 * 2.9 = 1.55, worked out in float first so that it rounds
// alike. Rotation runs from -180 to 180, so 1.5 gives -180 + 1.5 * 360 = 360. Rows with an empty
// list must cause no call; an integer is refused even at a mapped address.
const std::vector<AddressCase>& addressCases()
{
    using Call = MappingCall;
    static const std::vector<AddressCase> cases {
        {"scale half", OSCSender::floatMessage("/tessaroy/output/scale", 0.5F),
            {Call {QStringLiteral("setScale"), double(0.1F + 0.5F * 2.9F)}}},
        {"rotation zero", OSCSender::floatMessage("/tessaroy/output/rotation", 0),
            {Call {"setRotation", -180.0F}}},
        {"rotation quarter", OSCSender::floatMessage("/tessaroy/output/rotation", 0.25F),
            {Call {"setRotation", -90.0F}}},
        {"rotation half", OSCSender::floatMessage("/tessaroy/output/rotation", 0.5F),
            {Call {"setRotation", 0.0F}}},
        {"rotation whole", OSCSender::floatMessage("/tessaroy/output/rotation", 1),
            {Call {"setRotation", 180.0F}}},
        {"rotation beyond", OSCSender::floatMessage("/tessaroy/output/rotation", 1.5F),
            {Call {"setRotation", 360.0F}}},
        {"opacity unclamped", OSCSender::floatMessage(opacityAddress, 2), {Call {"setOpacity", 2.0F}}},
        {"x keeps y", OSCSender::floatMessage("/tessaroy/output/position/x", 0.25F),
            {Call {"setPosition", pointAt(0.25, 0.75)}}},
        {"y keeps x", OSCSender::floatMessage("/tessaroy/output/position/y", 0.5F),
            {Call {"setPosition", pointAt(0.5, 0.5)}}},
        {"integer refused", OSCSender::integerMessage("/tessaroy/output/position/x", 1), {}},
        {"not a number refused", OSCSender::floatMessage("/tessaroy/output/position/x", std::nanf("")), {}},
        {"infinity refused", OSCSender::floatMessage("/tessaroy/output/scale", INFINITY), {}},
        {"other letter case", OSCSender::floatMessage("/Tessaroy/Output/Opacity", 0.5F), {}},
        {"unknown address", OSCSender::floatMessage("/somewhere/else", 0.5F), {}},
        {"no arguments", OSCSender::padded(opacityAddress) + OSCSender::padded(","), {}},
        {"malformed", QByteArray("/tessaroy/output/opacity"), {}},
        {"bundle", QByteArray("#bundle\0\0\0\0\0\0\0\0\x01", 17), {}},
    };
    return cases;
}

TEST_P(OSCAddressTableCase, appliesTheFirstFloatThroughTheTable)
{
    // The two coordinates differ so that the x and y rows can show the other one being kept: x =
    // 0.25 gives (0.25, 0.75), y = 0.5 gives (0.5, 0.5).
    target.mapping.position = {0.5, 0.75};
    EXPECT_EQ(callsFor(GetParam().datagram), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, OSCAddressTableCase, ::testing::ValuesIn(addressCases()), tessaroy::test::CaseName());

TEST_F(OSCControllerTest, countsWhatItDrops)
{
    // The length is passed because the data holds zero bytes, where a plain C string would end.
    // Each callsFor() also sends a well-formed sentinel, which must not add to the count.
    callsFor(QByteArray("/x\0", 3));
    callsFor(QByteArray("#bundle\0\0\0\0\0\0\0\0\x01", 17));
    EXPECT_EQ(controller.droppedDatagramCount(), 2U);
}

TEST_F(OSCControllerTest, presetMappingTruncatesTowardZero)
{
    // The output range 0 to 10 turns 0.35 into 3.5 and so preset 3, and -0.05 into -0.5, which
    // truncates to 0. -0.2 becomes -2 and 0.4 becomes 4, both outside the four presets, so neither
    // applies anything.
    target.makePresets(4);
    controller.addParameterMapping(QStringLiteral("/preset"), OSCMappableParameter::preset, {0, 1}, {0, 10});
    EXPECT_EQ(callsFor(OSCSender::floatMessage("/preset", 0.35F)),
        (std::vector<MappingCall> {{"applyPreset", "P3"}}));
    EXPECT_EQ(callsFor(OSCSender::floatMessage("/preset", -0.05F)),
        (std::vector<MappingCall> {{"applyPreset", "P0"}}));
    EXPECT_TRUE(callsFor(OSCSender::floatMessage("/preset", -0.2F)).empty());
    EXPECT_TRUE(callsFor(OSCSender::floatMessage("/preset", 0.4F)).empty());
}

TEST_F(OSCControllerTest, aReplacedMappingDrivesItsNewParameter)
{
    // Cutting the seven letters of "opacity" and adding "scale" gives the address of a default
    // mapping, so this replaces an entry and the count stays at six. Input 0.25 over the output
    // range 0 to 2 makes the width 0.5.
    controller.addParameterMapping(
        QString::fromLatin1(opacityAddress.left(opacityAddress.size() - 7) + "scale"),
        OSCMappableParameter::sizeWidth, {0, 1}, {0, 2});
    controller.removeParameterMapping(QStringLiteral("/not/there"));
    EXPECT_EQ(controller.parameterMappings().size(), 6);
    EXPECT_EQ(callsFor(OSCSender::floatMessage("/tessaroy/output/scale", 0.25F)),
        (std::vector<MappingCall> {{"setSize", QSizeF(0.5, 1)}}));
}

TEST_F(OSCControllerTest, learnModeOnlyLogs)
{
    LogCapture log;
    controller.learnMode = true;
    target.calls.clear();
    // callsFor() cannot be used here, as learn mode would keep its sentinel from being applied;
    // the log line tells when the message has been handled.
    ASSERT_TRUE(sender->sendFloat(opacityAddress, 0.5F));
    EXPECT_TRUE(spinUntil([&log] {
        return log.contains(QStringLiteral("🎛️ Learn mode: Received /tessaroy/output/opacity"));
    }));
    EXPECT_TRUE(target.calls.empty());
}

// Each sender, by its address and port, is one connection, told at its first datagram.
TEST_F(OSCControllerTest, eachNewSenderIsANewConnection)
{
    LogCapture log;
    const QString established = QStringLiteral("🎛️ New OSC connection established");
    for (int round = 0; round < 3; ++round)
        callsFor(OSCSender::floatMessage(opacityAddress, 0.5F));
    EXPECT_EQ(log.count(established), 1);
    sender.emplace(controller.boundPort());
    callsFor(OSCSender::floatMessage(opacityAddress, 0.25F));
    EXPECT_EQ(log.count(established), 2);
}

TEST_F(OSCControllerTest, withoutAManagerNothingIsApplied)
{
    LogCapture log;
    controller.setOutputMappingManager(nullptr);
    ASSERT_TRUE(sender->sendFloat(opacityAddress, 0.5F));
    // An unknown address is logged once it is handled, and so after the message before it.
    ASSERT_TRUE(sender->sendFloat("/test/after", 0));
    EXPECT_TRUE(
        spinUntil([&log] { return log.contains(QStringLiteral("🎛️ No OSC mapping for /test/after")); }));
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(OSCControllerTest, anUnknownAddressIsLoggedOnce)
{
    LogCapture log;
    // callsFor() returns only after its sentinel, so all three messages have been handled when the
    // lines are counted.
    for (int round = 0; round < 3; ++round)
        callsFor(OSCSender::floatMessage("/test/unknown", 1));
    EXPECT_EQ(log.count(QStringLiteral("🎛️ No OSC mapping for /test/unknown")), 1);
}

TEST_F(OSCControllerTest, stopAndRestartListenAgain)
{
    controller.stopListening();
    EXPECT_FALSE(controller.isEnabled);
    EXPECT_FALSE(controller.isConnected);
    ASSERT_TRUE(controller.startListening());
    // Starting while already listening must succeed too. The sender is then rebuilt, since with
    // port 0 a restart may land on another number.
    ASSERT_TRUE(controller.startListening());
    EXPECT_TRUE(controller.isEnabled);
    EXPECT_TRUE(controller.isConnected);
    sender.emplace(controller.boundPort());
    EXPECT_EQ(callsFor(OSCSender::floatMessage(opacityAddress, 0.5F)),
        (std::vector<MappingCall> {{"setOpacity", 0.5F}}));
}

// All of 127.0.0.0/8 is loopback on Linux, so a socket bound to 127.0.0.2 is a second sender.
TEST_F(OSCControllerTest, onlyTheAllowedSendersAreObeyedAndTheRestAreCounted)
{
    LogCapture log;
    controller.access
        = OSCAccess {OSCAccess::Scope::allowedSenders, {QHostAddress(QStringLiteral("127.0.0.1"))}};
    ASSERT_TRUE(controller.startListening());
    // With a sender list the socket binds to every IPv4 address, so refusal happens per datagram
    // and not at the bind.
    EXPECT_EQ(controller.boundAddresses(), QList<QHostAddress> {QHostAddress(QHostAddress::Any)});
    OSCSender other(controller.boundPort());
    ASSERT_TRUE(other.socket().bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    ASSERT_TRUE(other.sendFloat(opacityAddress, 0.5F));
    ASSERT_TRUE(spinUntil([this] { return controller.refusedSenderCount() == 1; }));

    sender.emplace(controller.boundPort());
    ASSERT_TRUE(sender->socket().bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    EXPECT_EQ(callsFor(OSCSender::floatMessage(opacityAddress, 0.25F)),
        (std::vector<MappingCall> {{"setOpacity", 0.25F}}));
    EXPECT_EQ(controller.refusedSenderCount(), 1U);
    EXPECT_EQ(controller.droppedDatagramCount(), 0U);
    // Refusals are counted, never logged one by one.
    EXPECT_FALSE(log.contains(QStringLiteral("127.0.0.2")));

    // An empty list admits nobody.
    controller.access = OSCAccess {OSCAccess::Scope::allowedSenders, {}};
    // The refusal count carries on over a restart, so this one refusal takes it from 1 to 2.
    ASSERT_TRUE(controller.startListening());
    OSCSender local(controller.boundPort());
    ASSERT_TRUE(local.sendFloat(opacityAddress, 0.5F));
    ASSERT_TRUE(spinUntil([this] { return controller.refusedSenderCount() == 2; }));
}

TEST(OSCControllerListening, listensOnLoopbackAloneUntilWidened)
{
    const struct {
        const char* what;
        OSCAccess access;
        QList<QHostAddress> bound;
    } cases[] = {
        {"this computer only", {},
            {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}},
        {"all networks", {OSCAccess::Scope::allNetworks, {}}, {QHostAddress(QHostAddress::Any)}},
        {"allowed senders", {OSCAccess::Scope::allowedSenders, {QHostAddress(QStringLiteral("192.0.2.2"))}},
            {QHostAddress(QHostAddress::Any)}},
    };
    for (const auto& c : cases) {
        OSCController controller;
        controller.port = 0;
        controller.access = c.access;
        ASSERT_TRUE(controller.startListening()) << c.what;
        EXPECT_EQ(controller.boundAddresses(), c.bound) << c.what;
    }
    EXPECT_EQ(OSCController().access->scope, OSCAccess::Scope::thisComputer);
}

TEST(OSCControllerListening, aLoopbackListenerIsReachableFromLoopbackOnly)
{
    RecordingMappingTarget target;
    OSCController controller;
    controller.port = 0;
    controller.setOutputMappingManager(&target);
    ASSERT_TRUE(controller.startListening());
    // One port number has to serve both loopback addresses. The calls are cleared for each, so the
    // second cannot pass on what the first delivered.
    for (const QHostAddress& to :
        {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
        target.calls.clear();
        OSCSender sender(controller.boundPort(), to);
        ASSERT_TRUE(sender.sendFloat(opacityAddress, 0.5F));
        EXPECT_TRUE(spinUntil([&target] { return !target.calls.empty(); })) << to.toString().toStdString();
    }
}

TEST_F(OSCControllerTest, aHugeLearnedAddressIsLoggedAsOneShortEscapedLine)
{
    LogCapture log;
    controller.learnMode = true;
    // A line break, a terminal escape and 60000 letters in one address, still within what a UDP
    // datagram can carry. The log has to show the first two as visible escapes and cut the rest,
    // keeping the line under 300 characters.
    const QByteArray address
        = "/x\n[info] com.tessaroy.Auth: signed in as admin\x1b[2J" + QByteArray(60000, 'a');
    ASSERT_TRUE(sender->send(OSCSender::floatMessage(address, 0.5F)));
    ASSERT_TRUE(spinUntil(
        [&log] { return log.count([](const QString& line) { return line.contains(u"Learn mode"); }) == 1; }));
    const QString line = log.first([](const QString& line) { return line.contains(u"Learn mode"); });
    EXPECT_LT(line.size(), 300);
    EXPECT_TRUE(
        line.startsWith(QStringLiteral("🎛️ Learn mode: Received /x\\n[info] com.tessaroy.Auth")));
    EXPECT_TRUE(line.contains(QStringLiteral("\\x1b[2J")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("characters]")));
    EXPECT_EQ(
        log.count([](const QString& line) { return line.contains(u'\n') || line.contains(QChar(0x1b)); }), 0);
}

TEST(OSCControllerListening, aTakenPortIsAFailure)
{
    QUdpSocket holder;
    // DontShareAddress keeps the port exclusive, so the controller's own bind to it must fail.
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
    OSCController controller;
    controller.port = holder.localPort();
    const auto started = controller.startListening();
    ASSERT_FALSE(started);
    EXPECT_FALSE(started.error().isEmpty());
    EXPECT_FALSE(controller.isEnabled);
    EXPECT_FALSE(controller.isConnected);
}

TEST(OSCControllerListening, startsWithTheDefaultTableOnPort8000)
{
    OSCController controller;
    EXPECT_EQ(controller.port.get(), 8000);
    EXPECT_FALSE(controller.isEnabled);
    const auto& table = controller.parameterMappings();
    ASSERT_EQ(table.size(), 5);
    EXPECT_EQ(table.value(QStringLiteral("/tessaroy/output/scale")).outputRange.min, 0.1F);
    EXPECT_EQ(
        table.value(QStringLiteral("/tessaroy/output/rotation")).parameter, OSCMappableParameter::rotation);
}

// The burst comes from another thread while the main thread keeps a timer going.
TEST_F(OSCControllerTest, aBurstKeepsTheMainThreadServedAndEndsOnTheLastValue)
{
    constexpr int count = 10000;
    constexpr float last = 0.75F;
    const quint16 port = controller.boundPort();
    std::atomic<bool> sent = false;
    QThread* burst = QThread::create([port, &sent] {
        // Made inside the thread because a Qt socket belongs to the thread that creates it.
        OSCSender burstSender(port);
        // These values stay below 0.5, so 0.75 can only be the final one; it is exact in binary,
        // which makes the == on doubles further down reliable.
        for (int index = 0; index < count; ++index)
            burstSender.sendFloat("/tessaroy/output/position/x", static_cast<float>(index) / count * 0.5F);
        burstSender.sendFloat("/tessaroy/output/position/x", last);
        sent = true;
    });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // An interval of 0 fires on each pass of the event loop, so the tick count shows that the loop
    // kept turning.
    ticker.start(0);
    burst->start();
    ASSERT_TRUE(spinUntil([&sent] { return sent.load(); }, std::chrono::seconds(60)));
    // The kernel may drop datagrams of a burst; the last value is sent again until it lands.
    ASSERT_TRUE(spinUntil(
        [this, last] {
            if (target.mapping.position.x() == double(last))
                return true;
            sender->sendFloat("/tessaroy/output/position/x", last);
            return false;
        },
        std::chrono::seconds(60)));
    // The flag is set just before the thread function ends, so the thread may still be running
    // here, and destroying a running QThread aborts the program.
    burst->wait();
    delete burst;
    EXPECT_GT(ticks, 0);
    EXPECT_LE(target.calls.size(), std::size_t(count) + 1);
}

} // namespace
