// The UDP socket of the OSC listener and what runs on its thread: each datagram from an allowed
// sender is decoded there and left in the inbox; the main thread hears once per batch.
// Lives on the listener's thread.
#pragma once

#include "Control/OSC/OSCInbox.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

#include <expected>
#include <memory>

class QUdpSocket;

namespace tessaroy::control {

struct OSCListenSettings {
    quint16 port = 8000;
    QHostAddress bindAddress {QHostAddress::Any};
    // Empty: every sender.
    QList<QHostAddress> allowedSenders;
};

class OSCReceiver final : public QObject {
    Q_OBJECT
public:
    OSCReceiver(std::shared_ptr<OSCInbox> inbox, OSCListenSettings settings);

    // On the receiver's thread: the bound port, or why binding failed.
    std::expected<quint16, QString> bind();

Q_SIGNALS:
    void messagesPending();
    void failed(const QString& error);

private:
    void readPending();
    bool isAllowed(const QHostAddress& sender) const;

    std::shared_ptr<OSCInbox> inbox_;
    OSCListenSettings settings_;
    QUdpSocket* socket_ = nullptr;
};

} // namespace tessaroy::control
