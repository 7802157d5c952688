/*
 * Tests HotkeyController against a fake key grabber and a recording mapping target, so no real
 * keyboard or X server is involved. A press goes from the fake grabber, if the combination is
 * grabbed, to the controller, which looks up the action and calls the target; the tests compare
 * the recorded calls. Parameterised cases cover the lookup and the stepping through presets, and
 * the remaining tests cover enabling, refused grabs, custom rows and a missing manager.
 */
#include "Control/Hotkeys/HotkeyController.h"

#include "Control/FakeKeyGrabber.h"
#include "Control/RecordingMappingTarget.h"

#include "Control/CaseName.h"

#include <gtest/gtest.h>

using tessaroy::control::HotkeyAction;
using tessaroy::control::HotkeyController;
using tessaroy::control::KeyCombination;
using tessaroy::test::FakeKeyGrabber;
using tessaroy::test::MappingCall;
using tessaroy::test::RecordingMappingTarget;
namespace modifier = tessaroy::control::modifier;
using ActionKind = HotkeyAction::Kind;

namespace {

constexpr quint16 ctrlAlt = KeyCombination::control | KeyCombination::alt;
constexpr quint16 ctrlAltShift = ctrlAlt | KeyCombination::shift;

// A printable character serves as its own key code, so keys('f') is 0x66 with Ctrl, Alt and Shift,
// the modifiers of the default table.
KeyCombination keys(char key, quint16 modifiers = ctrlAltShift)
{
    return {static_cast<quint32>(key), modifiers};
}

// Hotkeys start disabled in this fixture; tests that need grabs call enableHotkeys() or go through
// callsFor().
class HotkeyControllerTest : public ::testing::Test {
protected:
    HotkeyControllerTest()
    {
        auto fake = std::make_unique<FakeKeyGrabber>(grabs);
        // The raw pointer is taken before the move, since the controller owns the grabber from
        // then on. It stays valid as long as the controller lives.
        grabber = fake.get();
        controller.emplace(std::move(fake));
        controller->setOutputMappingManager(&target);
    }

    // Enables, presses, and gives the calls the press made.
    std::vector<MappingCall> callsFor(KeyCombination press)
    {
        // Repeated calls in one test are fine, because enabling while enabled grabs nothing more.
        controller->enableHotkeys();
        // Cleared after enabling, so the result holds only what the press caused. The target's
        // other state, such as its selection, carries over between calls.
        target.calls.clear();
        // The return value is dropped: a combination that was not grabbed simply yields an empty
        // list.
        grabber->press(press);
        return target.calls;
    }

