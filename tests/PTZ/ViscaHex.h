// VISCA bytes written as hex text, the way the protocol's tables show them.
#pragma once

#include <QByteArray>

namespace tessaroy::test {

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace tessaroy::test
