// One received OSC message: its address exactly as sent and its arguments in tag order. Floats,
// 32-bit integers and texts keep their values; any other tag keeps only its letter, so that a later
// argument is never read out of another's data. A plain value; any thread.
#pragma once

#include <QList>
#include <QString>

#include <variant>

namespace tessaroy::control {

struct OSCOtherArgument {
    char tag = 0;
    friend bool operator==(const OSCOtherArgument&, const OSCOtherArgument&) = default;
};

using OSCArgument = std::variant<float, qint32, QString, OSCOtherArgument>;

struct OSCMessage {
    QString address;
    QList<OSCArgument> arguments;
    friend bool operator==(const OSCMessage&, const OSCMessage&) = default;
};

} // namespace tessaroy::control
