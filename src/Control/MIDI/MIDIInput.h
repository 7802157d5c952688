// The MIDI input port of the program: the sources it can be connected to, named by their ports, and
// the bytes that arrive from the connected one, delivered on the main thread. The real one is the
// ALSA sequencer through RtMidi; tests send bytes through a fake. Main thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

namespace tessaroy::control {

class MIDIInput {
public:
    virtual ~MIDIInput() = default;

    // Why the sequencer client could not be made, so that there is no MIDI here; none when there is.
    virtual std::optional<QString> unavailableReason() const = 0;
    virtual QStringList sourceNames() = 0;
    virtual std::expected<void, QString> connect(const QString& sourceName) = 0;
    virtual void disconnect() = 0;

    std::function<void(const QByteArray&)> received;
};

} // namespace tessaroy::control
