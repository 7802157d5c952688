// One UDP datagram to the OSC port, as any sender on the network may send it: read by the
// listener, decoded and dispatched by the controller to a real output mapping manager. A float
// reaches the mapping only if finite and only from a mapped address, a datagram that does not decode
// is counted as dropped, and the mapping stays one a preset can store.
#include "Control/OSC/OSCController.h"
#include "Control/OSC/OSCDecoder.h"
#include "Support/EventLoop.h"
#include "Targets/FuzzCheck.h"
#include "Targets/FuzzMappingTarget.h"

#include <QUdpSocket>
#include <QtEndian>

#include <bit>
#include <cmath>

namespace tessaroy::fuzz {

namespace {

// Sent after the input on an address of its own: once it is applied, the input has been handled.
const QByteArray sentinelAddress = QByteArrayLiteral("/fuzz/sentinel\0\0");
constexpr float sentinelOpacity = 0.125F;

QByteArray sentinelDatagram()
{
    QByteArray datagram = sentinelAddress + QByteArrayLiteral(",f\0\0");
    const quint32 bits = qToBigEndian(std::bit_cast<quint32>(sentinelOpacity));
    datagram.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    return datagram;
}

// Whether the controller should make one edit for `message`, read as it reads it.
bool makesAnEdit(const control::OSCController& controller, const control::OSCMessage& message)
{
    const auto mapping = controller.parameterMappings().constFind(message.address);
    if (mapping == controller.parameterMappings().cend() || message.arguments.isEmpty())
        return false;
    const float* value = std::get_if<float>(&message.arguments.first());
    return value && std::isfinite(mapping->scaled(*value));
}

} // namespace

void fuzzOSCMessage(Bytes input)
{
    // The largest datagram UDP carries over IPv4.
    constexpr qsizetype largestDatagram = 65507;
    const QByteArray datagram(
        reinterpret_cast<const char*>(input.data()), std::min(qsizetype(input.size()), largestDatagram));

    FuzzMappingTarget target;
    control::OSCController controller;
    controller.port = 0;
    controller.setOutputMappingManager(&target);
    const QString sentinel = QString::fromLatin1(sentinelAddress.constData());
    controller.addParameterMapping(sentinel, control::OSCMappableParameter::opacity, {0, 1}, {0, 1});
    fuzzCheck(controller.startListening().has_value(), "the controller listens on loopback");

    const auto decoded = control::decodeOSCDatagram(datagram);
    const bool sameAsSentinel = decoded && decoded->address == sentinel;
    const int expectedEdits = (decoded && makesAnEdit(controller, *decoded) ? 1 : 0) + 1;

    QUdpSocket sender;
    fuzzCheck(
        sender.writeDatagram(datagram, QHostAddress::LocalHost, controller.boundPort()) == datagram.size(),
        "the datagram is sent");
    fuzzCheck(sender.writeDatagram(sentinelDatagram(), QHostAddress::LocalHost, controller.boundPort()) > 0,
        "the sentinel is sent");
    fuzzCheck(test::spinUntil([&] {
        return target.lastOpacity() == sentinelOpacity
            && target.edits() >= expectedEdits - (sameAsSentinel ? 1 : 0);
    }),
        "the controller handles the datagram and the sentinel behind it");

    // Both arrive in one batch or in two when they share the sentinel's address.
    if (!sameAsSentinel)
        fuzzCheck(target.edits() == expectedEdits,
            "a datagram makes an edit exactly when it maps to a finite value");
    fuzzCheck(controller.droppedDatagramCount() == (decoded ? 0U : 1U),
        "a datagram is dropped exactly when it does not decode");
    target.checkMappingStorable();
}

} // namespace tessaroy::fuzz
