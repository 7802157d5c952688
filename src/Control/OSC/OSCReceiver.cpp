/*
 * Binds one UDP socket per address and reads each from its readyRead signal. A datagram passes the
 * access check, then the new-sender check, then the decoder, and ends in the shared inbox or in
 * one of its counters. The sockets are children of the receiver, so they move between threads and
 * are destroyed with it.
 */
#include "Control/OSC/OSCReceiver.h"

#include "Control/OSC/OSCDecoder.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace tessaroy::control {

OSCReceiver::OSCReceiver(std::shared_ptr<OSCInbox> inbox, OSCListenSettings settings)
    : inbox_(std::move(inbox))
    , settings_(std::move(settings))
{
}

std::expected<OSCBinding, QString> OSCReceiver::bind()
{
    // Starts with the configured port. With port 0 the system picks one, say 50000, and the next
    // address is then bound to 50000 as well.
    OSCBinding binding {settings_.port, {}};
    for (const QHostAddress& address : settings_.access.bindAddresses()) {
        auto* socket = new QUdpSocket(this);
        if (!socket->bind(
                address, binding.port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            // A machine without IPv6 still listens on IPv4 loopback; any other refusal is a failure.
            const bool noSuchFamily = !binding.addresses.isEmpty()
                && (socket->error() == QAbstractSocket::UnsupportedSocketOperationError
                    || socket->error() == QAbstractSocket::SocketAddressNotAvailableError);
            // Copied before the delete, because the text comes from the socket.
            const QString error = socket->errorString();
            delete socket;
            if (noSuchFamily)
                continue;
            return std::unexpected(error);
        }
        connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readPending(socket); });
        connect(socket, &QUdpSocket::errorOccurred, this,
            [this, socket] { Q_EMIT failed(socket->errorString()); });
        // Every further socket takes the port the first was given.
        binding.port = socket->localPort();
        binding.addresses.append(socket->localAddress());
    }
    return binding;
}

void OSCReceiver::readPending(QUdpSocket* socket)
{
    // Reads until nothing is pending, because Qt does not signal readyRead for later datagrams
    // while one is left unread.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (!datagram.isValid()) {
            Q_EMIT receiveFailed(socket->errorString());
            return;
        }
        if (!settings_.access.admits(datagram.senderAddress())) {
            inbox_->countRefused();
            continue;
        }
        // Noted before decoding, so a sender whose first datagram is malformed is still told as
        // new.
        const QPair sender(datagram.senderAddress(), quint16(datagram.senderPort()));
        if (knownSenders_.size() < maximumKnownSenders && !knownSenders_.contains(sender)) {
            knownSenders_.insert(sender);
            Q_EMIT newConnection();
        }
        std::expected<OSCMessage, OSCDecodeError> message = decodeOSCDatagram(datagram.data());
        if (!message) {
            inbox_->countDropped();
            continue;
        }
        // Five messages arriving before the main thread takes any give one signal, from the first.
        if (inbox_->put(std::move(*message)))
            Q_EMIT messagesPending();
    }
}

} // namespace tessaroy::control
