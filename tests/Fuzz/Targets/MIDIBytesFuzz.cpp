// A run of bytes from a MIDI device, as the sequencer hands it over: read by the parser and
// applied by the controller to a real output mapping manager. The messages read are whole 7-bit
// channel messages, real-time bytes anywhere change nothing, each mapped control change or note
// makes exactly one edit with finite values, and the mapping stays one a preset can store.
#include "Control/FakeMIDIInput.h"
#include "Control/MIDI/MIDIController.h"
#include "Control/MIDI/MIDIParser.h"
#include "Targets/FuzzCheck.h"
#include "Targets/FuzzMappingTarget.h"

namespace tessaroy::fuzz {

namespace {

// The first note that chooses a preset, and the controller that chooses one by its value.
constexpr quint8 firstPresetNote = 36;
constexpr quint8 presetController = 20;

// The edits the controller's table asks for, read from the table as it stands.
int expectedEdits(const control::MIDIController& controller, const QList<control::MIDIMessage>& messages,
    qsizetype presetCount)
{
    using Kind = control::MIDIMessage::Kind;
    const auto& table = controller.parameterMappings();
    int edits = 0;
    for (const control::MIDIMessage& message : messages) {
        if (message.kind == Kind::controlChange) {
            const auto mapping = table.constFind(message.number);
            if (mapping == table.cend())
                continue;
            const bool choosesPreset = mapping->parameter == control::MIDIMappableParameter::preset;
            edits += !choosesPreset || control::presetIndex(mapping->scaled(message.value), presetCount) ? 1
                                                                                                         : 0;
        } else if (message.kind == Kind::noteOn) {
            const auto mapping = table.constFind(quint8(128 + message.number));
            if (mapping != table.cend() && mapping->parameter == control::MIDIMappableParameter::preset
                && control::presetIndex(float(message.number) - mapping->outputRange.min, presetCount))
                ++edits;
        }
    }
    return edits;
}

} // namespace

void fuzzMIDIBytes(Bytes input)
{
    const QByteArray bytes(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));
    const QList<control::MIDIMessage> messages = control::parseMIDIBytes(bytes);

    qsizetype dataBytes = 0;
    QByteArray withoutRealTime;
    for (const char byte : bytes) {
        dataBytes += quint8(byte) < 0x80 ? 1 : 0;
        if (quint8(byte) < 0xF8)
            withoutRealTime.append(byte);
    }
    fuzzCheck(control::parseMIDIBytes(withoutRealTime) == messages, "real-time bytes change no message");
    // Program changes and channel pressure take one data byte, every other message two.
    fuzzCheck(messages.size() <= dataBytes / 2, "each message read takes two data bytes");
    for (const control::MIDIMessage& message : messages) {
        fuzzCheck(message.channel < 16 && message.number < 128 && message.value < 128,
            "a message's channel and data are in range");
        fuzzCheck((message.kind == control::MIDIMessage::Kind::noteOff)
                == (message.kind != control::MIDIMessage::Kind::controlChange && message.value == 0),
            "a note with no velocity is a note-off");
    }

    test::FakeMIDIInput::State state;
    auto fakeInput = std::make_unique<test::FakeMIDIInput>(state);
    test::FakeMIDIInput& device = *fakeInput;
    FuzzMappingTarget target;
    control::MIDIController controller(std::move(fakeInput));
    controller.setOutputMappingManager(&target);
    controller.addParameterMapping(quint8(128 + firstPresetNote), control::MIDIMappableParameter::preset,
        {float(firstPresetNote), float(firstPresetNote)});
    controller.addParameterMapping(presetController, control::MIDIMappableParameter::preset, {0, 8});
    const int expected = expectedEdits(controller, messages, target.presets().size());
    device.send(bytes);
    fuzzCheck(target.edits() == expected, "each mapped message makes exactly one edit");
    target.checkMappingStorable();
}

} // namespace tessaroy::fuzz
