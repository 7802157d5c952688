/*
 * Checks hotkeys end to end on a real X server: xdotool presses keys, the server delivers the
 * grabbed ones, and the test runs the event loop until the manager shows the effect. The first
 * test needs the xcb platform and the second needs any other, so one of them is skipped in every
 * run. The second checks that hotkeys stay off and give a reason.
 */
#include "Control/ControlSurfaces.h"

#include "Support/EventLoop.h"
#include "Support/PresetSaves.h"

#include "Output/OutputMappingManager.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using tessaroy::control::ControlSurfaces;
using tessaroy::output::OutputMappingManager;
using tessaroy::test::spinUntil;

namespace {

// Presses keys through XTest, as a person at the keyboard would.
bool pressKeys(const QString& keys)
{
    // Blocks until xdotool exits. A program that cannot start or that crashes gives a negative
    // code, so it counts as a failure too.
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

TEST(HotkeysOnScreen, keyPressesOnTheXServerApplyPresetsAndShowThePanel)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "needs an X display: run under scripts/with-xvfb with QT_QPA_PLATFORM=xcb";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool to press keys through XTest";

    QTemporaryDir folder;
    auto made = OutputMappingManager::make(
        tessaroy::platform::Device::systemDefault(), folder.filePath(QStringLiteral("presets.json")));
    ASSERT_TRUE(made);
    OutputMappingManager& manager = **made;
    tessaroy::test::waitForPresetSaves(manager);
    // Indexes 0 and 1 are read below, so the test must stop here with fewer presets.
    ASSERT_GE(manager.presets->size(), 2);
    ControlSurfaces& controls = ControlSurfaces::attach(manager);
    controls.setHotkeyEnabled(true);
    ASSERT_TRUE(controls.hotkeyEnabled()) << controls.hotkeyController().unavailableReason->toStdString();
    EXPECT_TRUE(controls.hotkeyController().failedHotkeys->isEmpty());

    // Compares ids, and treats an empty selection as no match.
    const auto selected = [&manager](qsizetype index) -> bool {
        const std::optional<tessaroy::output::OutputMappingPreset>& preset = manager.selectedPreset;
        return preset && preset->id == manager.presets->at(index).id;
    };
    // Preset 2 goes first. Index 1 is then selected, so the later wait for index 0 cannot be met
    // by an earlier selection.
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+alt+shift+2")));
    EXPECT_TRUE(spinUntil([&] { return selected(1); }));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+alt+shift+1")));
    EXPECT_TRUE(spinUntil([&] { return selected(0); }));
    // Caps Lock on does not stop a hotkey.
    ASSERT_TRUE(pressKeys(QStringLiteral("Caps_Lock")));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+alt+shift+space")));
    EXPECT_TRUE(spinUntil([&manager] { return manager.showMappingPanel.get(); }));
    // Presses the lock a second time to release it, because its state belongs to the X server and
    // would outlast the test.
    ASSERT_TRUE(pressKeys(QStringLiteral("Caps_Lock")));

    controls.setHotkeyEnabled(false);
    EXPECT_FALSE(controls.hotkeyEnabled());
}

TEST(HotkeysOffScreen, withoutAnXDisplayHotkeysSayWhyTheyAreOff)
{
    if (QGuiApplication::platformName() == u"xcb")
        GTEST_SKIP() << "an X display is present";
    // No mapping target is needed, since no hotkey can be grabbed here.
    ControlSurfaces controls(nullptr);
    controls.setHotkeyEnabled(true);
    EXPECT_FALSE(controls.hotkeyEnabled());
    EXPECT_FALSE(controls.hotkeyController().hasAccessibilityPermission);
    EXPECT_TRUE(controls.hotkeyController().unavailableReason->contains(QStringLiteral("X display")));
}

} // namespace
