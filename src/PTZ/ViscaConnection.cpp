/*
 * Turns socket signals and time-outs into one queue of events, which open() and inquire() read
 * through nextEvent() until one of them settles the call. Since both take from the same queue,
 * only one may wait at a time. Received packets pass accept(), which queues them only while
 * inquire() has set awaitedSequence_. The queue is made once and finished by close(), so a closed
 * connection is not opened again; a new link needs a new object.
 */
#include "PTZ/ViscaConnection.h"

#include "PTZ/ViscaIpPacket.h"
#include "PTZ/ViscaReply.h"

#include <QTcpSocket>
#include <QUdpSocket>

namespace tessaroy::ptz {

namespace {

// An answer comes after at most an acknowledgement and a completion; more is a camera misbehaving.
constexpr int viscaRepliesKeptPerInquiry = 8;

} // namespace

ViscaConnection::ViscaConnection(
    ConnectionMode mode, std::uint8_t cameraAddress, platform::Scheduler& timers, ReadinessObserver observer)
    : mode_(mode)
    , timers_(timers)
    , observer_(std::move(observer))
    , events_(std::make_shared<platform::Channel<Event>>())
    , cameraAddress_(cameraAddress)
{
}

ViscaConnection::~ViscaConnection()
{
    // Calls the observer if the link was still ready, so what the observer captures must outlive
    // this object.
    close();
}

QCoro::Task<PTZResult<void>> ViscaConnection::open(
    QString host, quint16 port, std::chrono::nanoseconds timeout)
{
    if (mode_ == ConnectionMode::udp)
        socket_ = std::make_unique<QUdpSocket>();
    else
        socket_ = std::make_unique<QTcpSocket>();
    QAbstractSocket* socket = socket_.get();
    // The handlers capture this. close() disconnects them before it gives up the socket, so none
    // of them runs on a destroyed connection.
    QObject::connect(socket, &QAbstractSocket::connected, socket, [this] {
        // Ready before the event goes out, so a send() made as soon as open() completes is not
        // refused.
        setReady(true);
        events_->send({Event::Kind::connected, {}, {}, 0});
    });
    QObject::connect(
        socket, &QAbstractSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError error) {
            // Nothing to read is no failure; nor, over UDP, is a camera not listening: its inquiry runs
            // out as if it were silent.
            if (error == QAbstractSocket::TemporaryError
                || (mode_ == ConnectionMode::udp && error == QAbstractSocket::ConnectionRefusedError))
                return;
            const QString reason = socket->errorString();
            // The same socket error means a failed opening before the link was ready and a broken
            // link afterwards.
            report(ready_ ? PTZError::communicationError(reason) : PTZError::connectionFailed(reason));
        });
    QObject::connect(
        socket, &QAbstractSocket::stateChanged, socket, [this](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::UnconnectedState)
                setReady(false);
        });
    QObject::connect(socket, &QIODevice::readyRead, socket, [this] {
        if (mode_ == ConnectionMode::udp)
            readDatagrams();
        else
            readStream();
    });

    std::uint64_t waitId = 0;
    // Started before connecting, so looking up the host name counts towards the time-out.
    auto timer = startWait(timeout, waitId);
    socket->connectToHost(host, port);
    while (true) {
        const auto event = co_await nextEvent(waitId);
        if (!event)
            co_return std::unexpected(PTZError::notConnected());
        switch (event->kind) {
        case Event::Kind::connected:
            co_return PTZResult<void> {};
        case Event::Kind::failed:
            // Without this the socket could still connect after the caller was told of the
            // failure.
            close();
            co_return std::unexpected(event->error);
        case Event::Kind::expired:
            close();
            co_return std::unexpected(PTZError::timeout());
        case Event::Kind::message:
            break;
        }
    }
}

PTZResult<void> ViscaConnection::send(const QByteArray& packet)
{
    if (!ready_)
        return std::unexpected(PTZError::notConnected());
    // A partial write counts as a failure, since part of a packet is of no use to the camera.
    if (socket_->write(packet) != packet.size())
        return std::unexpected(PTZError::communicationError(socket_->errorString()));
    // A TCP socket buffers what is written and would otherwise send it on a later pass of the
    // event loop; a UDP write goes out at once.
    if (mode_ == ConnectionMode::tcp)
        socket_->flush();
    return {};
}

