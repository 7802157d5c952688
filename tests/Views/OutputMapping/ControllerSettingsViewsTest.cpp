/*
 * Tests the views that set up OSC access and choose a MIDI device, and the panel section that
 * leads to them. A widget's choice goes to a real ControlSurfaces object, which writes it to a
 * settings file in a temporary folder and acts on a fake MIDI input or a real socket. The tests
 * follow it both ways: into the live controller and the file, and back into the texts of the view.
 * Building ControlSurfaces again over the same file stands for a restart of the program.
 */
#include "Views/OutputMapping/MIDIDeviceChooser.h"
#include "Views/OutputMapping/OSCSettingsView.h"
#include "Views/OutputMapping/PanelAdvanced.h"

#include "Control/FakeMIDIInput.h"
#include "Control/OSCSender.h"
#include "Control/RecordingMappingTarget.h"
#include "Support/EventLoop.h"
#include "Support/PresetSavesFinished.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using tessaroy::control::OSCAccess;
using tessaroy::platform::UserDefaults;
using tessaroy::test::FakeMIDIInput;
using tessaroy::test::OSCSender;
using tessaroy::test::RecordingMappingTarget;
using tessaroy::test::spinUntil;
using tessaroy::views::MIDIDeviceChooser;
using tessaroy::views::OSCSettingsView;

namespace {

// The MIDI state and the settings file live in the fixture and outlast any one ControlSurfaces, so
// what one instance did can be examined after the next has replaced it.
class ControllerSettingsViews : public ::testing::Test {
protected:
    ControllerSettingsViews()
    {
        midi.sources = {
            QStringLiteral("Midi Through:Midi Through Port-0 14:0"), QStringLiteral("Pads:Pads MIDI 1 28:0")};
        make();
    }
    // Acts as a program start, and as a restart when called again. The sources and the file on
    // disk are kept; the connection record is cleared, so a name found there later was put there
    // by the new instance.
    void make()
    {
        // The old instance goes first because it was given a pointer to the settings that emplace
        // is about to destroy.
        controls.reset();
        midi.connected.clear();
        settings.emplace(folder.filePath(QStringLiteral("settings.ini")));
        controls
            = std::make_unique<tessaroy::control::ControlSurfaces>(std::make_unique<RecordingMappingTarget>(),
                tessaroy::control::ControlSurfaces::Inputs {
                    [this] { return std::make_unique<FakeMIDIInput>(midi); }, {}, &*settings});
        // Port 0 lets the system pick a free port, so tests do not collide. The real number is
        // known from boundPort once listening has begun.
        controls->oscController().port = 0;
    }

    // Members are destroyed in reverse order, so controls goes before the settings and MIDI state
    // it uses, and the folder goes last.
    QTemporaryDir folder;
    FakeMIDIInput::State midi;
    std::optional<UserDefaults> settings;
    std::unique_ptr<tessaroy::control::ControlSurfaces> controls;
};

TEST_F(ControllerSettingsViews, oscSettingsShowTheLoopbackDefaultAndWidenToAllowedSenders)
{
    // Listening starts before the sheet is built, so its first text already describes an open
    // port.
    ASSERT_TRUE(controls->setOscEnabled(true));
    auto* sheet = new OSCSettingsView(*controls, nullptr);
    EXPECT_TRUE(sheet->thisComputerChoice()->isChecked());
    EXPECT_TRUE(
        sheet->listeningText()->text().contains(QStringLiteral("this computer only (127.0.0.1, ::1)")));
    // The sheet is never shown, so isVisible would be false whatever the sheet decides. isHidden
    // tells whether this label itself was hidden.
    EXPECT_TRUE(sheet->warningText()->isHidden());
    // Radio buttons and push buttons share no text() in QWidget, so the label is read through the
    // property of that name.
    for (QWidget* control :
        std::initializer_list<QWidget*> {sheet->thisComputerChoice(), sheet->allNetworksChoice(),
            sheet->allowedSendersChoice(), sheet->applyButton(), sheet->doneButton()})
        EXPECT_EQ(control->accessibleName(), control->property("text").toString());

    // Choosing a wider scope brings up the warning straight away, before Apply has changed what
    // the controller accepts.
    sheet->allowedSendersChoice()->setChecked(true);
    EXPECT_FALSE(sheet->warningText()->isHidden());
    EXPECT_EQ(sheet->warningText()->text(),
        QStringLiteral("Widened OSC: the listed senders can move, scale, rotate and fade the output."));
    sheet->allowedSendersField()->setText(QStringLiteral("127.0.0.1, mixer.local"));
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->errorText()->text(), QStringLiteral("Not an IP address: mixer.local"));
    // One bad entry turns down the whole list: although the first address is valid, the scope
    // remains this computer.
    EXPECT_EQ(controls->oscController().access->scope, OSCAccess::Scope::thisComputer);

