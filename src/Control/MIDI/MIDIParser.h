// Reads every message in a run of MIDI bytes, with running status: the control changes and notes,
// in order. Other channel messages are read past and dropped; system real-time bytes may appear
// anywhere and change nothing; system common and exclusive messages end the running status; a
// status byte cuts short a message still waiting for its data. Any thread.
#pragma once

#include "Control/MIDI/MIDIMessage.h"

#include <QByteArrayView>
#include <QList>

namespace tessaroy::control {

QList<MIDIMessage> parseMIDIBytes(QByteArrayView bytes);

} // namespace tessaroy::control
