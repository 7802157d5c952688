/*
 * Drives the real windows of the output mapping from outside, by hotkey, by button click and by
 * accessible action, and checks what the operator then sees. The fixture joins a manager from its
 * base class to a display manager fed by a fake display list and a hand-driven clock. Windows are
 * reached through OutputMappingWindows::of, which answers with the windows serving that manager,
 * whoever asked for them to be opened. The manager's showMappingPanel flag and the panel's life
 * are checked side by side, because the flag falls at once while the window goes later, through
 * the event loop. Anything that ends that way is therefore waited for with spinUntil.
 */
#include "Views/OutputMapping/OutputMappingWindows.h"

#include "Views/Main/CollapsibleSection.h"
#include "Views/OutputMapping/OutputMappingControlsView.h"
#include "Views/OutputMapping/OutputMappingPanel.h"
#include "Views/OutputMapping/OutputMappingSystemView.h"
#include "Views/OutputMapping/PanelPresets.h"

#include "Control/FakeKeyGrabber.h"
#include "Control/Hotkeys/HotkeyController.h"
#include "Control/OutputMappingManagerTarget.h"
#include "Support/EventLoop.h"

#include "FakeControlSurface.h"
#include "Output/FakeDisplayProvider.h"
#include "OutputMappingEditorFixture.h"

#include "Platform/Time/ManualClock.h"
#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using tessaroy::control::HotkeyAction;
using tessaroy::control::HotkeyController;
using tessaroy::control::KeyCombination;
using tessaroy::output::DisplayInfo;
using tessaroy::output::ExternalDisplayManager;
using tessaroy::output::test::FakeDisplayProvider;
using tessaroy::test::FakeControlSurface;
using tessaroy::test::spinUntil;
using tessaroy::views::CollapsibleSection;
using tessaroy::views::OutputMappingControlsView;
using tessaroy::views::OutputMappingPanel;
using tessaroy::views::OutputMappingWindows;

namespace {

class OutputMappingWindowsTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    // The display manager is handed the provider, the clock and, through the reader opener, the
    // program, so those members are declared before it and already exist when it is built. Each
    // display gets a tick source driven by hand, so no real screen refresh takes part.
    OutputMappingWindowsTest()
        : displays(std::make_unique<ExternalDisplayManager>(ExternalDisplayManager::Environment {provider,
            *manager, clock, clock, notifications,
            [](const DisplayInfo&) { return std::make_unique<tessaroy::video::ManualDisplayTickSource>(); }}))
    {
        displays->setProgramReaderOpener([this] { return program.openReader(); });
    }
    // The display manager goes before everything it was handed, which includes the manager owned
    // by the base class.
    ~OutputMappingWindowsTest() override { displays.reset(); }

    // Scans the application's top-level widgets, so an alert is found whichever window raised it.
    // A box that was closed but not yet deleted is not visible and does not count; with none on
    // screen the result is null.
    QMessageBox* shownAlert() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                return box;
        return nullptr;
    }

    tessaroy::platform::ManualClock clock {1'000'000'000};
    FakeDisplayProvider provider;
    tessaroy::production::CompositedFrameBroadcast program;
    std::unique_ptr<ExternalDisplayManager> displays;
};

TEST_F(OutputMappingWindowsTest, ThePanelHotkeyOpensAndClosesThePanel)
{
    // Reached before the first key press, so that the windows object is there to answer when the
    // manager's flag changes.
    OutputMappingWindows& windows = OutputMappingWindows::of(*manager, *displays, nullptr);
    tessaroy::test::FakeKeyGrabber::State grabs;
    tessaroy::control::OutputMappingManagerTarget target(*manager);
    auto grabber = std::make_unique<tessaroy::test::FakeKeyGrabber>(grabs);
    // Taken before the move: the controller owns the grabber from the next line on, and the test
    // still presses keys through this reference.
    tessaroy::test::FakeKeyGrabber& keys = *grabber;
    HotkeyController hotkeys(std::move(grabber));
    hotkeys.setOutputMappingManager(&target);
    hotkeys.enableHotkeys();
    // The combination is looked up by its action among the keys actually grabbed, so the test does
    // not depend on which keys are bound to the panel.
    std::optional<KeyCombination> panelKeys;
    for (const KeyCombination& grabbed : grabs.grabbed)
        if (hotkeys.actionFor(grabbed) == HotkeyAction::of(HotkeyAction::Kind::togglePanel))
            panelKeys = grabbed;
    ASSERT_TRUE(panelKeys);

    EXPECT_FALSE(windows.outputPanel());
    ASSERT_TRUE(keys.press(*panelKeys));
    ASSERT_TRUE(windows.outputPanel());
    EXPECT_TRUE(windows.outputPanel()->isVisible());
    EXPECT_TRUE(windows.outputPanel()->isWindow());

    ASSERT_TRUE(keys.press(*panelKeys));
    // The panel is let go through the event loop, so its pointer turns null some time after the
    // press and has to be waited for.
    EXPECT_TRUE(spinUntil([&] { return !windows.outputPanel(); }));
    EXPECT_FALSE(manager->showMappingPanel);

    // Closed from the panel itself, the next press opens it again.
    ASSERT_TRUE(keys.press(*panelKeys));
    ASSERT_TRUE(windows.outputPanel());
    auto* panel = qobject_cast<OutputMappingPanel*>(windows.outputPanel());
    ASSERT_TRUE(panel);
    panel->closeButton()->click();
    // Checked before the wait: the flag falls with the click itself, while the panel may still
    // exist.
    EXPECT_FALSE(manager->showMappingPanel);
    EXPECT_TRUE(spinUntil([&] { return !windows.outputPanel(); }));
    ASSERT_TRUE(keys.press(*panelKeys));
    EXPECT_TRUE(windows.outputPanel() && windows.outputPanel()->isVisible());
}

