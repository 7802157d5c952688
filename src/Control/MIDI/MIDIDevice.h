// A MIDI source as the device list shows it; its port name is its id. Equal when the ids are.
#pragma once

#include <QString>

namespace tessaroy::control {

struct MIDIDevice {
    QString id;
    QString name;
    // As the scan found it: never connected; the controller says what is.
    bool isConnected = false;

    friend bool operator==(const MIDIDevice& left, const MIDIDevice& right) { return left.id == right.id; }
};

} // namespace tessaroy::control
