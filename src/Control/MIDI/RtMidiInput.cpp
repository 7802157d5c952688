/*
 * Opens an RtMidi client once, in the constructor, and connects it to one source at a time by
 * name. Afterwards either midi_ or unavailable_ is set, and the other methods test midi_ before
 * using it. Incoming bytes go from deliver, on RtMidi's thread, through a queued post to the
 * received callback.
 */
#include "Control/MIDI/RtMidiInput.h"

#include "Platform/Runtime/QueuedPost.h"

#include <QFileInfo>

#include <RtMidi.h>

namespace tessaroy::control {

namespace {

void ignoreErrors(RtMidiError::Type, const std::string&, void*) { }

} // namespace

RtMidiInput::RtMidiInput()
{
    if (!QFileInfo::exists(QString::fromLatin1(sequencerDevice))) {
        unavailable_ = QStringLiteral("this machine has no MIDI sequencer (%1 is missing)")
                           .arg(QString::fromLatin1(sequencerDevice));
        return;
    }
    try {
        midi_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, "Tessaroy");
        // With this callback set, RtMidi reports errors to it instead of throwing, so connect must
        // also check isPortOpen. Construction comes before it and can still throw.
        midi_->setErrorCallback(&ignoreErrors, nullptr);
        midi_->ignoreTypes(true, true, true);
        // RtMidi keeps this pointer, so the object must stay at one address while midi_ lives.
        midi_->setCallback(&RtMidiInput::deliver, this);
    } catch (const RtMidiError& error) {
        midi_.reset();
        unavailable_ = QString::fromStdString(error.getMessage());
    }
}

RtMidiInput::~RtMidiInput() = default;

QStringList RtMidiInput::sourceNames()
{
    QStringList names;
    if (!midi_)
        return names;
    const unsigned int count = midi_->getPortCount();
    for (unsigned int index = 0; index < count; ++index) {
        const std::string name = midi_->getPortName(index);
        if (!name.empty())
            names.append(QString::fromStdString(name));
    }
    return names;
}

std::expected<void, QString> RtMidiInput::connect(const QString& sourceName)
{
    if (!midi_)
        return std::unexpected(unavailable_.value_or(QString()));
    // The old connection is closed before the search, so a failed connect leaves none open. Of
    // several sources with the same name, the first is taken.
    disconnect();
    const unsigned int count = midi_->getPortCount();
    for (unsigned int index = 0; index < count; ++index) {
        if (QString::fromStdString(midi_->getPortName(index)) != sourceName)
            continue;
        try {
            midi_->openPort(index, "Tessaroy Input");
        } catch (const RtMidiError& error) {
            return std::unexpected(QString::fromStdString(error.getMessage()));
        }
        if (!midi_->isPortOpen())
            return std::unexpected(QStringLiteral("the sequencer did not connect the port"));
        return {};
    }
    return std::unexpected(QStringLiteral("no such MIDI source"));
}

void RtMidiInput::disconnect()
{
    if (midi_ && midi_->isPortOpen())
        midi_->closePort();
}

// On RtMidi's thread.
void RtMidiInput::deliver(double, std::vector<unsigned char>* message, void* input)
{
    auto* self = static_cast<RtMidiInput*>(input);
    // The vector belongs to RtMidi and is valid only during the callback, hence the copy.
    QByteArray bytes(reinterpret_cast<const char*>(message->data()), static_cast<qsizetype>(message->size()));
    platform::postQueued(&self->mainThread_, [self, bytes = std::move(bytes)] {
        if (self->received)
            self->received(bytes);
    });
}

} // namespace tessaroy::control
