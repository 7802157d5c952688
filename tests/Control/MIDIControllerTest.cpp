/*
 * Feeds raw MIDI bytes through a fake input into MIDIController and compares the calls that reach
 * a recording mapping target. Control changes and notes share one mapping table, which decides the
 * parameter and the output range for each message. Further tests cover choosing, connecting and
 * losing devices, where the fake input's state shows what is really connected. The last two build
 * the controller without the fixture, to start it with no sequencer or no sources.
 */
#include "Control/MIDI/MIDIController.h"

#include "Control/FakeMIDIInput.h"
#include "Control/RecordingMappingTarget.h"

#include "Control/CaseName.h"
#include "Platform/Log/LogCapture.h"

#include <gtest/gtest.h>

using tessaroy::control::MIDIController;
using tessaroy::control::MIDIDevice;
using tessaroy::control::MIDIMappableParameter;
using tessaroy::test::FakeMIDIInput;
using tessaroy::test::MappingCall;
using tessaroy::test::RecordingMappingTarget;

namespace {

class MIDIControllerTest : public ::testing::Test {
protected:
    MIDIControllerTest()
    {
        // Set before the controller is built, because tests read the device list without scanning
        // first.
        midi.sources
            = {QStringLiteral("Keyboard:Keyboard MIDI 1 24:0"), QStringLiteral("Pads:Pads MIDI 1 28:0")};
        auto fake = std::make_unique<FakeMIDIInput>(midi);
        // Kept for sending bytes after ownership has moved to the controller; valid only while the
        // controller lives.
        input = fake.get();
        controller.emplace(std::move(fake));
        controller->setOutputMappingManager(&target);
    }

    // Needs no connected device, since the fake input passes bytes on regardless. Clearing first
    // leaves only the calls made by these bytes.
    std::vector<MappingCall> callsFor(const QByteArray& bytes)
    {
        target.calls.clear();
        input->send(bytes);
        return target.calls;
    }

