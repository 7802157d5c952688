// The UDP sockets of the OSC listener and what runs on their thread: one socket per address the
// access binds, all on one port; each datagram from a sender the access admits is decoded there and
// left in the inbox, and the main thread hears once per batch. Refused senders and malformed
// datagrams are only counted. The first datagram of each admitted sender (address and port, as a
// connection would be) is told as a new connection. Lives on the listener's thread.
#pragma once

#include "Control/OSC/OSCAccess.h"
#include "Control/OSC/OSCInbox.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>

#include <expected>
#include <memory>

class QUdpSocket;

namespace tessaroy::control {

struct OSCListenSettings {
    quint16 port = 8000;
    OSCAccess access;
};

// Where the listener ended up: the port and the local address of each socket.
struct OSCBinding {
    quint16 port = 0;
    QList<QHostAddress> addresses;
};

class OSCReceiver final : public QObject {
    Q_OBJECT
public:
    OSCReceiver(std::shared_ptr<OSCInbox> inbox, OSCListenSettings settings);

    // On the receiver's thread: where it is bound, or why binding failed.
    std::expected<OSCBinding, QString> bind();

Q_SIGNALS:
    void messagesPending();
    void newConnection();
    // A read failed; the socket is read again at its next datagram.
    void receiveFailed(const QString& error);
    void failed(const QString& error);

private:
    // Senders choose their ports; past this many, new ones are no longer told.
    static constexpr qsizetype maximumKnownSenders = 256;

    void readPending(QUdpSocket* socket);

    std::shared_ptr<OSCInbox> inbox_;
    OSCListenSettings settings_;
    QSet<QPair<QHostAddress, quint16>> knownSenders_;
};

} // namespace tessaroy::control
