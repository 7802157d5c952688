// PTZ control on loopback against the simulated VISCA-over-IP camera, which runs on its own
// thread. PositionInquiry: round trip of queryPosition (pan-tilt and zoom inquiries) through the
// driver, beside a bare blocking socket client sending the same two inquiries in the same run;
// median and 99th percentile of each, and `vs_peer` as our median over the peer's.
// FollowCommandRate: the follow loop steering a camera for one second; `commands_per_s` is what
// the camera received, `acks_per_s` what a bare client can get acknowledged one after another
// (command, ACK, completion), so `vs_acks` below 1 means the loop never outpaces the camera.
#include "RunBenchmarks.h"

#include "PTZ/PTZScheduler.h"
#include "PTZ/VISCAOverIPDriver.h"
#include "PTZ/ViscaCommandSet.h"
#include "PTZ/ViscaIpPacket.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/SystemHostClock.h"
#include "Support/ViscaCameraSimulator.h"

#include <benchmark/benchmark.h>

#include "Platform/Runtime/Task.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

using namespace tessaroy;
using ptz::ConnectionMode;
using Transport = test::ViscaCameraSimulator::Transport;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int peerRoundTrips = 2000;

// The camera on a thread of its own, so a blocking peer on the main thread can be answered.
class CameraThread {
public:
    CameraThread()
    {
        auto make = [this] { camera_ = std::make_unique<test::ViscaCameraSimulator>(clock_); };
        thread_.post(std::move(make));
        auto ports = [this] { return std::pair {camera_->udpPort(), camera_->tcpPort()}; };
        std::tie(udpPort, tcpPort) = QCoro::waitFor(thread_.run(std::move(ports)));
    }
    ~CameraThread()
    {
        thread_.post([this] { camera_.reset(); });
    }

    quint16 port(Transport transport) const { return transport == Transport::udp ? udpPort : tcpPort; }
    std::size_t received()
    {
        auto count = [this] { return std::size_t(camera_->received().size()); };
        return QCoro::waitFor(thread_.run(std::move(count)));
    }

    quint16 udpPort = 0;
    quint16 tcpPort = 0;

private:
    platform::SystemHostClock clock_;
    std::unique_ptr<test::ViscaCameraSimulator> camera_;
    platform::SerialExecutor thread_ {QStringLiteral("bench.visca.camera")};
};

// A blocking VISCA client with none of the driver's machinery: send a packet, read replies until
// the one wanted arrives.
class BarePeer {
public:
    BarePeer(Transport transport, quint16 port)
        : transport_(transport)
    {
        if (transport == Transport::udp)
            socket_ = std::make_unique<QUdpSocket>();
        else
            socket_ = std::make_unique<QTcpSocket>();
        socket_->connectToHost(QHostAddress::LocalHost, port);
        socket_->waitForConnected(1000);
    }

    // Sends `payload` and reads until a reply whose second byte's high nibble is `replyKind`.
    void exchange(const QByteArray& payload, quint8 replyKind)
    {
        socket_->write(ptz::ViscaIpPacket::wrap(payload, ++sequence_));
        socket_->flush();
        awaitReply(replyKind);
    }

    void awaitReply(quint8 replyKind)
    {
        while (true) {
            const QByteArray message = nextMessage();
            if (message.size() < 2 || (quint8(message[1]) & 0xF0) == replyKind)
                return;
        }
    }

private:
    QByteArray nextMessage()
    {
        while (true) {
            if (transport_ == Transport::udp) {
                auto* udp = static_cast<QUdpSocket*>(socket_.get());
                if (udp->hasPendingDatagrams())
                    return udp->receiveDatagram().data().mid(8);
            } else if (buffer_.size() >= 8) {
                const int size = 8 + ((quint8(buffer_[2]) << 8) | quint8(buffer_[3]));
                if (buffer_.size() >= size) {
                    const QByteArray message = buffer_.mid(8, size - 8);
                    buffer_.remove(0, size);
                    return message;
                }
            }
            if (!socket_->waitForReadyRead(1000))
                return {};
            if (transport_ == Transport::tcp)
                buffer_.append(socket_->readAll());
        }
    }

