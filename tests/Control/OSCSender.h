// Sends OSC messages to a loopback port the way a control app does, one per datagram.
#pragma once

#include <QHostAddress>
#include <QUdpSocket>

#include <QtEndian>

namespace tessaroy::test {

class OSCSender {
public:
    explicit OSCSender(quint16 port, QHostAddress to = QHostAddress::LocalHost)
        : port_(port)
        , to_(std::move(to))
    {
    }

    // Ends the text with at least one null and fills it up to a multiple of four bytes, as OSC
    // strings need: "/a" becomes 4 bytes, while "/abc", already 4 long, becomes 8.
    static QByteArray padded(QByteArray text)
    {
        text.append('\0');
        while (text.size() % 4 != 0)
            text.append('\0');
        return text;
    }
    static QByteArray floatMessage(const QByteArray& address, float value)
    {
        QByteArray datagram = padded(address) + padded(",f");
        // OSC numbers are big-endian. The float's bit pattern is swapped as an integer: 1.0F is
        // 0x3F800000 and goes out as 3F 80 00 00.
        const quint32 bits = qToBigEndian(std::bit_cast<quint32>(value));
        datagram.append(reinterpret_cast<const char*>(&bits), 4);
        return datagram;
    }
    static QByteArray integerMessage(const QByteArray& address, qint32 value)
    {
        QByteArray datagram = padded(address) + padded(",i");
        const qint32 big = qToBigEndian(value);
        datagram.append(reinterpret_cast<const char*>(&big), 4);
        return datagram;
    }

    bool send(const QByteArray& datagram)
    {
        // A failed write returns -1, which equals no size, so it gives false. True means that the
        // socket took the datagram, not that a receiver got it.
        return socket_.writeDatagram(datagram, to_, port_) == datagram.size();
    }
    bool sendFloat(const QByteArray& address, float value) { return send(floatMessage(address, value)); }

    QUdpSocket& socket() { return socket_; }

private:
    quint16 port_;
    QHostAddress to_;
    QUdpSocket socket_;
};

} // namespace tessaroy::test