    sheet->allowedSendersField()->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->errorText()->text().isEmpty());
    const OSCAccess allowed {OSCAccess::Scope::allowedSenders, {QHostAddress(QStringLiteral("127.0.0.1"))}};
    EXPECT_EQ(controls->oscController().access.get(), allowed);
    // A second UserDefaults reads the same file, which shows that Apply stored the choice and did
    // not just change the live object.
    EXPECT_EQ(OSCAccess::load(UserDefaults(folder.filePath(QStringLiteral("settings.ini")))), allowed);
    EXPECT_TRUE(sheet->listeningText()->text().contains(QStringLiteral("obeying only 127.0.0.1")));

    // A refused sender shows up in the count.
    OSCSender other(controls->oscController().boundPort());
    // Sends from another loopback address, one that is not in the list, so the message reaches the
    // port but its sender is refused.
    ASSERT_TRUE(other.socket().bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    ASSERT_TRUE(other.sendFloat("/tessaroy/output/opacity", 0.5F));
    // The message arrives through the event loop, so the count is waited for instead of being read
    // at once.
    EXPECT_TRUE(spinUntil([sheet] { return sheet->refusedText()->text().endsWith(QStringLiteral(": 1")); }));

    sheet->allNetworksChoice()->setChecked(true);
    EXPECT_TRUE(
        sheet->warningText()->text().startsWith(QStringLiteral("Widened OSC: any computer that can reach")));
    // Created without a parent, so no other widget deletes it.
    delete sheet;
}

TEST_F(ControllerSettingsViews, theMidiListConnectsOnlyTheChosenDeviceAndRemembersIt)
{
    MIDIDeviceChooser chooser(*controls);
    QComboBox* list = chooser.deviceList();
    EXPECT_EQ(list->accessibleName(), QStringLiteral("MIDI Device"));
    // The entry for no device comes first, followed by the two sources in the fixture.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), QStringLiteral("No MIDI Device"));
    EXPECT_EQ(chooser.stateText()->text(), QStringLiteral("No MIDI device chosen: nothing is connected"));
    EXPECT_TRUE(midi.connected.isEmpty());

    list->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
    // user, so the test emits it. Index 2 is the second source.
    Q_EMIT list->activated(2);
    EXPECT_EQ(midi.connected, QStringLiteral("Pads:Pads MIDI 1 28:0"));
    EXPECT_TRUE(spinUntil([&chooser] {
        return chooser.stateText()->text() == QStringLiteral("Connected to Pads:Pads MIDI 1 28:0");
    }));

    // A restart: the connection record is now empty, so the name shown and the device connected
    // below can come from nothing but the stored choice.
    make();
    MIDIDeviceChooser again(*controls);
    EXPECT_EQ(again.deviceList()->currentText(), QStringLiteral("Pads:Pads MIDI 1 28:0"));
    EXPECT_TRUE(controls->setMidiEnabled(true));
    EXPECT_EQ(midi.connected, QStringLiteral("Pads:Pads MIDI 1 28:0"));
}

TEST_F(ControllerSettingsViews, theAdvancedSectionLeadsToTheOscSettingsAndTheMidiList)
{
    QTemporaryDir presets;
    // Declared between the folder and the manager, so it is destroyed after the manager and while
    // the folder still exists.
    const tessaroy::test::PresetSavesFinished savesFinished;
    auto manager = tessaroy::output::OutputMappingManager::make(
        tessaroy::platform::Device::systemDefault(), presets.filePath(QStringLiteral("presets.json")));
    ASSERT_TRUE(manager);
    // With no control surfaces handed in, the panel leaves out the button instead of showing one
    // that leads nowhere.
    tessaroy::views::PanelAdvanced without(**manager, {});
    EXPECT_EQ(without.oscSettingsButton(), nullptr);

    tessaroy::views::PanelAdvanced panel(**manager, {nullptr, nullptr, nullptr, controls.get()});
    ASSERT_NE(panel.midiDeviceChooser(), nullptr);
    QPushButton* open = panel.oscSettingsButton();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->accessibleName(), open->text());
    QTest::mouseClick(open, Qt::LeftButton);
    // The sheet is found as a child of the panel as soon as the click returns, so opening it must
    // not block.
    EXPECT_NE(panel.findChild<OSCSettingsView*>(QStringLiteral("oscSettingsSheet")), nullptr);
}

} // namespace