    FakeMIDIInput::State midi;
    FakeMIDIInput* input = nullptr;
    RecordingMappingTarget target;
    // Destroyed before the target and the MIDI state, which are declared above it.
    std::optional<MIDIController> controller;
};

struct MappingCase {
    const char* name;
    QByteArray bytes;
    std::vector<MappingCall> expected;
};

class MIDIMappingCase : public MIDIControllerTest, public ::testing::WithParamInterface<MappingCase> { };

TEST_P(MIDIMappingCase, scalesTheValueIntoTheOutputRange)
{
    // Gives y a value of its own, so the position cases show that changing x leaves y alone.
    target.mapping.position = {0.5, 0.75};
    EXPECT_EQ(callsFor(GetParam().bytes), GetParam().expected) << GetParam().name;
}

// A value v becomes min + v / 127 * (max - min). For rotation, from -180 to 180, 63 gives about
// -1.417 and 64 about 1.417, so no value lands exactly on zero. The low half of the status byte is
// the channel, which is ignored. In the running status case the second pair, 0A 40, has no status
// byte and reuses B0.
INSTANTIATE_TEST_SUITE_P(ControlChanges, MIDIMappingCase,
    ::testing::Values(MappingCase {"opacity none", QByteArray::fromHex("B00700"), {{"setOpacity", 0.0F}}},
        MappingCase {"opacity full", QByteArray::fromHex("B0077F"), {{"setOpacity", 1.0F}}},
        MappingCase {"scale least", QByteArray::fromHex("B00100"), {{"setScale", 0.10000000149011612}}},
        MappingCase {"scale most", QByteArray::fromHex("B0017F"), {{"setScale", 3.0}}},
        MappingCase {"rotation below the middle", QByteArray::fromHex("B04A3F"),
            {{"setRotation", -1.417327880859375F}}},
        MappingCase {"rotation above the middle", QByteArray::fromHex("B04A40"),
            {{"setRotation", 1.417327880859375F}}},
        MappingCase {
            "x keeps y", QByteArray::fromHex("B00A40"), {{"setPosition", QPointF(0.5039370059967041, 0.75)}}},
        MappingCase {"any channel", QByteArray::fromHex("BC077F"), {{"setOpacity", 1.0F}}},
        MappingCase {"unmapped controller", QByteArray::fromHex("B00240"), {}},
        MappingCase {"note without a mapping", QByteArray::fromHex("903C40"), {}},
        MappingCase {"running status", QByteArray::fromHex("B007000A40"),
            {{"setOpacity", 0.0F}, {"setPosition", QPointF(0.5039370059967041, 0.75)}}}),
    tessaroy::test::CaseName());

struct NoteCase {
    const char* name;
    quint8 note;
    // The lower end of the output range, which for a note is the note number that selects the
    // first preset.
    float min;
    std::vector<MappingCall> expected;
};

class MIDINoteCase : public MIDIControllerTest, public ::testing::WithParamInterface<NoteCase> { };

TEST_P(MIDINoteCase, selectsThePresetAtTheNoteLessTheMinimum)
{
    const NoteCase& note = GetParam();
    target.makePresets(6);
    // Notes are stored at 128 plus the note number, above the controller numbers 0 to 127, so note
    // 40 has key 168. The range's upper end is 0 here and plays no part for notes.
    controller->addParameterMapping(quint8(128 + note.note), MIDIMappableParameter::preset, {note.min, 0});
    EXPECT_EQ(callsFor(QByteArray::fromHex("90") + char(note.note) + char(100)), note.expected) << note.name;
}

// The difference is cut towards zero: 40 - 36.5 = 3.5 selects P3, and 36 - 36.5 = -0.5 still
// selects P0. With six presets, 42 - 36 = 6 is one too far and 30 - 36 = -6 is below the first, so
// neither applies anything.
INSTANTIATE_TEST_SUITE_P(Notes, MIDINoteCase,
    ::testing::Values(NoteCase {"whole", 40, 36, {{"applyPreset", "P4"}}},
        NoteCase {"half truncated", 40, 36.5F, {{"applyPreset", "P3"}}},
        NoteCase {"below zero truncated to zero", 36, 36.5F, {{"applyPreset", "P0"}}},
        NoteCase {"one past the last", 42, 36, {}}, NoteCase {"below the first", 30, 36, {}}),
    tessaroy::test::CaseName());

TEST_F(MIDIControllerTest, startsWithTheDefaultTable)
{
    const auto& table = controller->parameterMappings();
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table.value(1).parameter, MIDIMappableParameter::scale);
    EXPECT_EQ(table.value(7).parameter, MIDIMappableParameter::opacity);
    EXPECT_EQ(table.value(10).parameter, MIDIMappableParameter::positionX);
    EXPECT_EQ(table.value(74).outputRange.min, -180.0F);
}

TEST_F(MIDIControllerTest, aNoteMappedToAnotherParameterOrANoteOffAppliesNothing)
{
    target.makePresets(6);
    // Note 40 is hex 28 in the bytes below. A note can only select presets, so mapping it to
    // opacity has no effect.
    controller->addParameterMapping(128 + 40, MIDIMappableParameter::opacity, {36, 0});
    EXPECT_TRUE(callsFor(QByteArray::fromHex("902840")).empty());
    controller->addParameterMapping(128 + 41, MIDIMappableParameter::preset, {36, 0});
    // A note-on with velocity 0 counts as a note-off, so it must be as silent as the real note-off
    // on the next line.
    EXPECT_TRUE(callsFor(QByteArray::fromHex("902900")).empty());
    EXPECT_TRUE(callsFor(QByteArray::fromHex("802940")).empty());
}