// Told as the save dialog closes, and kept in the panel's presets section with the preset marked.
TEST_F(OutputMappingWindowsTest, AFailedSaveIsToldInTheWindowAndThePresetIsKeptMarkedNotSaved)
{
    // A folder where the presets file goes: no write can replace it.
    ASSERT_TRUE(QFile::remove(manager->presetsPath()));
    // The file has to be removed first, since a folder cannot be made under a name that a file
    // holds.
    ASSERT_TRUE(QDir().mkpath(manager->presetsPath()));
    OutputMappingWindows& windows = OutputMappingWindows::of(*manager, *displays, nullptr);
    // The panel is opened within this call, so it can be fetched on the next line without waiting.
    manager->showPanel();
    auto* panel = qobject_cast<OutputMappingPanel*>(windows.outputPanel());
    ASSERT_TRUE(panel);
    panel->presetsSection()->saveButton()->click();
    ASSERT_TRUE(panel->newPresetDialog());
    panel->newPresetDialog()
        ->findChild<QLineEdit*>(QStringLiteral("newPresetName"))
        ->setText(QStringLiteral("Wall Left"));
    panel->newPresetDialog()->findChild<QPushButton*>(QStringLiteral("newPresetSave"))->click();
    // The dialog closes although the save is going to fail. The failure is learned later and told
    // by an alert of its own, which is why the two are waited for separately.
    ASSERT_TRUE(spinUntil([&] { return !panel->newPresetDialog(); }));

    ASSERT_TRUE(spinUntil([&] { return shownAlert() != nullptr; }));
    QMessageBox* alert = shownAlert();
    // Only the start is compared, because what follows is the reason for this particular failure.
    EXPECT_TRUE(alert->text().startsWith(QStringLiteral("The presets could not be saved: ")));
    // A failed write does not take the preset back out of the list in memory.
    EXPECT_EQ(manager->presets->back().name, QStringLiteral("Wall Left"));
    QLabel* note = panel->presetsSection()->fileNote();
    EXPECT_TRUE(note->isVisibleTo(panel));
    EXPECT_TRUE(note->accessibleName().startsWith(QStringLiteral("The presets could not be saved: ")));
    alert->close();
    QComboBox* menu = panel->presetsSection()->presetMenu();
    // The mark is the row's icon: a null icon means that the preset is on disk.
    const auto markOf = [menu](int row) { return menu->itemIcon(row); };
    // With at least two rows the first and the last are different presets, so the checks below
    // show that the new one is marked and an older one is not.
    ASSERT_GT(menu->count(), 1);
    EXPECT_EQ(menu->itemText(menu->count() - 1), QStringLiteral("Wall Left"));
    EXPECT_FALSE(markOf(menu->count() - 1).isNull());
    EXPECT_TRUE(markOf(0).isNull());

    // With the folder gone the path can be written again. Duplicating a preset starts the next
    // save, and once that succeeds both the note and the mark have to go without any further
    // action.
    ASSERT_TRUE(QDir(manager->presetsPath()).removeRecursively());
    manager->duplicatePreset(manager->presets->back());
    EXPECT_TRUE(spinUntil([&] { return !note->isVisibleTo(panel); }));
    EXPECT_TRUE(
        spinUntil([&] { return markOf(menu->count() - 1).isNull(); }));
}

