// A channel message that the MIDI controller acts on. A note-on with velocity 0 is a note-off.
#pragma once

#include <QtGlobal>

namespace tessaroy::control {

struct MIDIMessage {
    enum class Kind { controlChange, noteOn, noteOff };

    Kind kind = Kind::controlChange;
    // 0 to 15; MIDI channel 1 is 0.
    quint8 channel = 0;
    // Controller number or note.
    quint8 number = 0;
    // Controller value or velocity; 0 for a note-off.
    quint8 value = 0;

    friend bool operator==(const MIDIMessage&, const MIDIMessage&) = default;
};

} // namespace tessaroy::control