TEST_F(MIDIControllerTest, aControlChangeMappedToPresetAppliesThePresetItsValueSelects)
{
    target.makePresets(6);
    // Controller 20 is hex 14. Its values spread over 0 to 12.7: 50 gives 50 / 127 * 12.7 = 5 and
    // selects P5, while 127 gives 12.7, cut to 12, which is beyond the six presets.
    controller->addParameterMapping(20, MIDIMappableParameter::preset, {0, 12.7F});
    EXPECT_EQ(callsFor(QByteArray::fromHex("B01432")), (std::vector<MappingCall> {{"applyPreset", "P5"}}));
    EXPECT_EQ(callsFor(QByteArray::fromHex("B01400")), (std::vector<MappingCall> {{"applyPreset", "P0"}}));
    EXPECT_TRUE(callsFor(QByteArray::fromHex("B0147F")).empty());
}

TEST_F(MIDIControllerTest, aReplacedMappingDrivesItsNewParameter)
{
    // Controller 7 drives opacity by default. A second mapping for the same number replaces the
    // first, so only the size call is made.
    controller->addParameterMapping(7, MIDIMappableParameter::sizeWidth, {0, 1});
    // Removing a number that has no mapping does nothing.
    controller->removeParameterMapping(99);
    EXPECT_EQ(
        callsFor(QByteArray::fromHex("B0077F")), (std::vector<MappingCall> {{"setSize", QSizeF(1, 1)}}));
}

TEST_F(MIDIControllerTest, learnModeOnlyLogs)
{
    target.makePresets(6);
    controller->addParameterMapping(128 + 40, MIDIMappableParameter::preset, {36, 0});
    // Both messages below have a mapping that would otherwise apply, so the empty results come
    // from learn mode alone.
    controller->learnMode = true;
    EXPECT_TRUE(callsFor(QByteArray::fromHex("B00764")).empty());
    EXPECT_TRUE(callsFor(QByteArray::fromHex("902840")).empty());
}

TEST_F(MIDIControllerTest, withoutAManagerNothingIsApplied)
{
    controller->setOutputMappingManager(nullptr);
    EXPECT_TRUE(callsFor(QByteArray::fromHex("B00764")).empty());
}

TEST_F(MIDIControllerTest, listsTheSourcesAndConnectsOne)
{
    ASSERT_EQ(controller->availableDevices->size(), 2);
    const MIDIDevice pads = controller->availableDevices->at(1);
    EXPECT_EQ(pads.name, QStringLiteral("Pads:Pads MIDI 1 28:0"));
    // Connecting directly also switches the controller on, and disconnecting below undoes all of
    // it together.
    ASSERT_TRUE(controller->connectToDevice(pads));
    EXPECT_TRUE(controller->isConnected);
    EXPECT_TRUE(controller->isEnabled);
    EXPECT_EQ(controller->selectedDevice.get(), pads);
    EXPECT_EQ(midi.connected, pads.id);

    controller->disconnectCurrentDevice();
    EXPECT_FALSE(controller->isEnabled);
    EXPECT_FALSE(controller->isConnected);
    EXPECT_FALSE(controller->selectedDevice->has_value());
}

