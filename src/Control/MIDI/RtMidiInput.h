// The MIDI input on the ALSA sequencer through RtMidi: the client "Tessaroy" with its port
// "Tessaroy Input". Messages arrive on RtMidi's thread and are handed to the main thread in order.
// Unavailable, with the reason, where the machine has no sequencer. Main thread only.
#pragma once

#include "Control/MIDI/MIDIInput.h"

#include <QObject>

#include <memory>

class RtMidiIn;

namespace tessaroy::control {

class RtMidiInput final : public MIDIInput {
public:
    static constexpr const char* sequencerDevice = "/dev/snd/seq";

    RtMidiInput();
    ~RtMidiInput() override;

    std::optional<QString> unavailableReason() const override { return unavailable_; }
    QStringList sourceNames() override;
    std::expected<void, QString> connect(const QString& sourceName) override;
    void disconnect() override;

private:
    static void deliver(double timeStamp, std::vector<unsigned char>* message, void* input);

    std::optional<QString> unavailable_;
    // Receives the hand-overs on the main thread; pending ones end with it.
    QObject mainThread_;
    // Declared last: closed, and its thread joined, before anything it calls into goes.
    std::unique_ptr<RtMidiIn> midi_;
};

} // namespace tessaroy::control