QCoro::Task<PTZResult<QByteArray>> ViscaConnection::inquire(
    QByteArray payload, std::uint32_t sequenceNumber, qsizetype answerSize, std::chrono::nanoseconds timeout)
{
    // Events of earlier waits that nobody took.
    while (events_->tryReceive()) { }
    // Set before sending, because accept() drops whatever does not carry this number.
    awaitedSequence_ = sequenceNumber;
    repliesQueued_ = 0;
    // The wait is a coroutine of its own so that each co_return in it leads back to the one reset
    // below. Its captures by reference hold because this frame stays suspended until it finishes.
    auto result = co_await [&]() -> QCoro::Task<PTZResult<QByteArray>> {
        const auto sent = send(ViscaIpPacket::wrap(payload, sequenceNumber, ViscaIpPacket::inquiryType));
        if (!sent)
            co_return std::unexpected(sent.error());
        std::uint64_t waitId = 0;
        auto timer = startWait(timeout, waitId);
        while (true) {
            const auto event = co_await nextEvent(waitId);
            if (!event)
                co_return std::unexpected(PTZError::notConnected());
            switch (event->kind) {
            case Event::Kind::failed:
                co_return std::unexpected(event->error);
            case Event::Kind::expired:
                co_return std::unexpected(PTZError::timeout());
            case Event::Kind::connected:
                break;
            case Event::Kind::message:
                switch (ViscaReply::kind(event->payload, cameraAddress_)) {
                case ViscaReply::Kind::inquiryAnswer:
                    // An answer of another size is passed over and the wait goes on under the same
                    // timer: with answerSize 11, a 7-byte answer does not end it.
                    if (event->payload.size() == answerSize)
                        co_return event->payload;
                    break;
                case ViscaReply::Kind::error:
                    co_return std::unexpected(PTZError::commandFailed(ViscaReply::errorText(event->payload)));
                case ViscaReply::Kind::acknowledgement:
                case ViscaReply::Kind::completion:
                case ViscaReply::Kind::unrecognised:
                    break;
                }
                break;
            }
        }
    }();
    awaitedSequence_.reset();
    co_return result;
}

void ViscaConnection::close()
{
    if (socket_) {
        // Before abort(), which emits signals at once and would otherwise re-enter the handlers.
        QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
        socket_->abort();
        // Later: close() may run inside one of the socket's own signals.
        socket_.release()->deleteLater();
    }
    // The stateChanged handler is disconnected by now, so the observer learns of the end from
    // here.
    setReady(false);
    events_->finish();
}

QCoro::Task<std::optional<ViscaConnection::Event>> ViscaConnection::nextEvent(std::uint64_t waitId)
{
    // The channel outlives a close() that happens while we wait.
    auto events = events_;
    while (true) {
        auto event = co_await events->receive();
        // A timer may fire just as its wait ends and leave its event behind. Wait 3 that finds the
        // expiry of wait 2 ignores it and keeps waiting.
        if (!event || event->kind != Event::Kind::expired || event->waitId == waitId)
            co_return event;
    }
}

platform::TimerHandle ViscaConnection::startWait(std::chrono::nanoseconds timeout, std::uint64_t& waitId)
{
    // Numbers start at 1; the 0 in other events belongs to no wait.
    waitId = ++waitCount_;
    // Captures the queue and the number but not this, so a late callback does not touch a
    // destroyed connection.
    return timers_.scheduleOnce(timeout, [events = events_, id = waitId] {
        events->send({Event::Kind::expired, {}, {}, id});
    });
}

void ViscaConnection::readDatagrams()
{
    auto* socket = static_cast<QUdpSocket*>(socket_.get());
    constexpr qint64 largestPacket = ViscaIpPacket::headerSize + ViscaIpPacket::maxPayloadSize;
    // At least one read each time, even when the socket woke for no datagram (the refusal of a port
    // nobody listens on): until it reads, the socket tells of no datagram again.
    do {
        // One byte more than any valid packet, so an oversized datagram shows in its size.
        QByteArray datagram(largestPacket + 1, Qt::Uninitialized);
        const qint64 read = socket->readDatagram(datagram.data(), datagram.size());
        if (read < 0)
            return;
        // The limit is 72 bytes (8 + 64), so anything larger reads as 73 and is dropped. The
        // continue still evaluates the loop condition, so the datagrams behind it are read.
        if (read > largestPacket)
            continue;
        datagram.truncate(read);
        if (auto packet = ViscaIpPacket::parse(datagram))
            accept(std::move(*packet));
    } while (socket->hasPendingDatagrams());
}

void ViscaConnection::readStream()
{
    auto packets = framer_.append(socket_->readAll());
    if (!packets) {
        // Queued before close() finishes the events, so that the reason comes ahead of the end.
        report(PTZError::communicationError(QStringLiteral("Invalid reply framing")));
        close();
        return;
    }
    for (auto& packet : *packets)
        accept(std::move(packet));
}

void ViscaConnection::accept(ViscaIpPacket packet)
{
    // An empty awaitedSequence_ equals no number, so between inquiries everything is dropped.
    // During inquiry 7 a late reply to 6 is dropped too, as is a ninth reply to 7.
    if (packet.sequenceNumber != awaitedSequence_ || repliesQueued_ >= viscaRepliesKeptPerInquiry)
        return;
    ++repliesQueued_;
    events_->send({Event::Kind::message, std::move(packet.payload), {}, 0});
}

void ViscaConnection::report(PTZError error)
{
    events_->send({Event::Kind::failed, {}, std::move(error), 0});
}

void ViscaConnection::setReady(bool ready)
{
    // Several paths report the same end, such as the socket's state change and then close(); the
    // observer hears of it once.
    if (ready_ == ready)
        return;
    ready_ = ready;
    if (observer_)
        observer_(ready);
}

} // namespace tessaroy::ptz