TEST_F(MIDIControllerTest, onlyTheChosenDeviceIsEverConnected)
{
    midi.sources.prepend(QStringLiteral("Midi Through:Midi Through Port-0 14:0"));
    // The list only follows the sources after a scan. The added port moves Pads from index 1 to
    // index 2.
    controller->scanForDevices();
    const auto unchosen = controller->connectChosenDevice();
    ASSERT_FALSE(unchosen);
    EXPECT_EQ(unchosen.error(), QStringLiteral("No MIDI device is chosen, so none is connected"));
    // With sources present but no choice made, the controller must not fall back to the first one.
    EXPECT_TRUE(midi.connected.isEmpty());
    EXPECT_FALSE(controller->isConnected);

    const MIDIDevice pads = controller->availableDevices->at(2);
    ASSERT_TRUE(controller->chooseDevice(pads));
    EXPECT_EQ(controller->chosenDeviceId.get(), pads.id);
    EXPECT_EQ(midi.connected, pads.id);
    // Disconnecting keeps the choice, so connecting again needs no new one.
    controller->disconnectCurrentDevice();
    ASSERT_TRUE(controller->connectChosenDevice());
    EXPECT_EQ(midi.connected, pads.id);

    // Plugged in again, the sequencer numbers the same port anew.
    midi.sources
        = {QStringLiteral("Midi Through:Midi Through Port-0 14:0"), QStringLiteral("Pads:Pads MIDI 1 32:0")};
    controller->scanForDevices();
    // The stored id ends in 28:0 and the port is now 32:0, so the device has to be found by the
    // rest of its name.
    ASSERT_TRUE(controller->connectChosenDevice());
    EXPECT_EQ(midi.connected, QStringLiteral("Pads:Pads MIDI 1 32:0"));

    midi.sources = {QStringLiteral("Midi Through:Midi Through Port-0 14:0")};
    controller->scanForDevices();
    const auto gone = controller->connectChosenDevice();
    ASSERT_FALSE(gone);
    // The message names the id as it was first chosen, with 28:0: connecting under the new number
    // did not rewrite the choice.
    EXPECT_EQ(gone.error(),
        QStringLiteral("The chosen MIDI device is not connected to this computer: Pads:Pads MIDI 1 28:0"));
    EXPECT_FALSE(controller->isConnected);

    ASSERT_TRUE(controller->chooseDevice(std::nullopt));
    EXPECT_TRUE(controller->chosenDeviceId->isEmpty());
    EXPECT_FALSE(controller->isConnected);
}

TEST_F(MIDIControllerTest, aRefusedDeviceLeavesTheControllerUnconnected)
{
    // A working connection comes first, so the test shows that a failed change drops the old
    // device instead of keeping it. The fake does not clear its connection on a refusal, so the
    // controller has to disconnect it.
    ASSERT_TRUE(controller->connectToDevice(controller->availableDevices->at(0)));
    midi.refused = {midi.sources.at(1)};
    EXPECT_FALSE(controller->connectToDevice(controller->availableDevices->at(1)));
    EXPECT_FALSE(controller->isConnected);
    EXPECT_FALSE(controller->isEnabled);
    EXPECT_FALSE(controller->selectedDevice->has_value());
    EXPECT_TRUE(midi.connected.isEmpty());
}

TEST(MIDIControllerAvailability, withoutASequencerItSaysWhyAndConnectsNothing)
{
    FakeMIDIInput::State midi;
    midi.unavailable = QStringLiteral("this machine has no MIDI sequencer (/dev/snd/seq is missing)");
    // Must exist before the controller, which writes the line during its construction.
    tessaroy::platform::LogCapture log;
    MIDIController controller(std::make_unique<FakeMIDIInput>(midi));
    const QString unavailable = QStringLiteral("MIDI is unavailable: ") + *midi.unavailable;
    EXPECT_EQ(controller.unavailableReason.get(), unavailable);
    EXPECT_TRUE(log.contains(QStringLiteral("🎹 Failed to create MIDI client: ") + *midi.unavailable
        + QStringLiteral(" - MIDI will be unavailable")));
    EXPECT_TRUE(controller.availableDevices->isEmpty());
    // With a device chosen, the error below can only come from the missing sequencer and not from
    // a missing choice.
    controller.chosenDeviceId = QStringLiteral("Pads:Pads MIDI 1 28:0");
    const auto connected = controller.connectChosenDevice();
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error(), unavailable);
    EXPECT_FALSE(controller.isEnabled);
}

TEST(MIDIControllerAvailability, withNoDeviceSwitchingOnFailsWithTheReason)
{
    // The default state is available but lists no sources, and the reason given is still the
    // missing choice.
    FakeMIDIInput::State midi;
    MIDIController controller(std::make_unique<FakeMIDIInput>(midi));
    const auto connected = controller.connectChosenDevice();
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error(), QStringLiteral("No MIDI device is chosen, so none is connected"));
}

} // namespace
