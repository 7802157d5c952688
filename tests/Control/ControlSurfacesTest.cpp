/*
 * Drives ControlSurfaces through its OSC and MIDI switches and reads the results back from its
 * controllers. Simple tests build it over a recording target, while the tests about remembered
 * settings use IsolatedSurfaces, which adds a fake MIDI input and a settings file in a temporary
 * folder. Calling make() again on that fixture stands for a restart: the folder stays, so what is
 * still there afterwards must have been stored. The last test attaches the surfaces to a real
 * OutputMappingManager and sends it OSC messages over loopback.
 */
#include "Control/ControlSurfaces.h"

#include "Control/FakeMIDIInput.h"
#include "Control/OSCSender.h"
#include "Control/RecordingMappingTarget.h"
#include "Support/EventLoop.h"
#include "Support/PresetSavesFinished.h"

#include "Output/OutputMappingManager.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

using tessaroy::control::ControlSurfaces;
using tessaroy::control::MIDIDevice;
using tessaroy::control::OSCAccess;
using tessaroy::output::OutputMappingManager;
using tessaroy::platform::UserDefaults;
using tessaroy::test::FakeMIDIInput;
using tessaroy::test::OSCSender;
using tessaroy::test::RecordingMappingTarget;
using tessaroy::test::spinUntil;

namespace {

// Leaves the inputs at their defaults, so MIDI is not faked here and its outcome depends on the
// machine the test runs on.
std::unique_ptr<ControlSurfaces> surfaces()
{
    return std::make_unique<ControlSurfaces>(std::make_unique<RecordingMappingTarget>());
}

// Surfaces over a settings file of their own and a fake MIDI port list.
struct IsolatedSurfaces {
    IsolatedSurfaces() { make(); }
    void make()
    {
        // The old surfaces hold a pointer to the settings and a MIDI input that refers to this
        // fixture, so they must go before emplace() below destroys the settings.
        controls.reset();
        // A new session: nothing is connected yet.
        midi.connected.clear();
        // The path is the same on each call, so a later session reads what an earlier one wrote.
        settings.emplace(folder.filePath(QStringLiteral("settings.ini")));
        controls = std::make_unique<ControlSurfaces>(std::make_unique<RecordingMappingTarget>(),
            ControlSurfaces::Inputs {
                [this] { return std::make_unique<FakeMIDIInput>(midi); }, {}, &*settings});
    }

