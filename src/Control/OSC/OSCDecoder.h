// Reads one UDP datagram as one OSC message: every argument's size is first checked to lie inside
// the datagram, then liblo checks the padding, the type tags and every length. Bundles are
// refused, not unpacked. Any thread.
#pragma once

#include "Control/OSC/OSCMessage.h"

#include <QByteArrayView>

#include <expected>

namespace tessaroy::control {

enum class OSCDecodeError { malformed, bundle, notUtf8, tooLarge };

inline constexpr qsizetype maximumOSCDatagramSize = 65536;

std::expected<OSCMessage, OSCDecodeError> decodeOSCDatagram(QByteArrayView datagram);

} // namespace tessaroy::control
