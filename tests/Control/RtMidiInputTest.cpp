/*
 * Checks the MIDI input against the machine the tests run on. Without an ALSA sequencer the input
 * must give a reason, list no sources and refuse to connect; with one, a virtual port sends a real
 * message through a controller to a recording target. Both tests ask hasSequencer, so one of them
 * is skipped on a given machine.
 */
#include "Control/MIDI/MIDIController.h"
#include "Control/MIDI/RtMidiInput.h"

#include "Control/RecordingMappingTarget.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <RtMidi.h>

using tessaroy::control::MIDIController;
using tessaroy::control::MIDIDevice;
using tessaroy::control::RtMidiInput;
using tessaroy::test::MappingCall;
using tessaroy::test::RecordingMappingTarget;
using tessaroy::test::spinUntil;

namespace {

bool hasSequencer()
{
    return QFileInfo::exists(QString::fromLatin1(RtMidiInput::sequencerDevice));
}

TEST(RtMidiInput, withoutASequencerSaysWhy)
{
    if (hasSequencer())
        GTEST_SKIP() << "this machine has a MIDI sequencer";
    RtMidiInput input;
    ASSERT_TRUE(input.unavailableReason());
    EXPECT_TRUE(input.unavailableReason()->contains(QStringLiteral("/dev/snd/seq is missing")));
    EXPECT_TRUE(input.sourceNames().isEmpty());
    EXPECT_FALSE(input.connect(QStringLiteral("anything")));
}

// A virtual keyboard on the sequencer sends a control change that reaches the mapping.
TEST(RtMidiInput, aVirtualSourceOnTheSequencerDrivesTheMapping)
{
    if (!hasSequencer())
        GTEST_SKIP() << "needs the ALSA sequencer: /dev/snd/seq is missing on this machine";
    RtMidiOut keyboard(RtMidi::LINUX_ALSA, "Tessaroy Test Keyboard");
    keyboard.openVirtualPort("Keys");
    // Declared before the controller, which gets its address, so that it is destroyed after the
    // controller.
    RecordingMappingTarget target;
    MIDIController controller(std::make_unique<RtMidiInput>());
    controller.setOutputMappingManager(&target);
    controller.scanForDevices();
    const QList<MIDIDevice>& devices = controller.availableDevices;
    const auto keys = std::ranges::find_if(devices, [](const MIDIDevice& device) {
        return device.name.contains(QStringLiteral("Tessaroy Test Keyboard"));
    });
    ASSERT_NE(keys, devices.cend());
    ASSERT_TRUE(controller.connectToDevice(*keys));
    // A control change on the first MIDI channel: controller 7 with 127, the highest value, which
    // has to arrive as an opacity of 1.0F.
    const std::vector<unsigned char> opacityFull {0xB0, 7, 127};
    // The sequencer connects asynchronously; the message is sent until it arrives.
    EXPECT_TRUE(spinUntil([&] {
        keyboard.sendMessage(&opacityFull);
        return !target.calls.empty();
    }));
    // Sending repeatedly may have produced several calls, so the first is compared and their
    // number is left open.
    EXPECT_EQ(target.calls.front(), (MappingCall {"setOpacity", 1.0F}));
}

} // namespace