    QTemporaryDir folder;
    // In field order: available, two sources, none refused, none connected.
    FakeMIDIInput::State midi {{},
        {QStringLiteral("Midi Through:Midi Through Port-0 14:0"), QStringLiteral("Pads:Pads MIDI 1 28:0")},
        {}, {}};
    std::optional<UserDefaults> settings;
    // Declared last and so destroyed first, while the settings and MIDI state it points to still
    // exist.
    std::unique_ptr<ControlSurfaces> controls;
};

TEST(ControlSurfaces, theOscAccessIsStoredAndTakesEffectAtOnce)
{
    IsolatedSurfaces made;
    // Port 0 lets the system pick a free port, so the test cannot clash with another program.
    made.controls->oscController().port = 0;
    ASSERT_TRUE(made.controls->setOscEnabled(true));
    EXPECT_EQ(made.controls->oscController().boundAddresses().first(), QHostAddress(QHostAddress::LocalHost));

    const OSCAccess widened {OSCAccess::Scope::allowedSenders, {QHostAddress(QStringLiteral("192.0.2.2"))}};
    // The switch is already on, so the new access must rebind the running listener: it moves from
    // loopback to every interface without being switched off and on.
    ASSERT_TRUE(made.controls->setOscAccess(widened));
    EXPECT_TRUE(made.controls->oscEnabled());
    EXPECT_EQ(made.controls->oscController().boundAddresses(),
        QList<QHostAddress> {QHostAddress(QHostAddress::Any)});

    // The access survives the restart but the switch does not: OSC starts off in a new session.
    made.make();
    EXPECT_EQ(made.controls->oscController().access.get(), widened);
    EXPECT_FALSE(made.controls->oscEnabled());
}

TEST(ControlSurfaces, theChosenMidiDeviceIsRememberedAndNoneIsConnectedWithoutAChoice)
{
    IsolatedSurfaces made;
    const auto unchosen = made.controls->setMidiEnabled(true);
    ASSERT_FALSE(unchosen);
    EXPECT_EQ(unchosen.error(), QStringLiteral("No MIDI device is chosen, so none is connected"));
    EXPECT_TRUE(made.midi.connected.isEmpty());
    EXPECT_FALSE(made.controls->midiEnabled());

    // Index 1 is the Pads port; index 0 is the Midi Through port, which must not be picked by
    // default.
    const MIDIDevice pads = made.controls->midiController().availableDevices->at(1);
    ASSERT_TRUE(made.controls->chooseMIDIDevice(pads));
    EXPECT_EQ(made.midi.connected, pads.id);

    // Remembering a device is not connecting it. The new session stays unconnected until MIDI is
    // switched on, and then uses the stored choice.
    made.make();
    EXPECT_TRUE(made.midi.connected.isEmpty());
    ASSERT_TRUE(made.controls->setMidiEnabled(true));
    EXPECT_EQ(made.midi.connected, pads.id);
    EXPECT_TRUE(made.controls->midiEnabled());

    // Choosing nothing counts as success and erases the stored choice, so the next session fails
    // to switch on just as the first one did.
    ASSERT_TRUE(made.controls->chooseMIDIDevice(std::nullopt));
    made.make();
    EXPECT_FALSE(made.controls->setMidiEnabled(true));
    EXPECT_TRUE(made.midi.connected.isEmpty());
}

TEST(ControlSurfaces, startOffAndSwitchingOffChangesNothing)
{
    auto controls = surfaces();
    EXPECT_FALSE(controls->oscEnabled());
    EXPECT_FALSE(controls->learnMode());
    EXPECT_TRUE(controls->setOscEnabled(false));
    // No controller has been asked for yet, so there is nothing to hold learn mode and it reads as
    // off.
    controls->setLearnMode(true);
    EXPECT_FALSE(controls->learnMode());
}

TEST(ControlSurfaces, oscSwitchListensAndStops)
{
    auto controls = surfaces();
    controls->oscController().port = 0;
    ASSERT_TRUE(controls->setOscEnabled(true));
    EXPECT_TRUE(controls->oscEnabled());
    EXPECT_NE(controls->oscController().boundPort(), 0);
    ASSERT_TRUE(controls->setOscEnabled(false));
    EXPECT_FALSE(controls->oscEnabled());
}

TEST(ControlSurfaces, aTakenPortFailsTheOscSwitch)
{
    QUdpSocket holder;
    // DontShareAddress keeps other sockets from binding the same port, which makes the switch
    // below fail reliably.
    ASSERT_TRUE(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
    auto controls = surfaces();
    controls->oscController().port = holder.localPort();
    EXPECT_FALSE(controls->enableOSCControl());
    EXPECT_FALSE(controls->oscEnabled());
}

TEST(ControlSurfaces, learnModeReachesTheControllersThatExist)
{
    auto controls = surfaces();
    // Called for its side effect: the controller is made on first use, and learn mode only reaches
    // controllers that exist when it is toggled.
    controls->oscController();
    controls->toggleLearnMode();
    EXPECT_TRUE(controls->learnMode());
    EXPECT_TRUE(controls->oscController().learnMode);
    // This is the first request for the MIDI controller, so it is made after the toggle and starts
    // with learn mode off.
    EXPECT_FALSE(controls->midiController().learnMode);
    controls->toggleLearnMode();
    EXPECT_FALSE(controls->learnMode());
    EXPECT_FALSE(controls->oscController().learnMode);
}

TEST(ControlSurfaces, withoutASequencerTheMidiSwitchFailsWithTheReason)
{
    if (QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "this machine has a MIDI sequencer";
    auto controls = surfaces();
    const auto enabled = controls->setMidiEnabled(true);
    ASSERT_FALSE(enabled);
    EXPECT_TRUE(enabled.error().contains(QStringLiteral("no MIDI sequencer")));
    EXPECT_FALSE(controls->midiEnabled());
    // Switching off succeeds even though switching on has just failed.
    EXPECT_TRUE(controls->setMidiEnabled(false));
}

// A control app on loopback moves and fades the manager's mapping.
TEST(ControlSurfaces, oscOnLoopbackMovesAndFadesTheOutputMapping)
{
    QTemporaryDir folder;
    // Its place matters: locals are destroyed in reverse, so its destructor runs after the manager
    // is gone and before the folder is removed.
    const tessaroy::test::PresetSavesFinished savesFinished;
    auto made = OutputMappingManager::make(
        tessaroy::platform::Device::systemDefault(), folder.filePath(QStringLiteral("presets.json")));
    ASSERT_TRUE(made);
    OutputMappingManager& manager = **made;
    manager.setScale(0.5);
    ControlSurfaces& controls = ControlSurfaces::attach(manager);
    EXPECT_EQ(ControlSurfaces::of(manager), &controls);
    controls.oscController().port = 0;
    ASSERT_TRUE(controls.enableOSCControl());

    OSCSender sender(controls.oscController().boundPort());
    ASSERT_TRUE(sender.sendFloat("/tessaroy/output/position/x", 0.25F));
    ASSERT_TRUE(sender.sendFloat("/tessaroy/output/opacity", 0.5F));
    // Opacity is sent last, so once it shows, the position is taken to have arrived too. Both 0.25
    // and 0.5 are exact in binary, which allows plain equality.
    ASSERT_TRUE(spinUntil([&manager] { return manager.currentMapping->opacity == 0.5F; }));
    EXPECT_EQ(manager.currentMapping->position.x(), 0.25);
}

} // namespace