TEST_F(OutputMappingWindowsTest, CollapsingTheSectionOnlyCollapsesIt)
{
    // A change to the fake provider is noticed only when refreshDisplays reads the list again.
    provider.displays.push_back(FakeDisplayProvider::display(2, false, {0, 0, 1280, 720}));
    displays->refreshDisplays();
    // Turns null when the section destroys the view, which is how the test learns that the
    // collapse is complete.
    QPointer<OutputMappingControlsView> view;
    CollapsibleSection section(QStringLiteral("Output Mapping"), true, [&]() -> QWidget* {
        view = new OutputMappingControlsView(*manager, *displays, {});
        return view;
    });
    // The section starts expanded, so it has already called the factory by the end of its
    // constructor.
    ASSERT_TRUE(view);
    view->outputPanelButton()->click();
    view->outputSystemButton()->click();
    auto* overview = qobject_cast<tessaroy::views::OutputMappingSystemView*>(view->outputSystem());
    ASSERT_TRUE(overview);
    overview->setupGuideButton()->click();
    view->startButton()->click();
    ASSERT_TRUE(displays->isFullScreenActive);
    // Asked for only after the view has opened the windows: the same set is returned, not a fresh
    // and empty one.
    OutputMappingWindows& windows = OutputMappingWindows::of(*manager, *displays, nullptr);
    // Guarded pointers, so a window destroyed together with the view would read as null below
    // instead of dangling.
    const QList<QPointer<QWidget>> opened {
        windows.outputPanel(), windows.outputSystem(), windows.setupGuide()};

    section.setExpanded(false);
    // The windows are checked only after the view is really gone, since one that belonged to it
    // would still be there right after setExpanded.
    ASSERT_TRUE(spinUntil([&] { return !view; }));
    for (const QPointer<QWidget>& window : opened) {
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
    }
    // Collapsing the section does not count as closing the panel, so the flag stays set.
    EXPECT_TRUE(manager->showMappingPanel);

    // The display going away is still told.
    provider.displays.pop_back();
    // Full screen ends and the alert appears within this call, although the view whose button
    // started it no longer exists.
    displays->refreshDisplays();
    EXPECT_FALSE(displays->isFullScreenActive);
    QMessageBox* alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Display Not Available"));
    alert->close();
}

// As an assistive tool works them: the toggle action, which flips a box without a click.
void toggleAccessibly(QWidget* widget)
{
    // A failed ASSERT leaves only this helper and not the test that called it. The test then goes
    // on and reports the effect that did not come about.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_TRUE(accessible);
    ASSERT_TRUE(accessible->actionInterface());
    // Checked first, because doAction has no return value that would tell an action the widget
    // does not offer.
    ASSERT_TRUE(
        accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

TEST_F(OutputMappingWindowsTest, EverySwitchOfThePanelActsOnTheAccessibleToggle)
{
    // Both surfaces are declared before the panel that is given their addresses, so they outlive
    // it. The third place stays null, and the table below lists no switch for it.
    FakeControlSurface osc;
    FakeControlSurface midi;
    OutputMappingPanel panel(*manager, {&osc, &midi, nullptr});
    panel.show();
    const auto learnBox = [&] { return panel.findChild<QAbstractButton*>(QStringLiteral("panelLearnMode")); };
    // Each effect must be false before the toggle and true after it. Settings that start switched
    // on, such as the mapping itself and the aspect lock, are therefore written negated. The
    // switches share one panel and the order counts: learn mode comes last, when both surfaces
    // have been enabled.
    const struct {
        const char* objectName;
        std::function<bool()> effect;
    } switches[] = {
        {"panelEnableOutputMapping", [&] { return !manager->isEnabled; }},
        {"panelAspectLock", [&] { return !manager->currentMapping->aspectRatioLocked; }},
        {"panelSnapToEdges", [&] { return manager->snapToEdges.get(); }},
        {"controlSurfaceSwitchOSC", [&] { return osc.enabled; }},
        {"controlSurfaceSwitchMIDI", [&] { return midi.enabled; }},
        {"panelLearnMode", [&] { return osc.learning && midi.learning; }},
    };
    for (const auto& entry : switches) {
        SCOPED_TRACE(entry.objectName);
        // Lets the panel take in the previous toggle before the next switch is looked up and
        // expected to be visible.
        QApplication::processEvents();
        auto* button = panel.findChild<QAbstractButton*>(QString::fromLatin1(entry.objectName));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible());
        EXPECT_FALSE(entry.effect());
        toggleAccessibly(button);
        QApplication::processEvents();
        EXPECT_TRUE(entry.effect());
    }
    // The loop left learn mode on, so a second toggle has to turn it off again.
    toggleAccessibly(learnBox());
    EXPECT_FALSE(osc.learning);
}

} // namespace
