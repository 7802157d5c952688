#include "Control/OSC/OSCReceiver.h"

#include "Control/OSC/OSCDecoder.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>

namespace tessaroy::control {

OSCReceiver::OSCReceiver(std::shared_ptr<OSCInbox> inbox, OSCListenSettings settings)
    : inbox_(std::move(inbox))
    , settings_(std::move(settings))
{
}

std::expected<quint16, QString> OSCReceiver::bind()
{
    socket_ = new QUdpSocket(this);
    if (!socket_->bind(settings_.bindAddress, settings_.port,
            QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return std::unexpected(socket_->errorString());
    connect(socket_, &QUdpSocket::readyRead, this, &OSCReceiver::readPending);
    connect(socket_, &QUdpSocket::errorOccurred, this, [this] { Q_EMIT failed(socket_->errorString()); });
    return socket_->localPort();
}

void OSCReceiver::readPending()
{
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (!isAllowed(datagram.senderAddress())) {
            inbox_->countDropped();
            continue;
        }
        std::expected<OSCMessage, OSCDecodeError> message = decodeOSCDatagram(datagram.data());
        if (!message) {
            inbox_->countDropped();
            continue;
        }
        if (inbox_->put(std::move(*message)))
            Q_EMIT messagesPending();
    }
}

bool OSCReceiver::isAllowed(const QHostAddress& sender) const
{
    if (settings_.allowedSenders.isEmpty())
        return true;
    return std::ranges::any_of(settings_.allowedSenders, [&sender](const QHostAddress& allowed) {
        return allowed.isEqual(sender, QHostAddress::TolerantConversion);
    });
}

} // namespace tessaroy::control
