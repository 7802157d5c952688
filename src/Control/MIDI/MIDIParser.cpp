/*
 * Turns raw MIDI bytes into messages in one pass. parseMIDIBytes holds the current status and up
 * to two data bytes; once dataLength is satisfied, message builds a result or drops the data. This
 * state is local to the call, so each run of bytes must hold whole messages, beginning with a
 * status.
 */
#include "Control/MIDI/MIDIParser.h"

#include <optional>

namespace tessaroy::control {

namespace {

// Data bytes that follow a channel status.
int dataLength(quint8 status)
{
    const quint8 kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

std::optional<MIDIMessage> message(quint8 status, quint8 first, quint8 second)
{
    const quint8 channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0xB0: return MIDIMessage {MIDIMessage::Kind::controlChange, channel, first, second};
    case 0x90:
        if (second != 0)
            return MIDIMessage {MIDIMessage::Kind::noteOn, channel, first, second};
        // A note-on with velocity 0 is a note-off, so notes can be released under running status:
        // 90 3C 40 3C 00 gives note 60 on at 64, then off.
        return MIDIMessage {MIDIMessage::Kind::noteOff, channel, first, 0};
    case 0x80: return MIDIMessage {MIDIMessage::Kind::noteOff, channel, first, 0};
    default: return std::nullopt;
    }
}

} // namespace

QList<MIDIMessage> parseMIDIBytes(QByteArrayView bytes)
{
    QList<MIDIMessage> messages;
    std::optional<quint8> runningStatus;
    quint8 data[2] = {0, 0};
    int collected = 0;
    for (const char raw : bytes) {
        const auto byte = static_cast<quint8>(raw);
        if (byte >= 0xF8)
            continue;
        if (byte >= 0xF0) {
            runningStatus.reset();
            collected = 0;
            continue;
        }
        if (byte >= 0x80) {
            runningStatus = byte;
            collected = 0;
            continue;
        }
        if (!runningStatus)
            continue;
        data[collected++] = byte;
        if (collected < dataLength(*runningStatus))
            continue;
        // Only the count restarts; the status stays for data that follows without a new one.
        collected = 0;
        if (const std::optional<MIDIMessage> parsed = message(*runningStatus, data[0], data[1]))
            messages.append(*parsed);
    }
    return messages;
}

} // namespace tessaroy::control