    Transport transport_;
    std::unique_ptr<QAbstractSocket> socket_;
    QByteArray buffer_;
    std::uint32_t sequence_ = 0;
};

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void PositionInquiry(benchmark::State& state)
{
    const auto transport = state.range(0) == 0 ? Transport::udp : Transport::tcp;
    CameraThread camera;
    const ptz::ViscaCommandSet commands;

    std::vector<double> peerUs;
    BarePeer peer(transport, camera.port(transport));
    for (int trip = 0; trip < peerRoundTrips; ++trip) {
        const auto start = Clock::now();
        peer.exchange(commands.panTiltPositionInquiry(), 0x50);
        peer.exchange(commands.zoomPositionInquiry(), 0x50);
        peerUs.push_back(microsecondsSince(start));
    }

    auto driver = std::make_shared<ptz::VISCAOverIPDriver>("bench", "127.0.0.1", camera.port(transport),
        transport == Transport::udp ? ConnectionMode::udp : ConnectionMode::tcp);
    if (!QCoro::waitFor(driver->connect())) {
        state.SkipWithError("the simulated camera did not accept the connection");
        return;
    }
    std::vector<double> oursUs;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto position = QCoro::waitFor(driver->queryPosition());
        oursUs.push_back(microsecondsSince(start));
        if (!position) {
            state.SkipWithError("an inquiry failed");
            return;
        }
    }
    state.counters["median_us"] = percentile(oursUs, 0.5);
    state.counters["p99_us"] = percentile(oursUs, 0.99);
    state.counters["peer_median_us"] = percentile(peerUs, 0.5);
    state.counters["peer_p99_us"] = percentile(peerUs, 0.99);
    state.counters["vs_peer"] = percentile(oursUs, 0.5) / percentile(peerUs, 0.5);
    state.SetLabel(transport == Transport::udp ? "udp" : "tcp");
}

void FollowCommandRate(benchmark::State& state)
{
    CameraThread camera;
    const ptz::ViscaCommandSet commands;
    BarePeer peer(Transport::udp, camera.udpPort);
    const auto peerStart = Clock::now();
    for (int trip = 0; trip < peerRoundTrips; ++trip) {
        peer.exchange(commands.stopMovement().first(), 0x40);
        peer.awaitReply(0x50);
    }
    const double acksPerSecond = peerRoundTrips / (microsecondsSince(peerStart) / 1e6);

    ptz::PTZScheduler scheduler;
    auto driver = std::make_shared<ptz::VISCAOverIPDriver>("bench", "127.0.0.1", camera.udpPort);
    QCoro::waitFor(scheduler.registerDriver(driver));
    QCoro::waitFor(driver->connect());
    // No dead zone: every pass sends a step.
    QCoro::waitFor(scheduler.configure({}, 0.0f, {}, {}));
    director::Subject subject;
    subject.boundingBox = QRectF(0.6, 0.4, 0.2, 0.2);
    double commandsPerSecond = 0;
    for (auto _ : state) {
        const std::size_t before = camera.received();
        QCoro::waitFor(scheduler.startFollowing("bench", subject));
        QCoro::waitFor(scheduler.start());
        QElapsedTimer window;
        window.start();
        while (window.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoro::waitFor(scheduler.stop());
        const double seconds = double(window.elapsed()) / 1000.0;
        commandsPerSecond = double(camera.received() - before) / seconds;
        subject.boundingBox.moveLeft(subject.boundingBox.left() > 0.5 ? 0.2 : 0.6);
    }
    state.counters["commands_per_s"] = commandsPerSecond;
    state.counters["acks_per_s"] = acksPerSecond;
    state.counters["vs_acks"] = commandsPerSecond / acksPerSecond;
}

} // namespace

BENCHMARK(PositionInquiry)->Arg(0)->Arg(1)->Iterations(2000)->UseRealTime();
BENCHMARK(FollowCommandRate)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