    FakeKeyGrabber::State grabs;
    FakeKeyGrabber* grabber = nullptr;
    RecordingMappingTarget target;
    // Declared last, so it is destroyed before the target and the grab state it refers to.
    std::optional<HotkeyController> controller;
};

// The name becomes part of the test's name with each space turned into an underscore, so names
// must still differ after that. An empty expected value means that no row matches.
struct MatchCase {
    const char* name;
    KeyCombination press;
    std::optional<HotkeyAction> expected;
};

class HotkeyMatchCase : public HotkeyControllerTest, public ::testing::WithParamInterface<MatchCase> { };

// Looks up the table directly, so nothing needs to be enabled or grabbed.
TEST_P(HotkeyMatchCase, firstRowWithTheExactModifiersWins)
{
    EXPECT_EQ(controller->actionFor(GetParam().press), GetParam().expected) << GetParam().name;
}

// Digits count from one and presets from zero, so '5' gives applyPreset(4). The modifiers must
// match exactly: F with only Ctrl and Alt finds nothing, although its key is in the table.
INSTANTIATE_TEST_SUITE_P(Presses, HotkeyMatchCase,
    ::testing::Values(MatchCase {"panel", keys(' '), HotkeyAction::of(ActionKind::togglePanel)},
        MatchCase {"fit", keys('f'), HotkeyAction::of(ActionKind::fitToScreen)},
        MatchCase {"centre", keys('c'), HotkeyAction::of(ActionKind::centerOutput)},
        MatchCase {"reset", keys('0'), HotkeyAction::of(ActionKind::resetMapping)},
        MatchCase {"switch", keys('e'), HotkeyAction::of(ActionKind::toggleEnabled)},
        MatchCase {"next", keys('n'), HotkeyAction::of(ActionKind::nextPreset)},
        MatchCase {"previous", keys('p'), HotkeyAction::of(ActionKind::previousPreset)},
        MatchCase {"first preset", keys('1'), HotkeyAction::applyPreset(0)},
        MatchCase {"fifth preset", keys('5'), HotkeyAction::applyPreset(4)},
        MatchCase {"ninth preset", keys('9'), HotkeyAction::applyPreset(8)},
        MatchCase {"without shift", keys('f', ctrlAlt), std::nullopt},
        MatchCase {"alt only", keys('f', KeyCombination::alt), std::nullopt},
        MatchCase {"control only", keys('f', KeyCombination::control), std::nullopt},
        MatchCase {"workspace key of the desktops", {0xff53, ctrlAlt}, std::nullopt},
        MatchCase {"screen recording key of GNOME", keys('r'), std::nullopt},
        MatchCase {"space without shift", keys(' ', ctrlAlt), std::nullopt},
        MatchCase {"unused letter", keys('x'), std::nullopt}),
    tessaroy::test::CaseName());

TEST_F(HotkeyControllerTest, listsTheSixteenDefaultsInTableOrder)
{
    const QStringList& listed = controller->registeredHotkeys;
    // Seven actions and nine preset digits make sixteen. Positions matter, because removeHotkey()
    // takes an index into this list.
    ASSERT_EQ(listed.size(), 16);
    EXPECT_EQ(listed.first(), QStringLiteral("Ctrl+Alt+Shift+Space - Toggle Output Mapping Panel"));
    EXPECT_EQ(listed.at(3), QStringLiteral("Ctrl+Alt+Shift+0 - Reset Mapping"));
    EXPECT_EQ(listed.at(6), QStringLiteral("Ctrl+Alt+Shift+P - Previous Preset"));
    EXPECT_EQ(listed.at(7), QStringLiteral("Ctrl+Alt+Shift+1 - Apply Preset 1"));
    EXPECT_EQ(listed.last(), QStringLiteral("Ctrl+Alt+Shift+9 - Apply Preset 9"));
    // Labels spell the modifiers out, so the Mac symbols must not appear in them.
    for (const QString& text : listed)
        EXPECT_FALSE(text.contains(u'⌘') || text.contains(u'⌥') || text.contains(u'⇧')) << text.toStdString();
    // Building the controller fills the table but grabs no keys.
    EXPECT_FALSE(controller->isEnabled);
    EXPECT_TRUE(grabs.grabbed.isEmpty());
}

// Without a selected index, the press happens while no preset is selected.
struct StepCase {
    const char* name;
    int presets;
    std::optional<int> selected;
    KeyCombination press;
    std::vector<MappingCall> expected;
};

class HotkeyStepCase : public HotkeyControllerTest, public ::testing::WithParamInterface<StepCase> { };

TEST_P(HotkeyStepCase, appliesThePresetItNames)
{
    const StepCase& step = GetParam();
    target.makePresets(step.presets);
    // The selection is set directly on the target, so it adds no call to the recorded list.
    if (step.selected)
        target.selection = target.presetList.at(*step.selected);
    EXPECT_EQ(callsFor(step.press), step.expected) << step.name;
}

// Stepping wraps at both ends: with three presets, next from index 2 gives P0 and previous from
// index 0 gives P2. With nothing selected, next starts at the first and previous at the last.
// Digit 6 with five presets means index 5, past the last index 4, and is ignored.
INSTANTIATE_TEST_SUITE_P(Presets, HotkeyStepCase,
    ::testing::Values(StepCase {"next after the middle", 3, 1, keys('n'), {{"applyPreset", "P2"}}},
        StepCase {"next wraps", 3, 2, keys('n'), {{"applyPreset", "P0"}}},
        StepCase {"previous wraps", 3, 0, keys('p'), {{"applyPreset", "P2"}}},
        StepCase {"previous before the middle", 3, 1, keys('p'), {{"applyPreset", "P0"}}},
        StepCase {"next from nothing", 3, std::nullopt, keys('n'), {{"applyPreset", "P0"}}},
        StepCase {"previous from nothing", 3, std::nullopt, keys('p'), {{"applyPreset", "P2"}}},
        StepCase {"next without presets", 0, std::nullopt, keys('n'), {}},
        StepCase {"previous without presets", 0, std::nullopt, keys('p'), {}},
        StepCase {"fifth of five", 5, std::nullopt, keys('5'), {{"applyPreset", "P4"}}},
        StepCase {"sixth of five", 5, std::nullopt, keys('6'), {}}),
    tessaroy::test::CaseName());

// Index 1 is selected before the reset. Had that selection survived, the next step would give P2
// instead of P0.
TEST_F(HotkeyControllerTest, aResetStartsSteppingAgainAtTheFirstPreset)
{
    target.makePresets(3);
    target.selection = target.presetList.at(1);
    EXPECT_EQ(callsFor(keys('0')), (std::vector<MappingCall> {{"resetMapping", std::monostate()}}));
    EXPECT_EQ(callsFor(keys('n')), (std::vector<MappingCall> {{"applyPreset", "P0"}}));
}

TEST_F(HotkeyControllerTest, runsTheMappingActions)
{
    EXPECT_EQ(callsFor(keys(' ')), (std::vector<MappingCall> {{"toggleMappingPanel", std::monostate()}}));
    EXPECT_EQ(callsFor(keys('f')), (std::vector<MappingCall> {{"fitToScreen", std::monostate()}}));
    EXPECT_EQ(callsFor(keys('c')), (std::vector<MappingCall> {{"centerOutput", std::monostate()}}));
    // The same key switches off and then on, since the target remembers its state from one press
    // to the next.
    EXPECT_EQ(callsFor(keys('e')), (std::vector<MappingCall> {{"setEnabled", false}}));
    EXPECT_EQ(callsFor(keys('e')), (std::vector<MappingCall> {{"setEnabled", true}}));
}

TEST_F(HotkeyControllerTest, enablingTwiceGrabsOnceAndDisablingReleases)
{
    controller->enableHotkeys();
    controller->enableHotkeys();
    EXPECT_TRUE(controller->isEnabled);
    // Sixteen calls after enabling twice show that the second call did not grab again; the size of
    // the list alone would not prove that no call was repeated.
    EXPECT_EQ(grabs.grabCalls, 16);
    EXPECT_EQ(grabs.grabbed.size(), 16);
    controller->disableHotkeys();
    controller->disableHotkeys();
    EXPECT_FALSE(controller->isEnabled);
    EXPECT_TRUE(grabs.grabbed.isEmpty());
}

TEST_F(HotkeyControllerTest, aCombinationAnotherProgramHoldsIsListed)
{
    // One refusal does not stop the rest: hotkeys are still enabled, and the refused row is listed
    // with its label followed by the grabber's reason.
    grabs.refused = {keys('n')};
    controller->enableHotkeys();
    EXPECT_TRUE(controller->isEnabled);
    EXPECT_EQ(controller->failedHotkeys.get(),
        QStringList {
            QStringLiteral("Ctrl+Alt+Shift+N - Next Preset: another program holds this combination")});
}

TEST_F(HotkeyControllerTest, staysDisabledWhenNothingCanBeGrabbed)
{
    grabs.unavailable = QStringLiteral("System-wide hotkeys need an X11 session; this is a Wayland session");
    controller->enableHotkeys();
    EXPECT_FALSE(controller->isEnabled);
    EXPECT_FALSE(controller->hasAccessibilityPermission);
    EXPECT_EQ(controller->unavailableReason.get(), *grabs.unavailable);

    // From here the grabber is available but refuses each default, nine digits and seven other
    // keys. With no grab at all the controller stays disabled, unlike the case of a single
    // refusal.
    grabs.unavailable.reset();
    for (char digit = '1'; digit <= '9'; ++digit)
        grabs.refused.append(keys(digit));
    for (char key : {'f', 'c', '0', 'e', 'n', 'p', ' '})
        grabs.refused.append(keys(key));
    controller->enableHotkeys();
    EXPECT_FALSE(controller->isEnabled);
    EXPECT_EQ(controller->failedHotkeys->size(), 16);
}

TEST_F(HotkeyControllerTest, customRowsComeAfterTheDefaults)
{
    controller->addCustomHotkey(3, modifier::command | modifier::option,
        HotkeyAction::of(ActionKind::resetMapping), QStringLiteral("again F"));
    controller->addCustomHotkey(7, modifier::command | 0x10000, HotkeyAction::of(ActionKind::resetMapping),
        QStringLiteral("with caps lock"));
    // Two custom rows join the sixteen defaults, yet only seventeen combinations are grabbed,
    // because one is shared by two rows. Pressing F runs the default action, as the earlier row
    // wins.
    EXPECT_EQ(controller->registeredHotkeys->size(), 18);
    EXPECT_EQ(callsFor(keys('f')), (std::vector<MappingCall> {{"fitToScreen", std::monostate()}}));
    EXPECT_EQ(grabs.grabbed.size(), 17);

    controller->removeHotkey(0);
    // After the first removal seventeen rows are left, at indexes 0 to 16, so index 17 is out of
    // range and changes nothing.
    controller->removeHotkey(17);
    EXPECT_EQ(controller->registeredHotkeys->size(), 17);
    EXPECT_EQ(controller->registeredHotkeys->first(), QStringLiteral("Ctrl+Alt+Shift+F - Fit to Screen"));
    EXPECT_FALSE(controller->actionFor(keys(' ')));
    // Removing the row while hotkeys are enabled also gives up its grab, so other programs get the
    // key again.
    EXPECT_FALSE(grabber->press(keys(' ')));
}

TEST_F(HotkeyControllerTest, withoutAManagerAPressDoesNothing)
{
    controller->setOutputMappingManager(nullptr);
    controller->enableHotkeys();
    // The key is still grabbed, so the press is taken from other programs even though there is no
    // target to act on.
    EXPECT_TRUE(grabber->press(keys('f')));
    EXPECT_TRUE(target.calls.empty());
}

} // namespace
