/*
 * Builds the output mapping inspector over a real mapping manager and a display manager fed by a
 * fake display provider, then clicks its buttons and reads back both the widgets and the managers.
 * Changes go both ways: a click must reach the manager, and a change made in the manager must show
 * in the view once events have run. The later tests also attach the control surfaces and reach
 * their switches through the panel and overview windows that the inspector opens. In each test the
 * view is declared after the display manager, so it is destroyed first.
 */
#include "Views/OutputMapping/OutputMappingControlsView.h"

#include "Platform/Ui/FontRole.h"
#include "Views/OutputMapping/AdvancedXYWHControls.h"
#include "Views/OutputMapping/ControlSurfaceSwitch.h"
#include "Views/OutputMapping/DisclosureGroup.h"
#include "Views/OutputMapping/OutputMappingSystemView.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/SymbolInk.h"

#include "Control/ControlSurfaces.h"
#include "Control/OSCSender.h"
#include "Support/EventLoop.h"

#include "Output/FakeDisplayProvider.h"
#include "OutputMappingEditorFixture.h"

#include "../ViewMotionOn.h"
#include "Platform/Time/ManualClock.h"
#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using tessaroy::output::DisplayInfo;
using tessaroy::output::ExternalDisplayManager;
using tessaroy::output::test::FakeDisplayProvider;
using tessaroy::views::ControlSurfaceSwitch;
using tessaroy::views::OutputMappingControlsView;

namespace {

// Supplies what a display manager needs besides the mapping manager: a clock, a display provider
// and a program broadcast. They are fixture members, so they outlive the display manager that each
// test holds as a local.
class OutputMappingControlsViewTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    // The display manager reads the fixture's own provider, so a display pushed after this call is
    // found at the next refreshDisplays(). Its display ticks come from a manual source instead of
    // a real screen.
    std::unique_ptr<ExternalDisplayManager> makeDisplays()
    {
        auto made = std::make_unique<ExternalDisplayManager>(ExternalDisplayManager::Environment {provider,
            *manager, clock, clock, notifications,
            [](const DisplayInfo&) { return std::make_unique<tessaroy::video::ManualDisplayTickSource>(); }});
        // The opener captures the fixture, so the returned manager must not be kept beyond the
        // test body.
        made->setProgramReaderOpener([this] { return program.openReader(); });
        return made;
    }

    tessaroy::platform::ManualClock clock {1'000'000'000};
    FakeDisplayProvider provider;
    tessaroy::production::CompositedFrameBroadcast program;
};

// The groups' texts keep the font table's styles; the start leads with the accent fill.
TEST_F(OutputMappingControlsViewTest, TheGroupsKeepTheirFontsAndColours)
{
    auto displays = makeDisplays();
    // The display comes before the view, since without one the start button is disabled and would
    // not be drawn in its normal look.
    provider.displays.push_back(FakeDisplayProvider::display(2, false, {0, 0, 1280, 720}));
    displays->refreshDisplays();
    OutputMappingControlsView view(*manager, *displays, {});
    view.show();
    QApplication::processEvents();
    using tessaroy::platform::FontRole;
    // Widgets are found by object name, and findChild gives null when a name has changed; the loop
    // therefore asserts the pointer before it reads the font. Sizes are compared with the font
    // table, not with fixed numbers, so a change of the table alone does not break the test.
    const std::pair<const QWidget*, FontRole> texts[] = {
        {view.findChild<QCheckBox*>(QStringLiteral("visualEditorGrid")), FontRole::caption},
        {view.outputStatus(), FontRole::caption},
        {view.findChild<QLabel*>(QStringLiteral("externalOutputDisplay")), FontRole::caption2},
        {view.findChild<QLabel*>(QStringLiteral("outputUpdateRate")), FontRole::caption2},
        {view.findChild<QLabel*>(QStringLiteral("outputProcessing")), FontRole::caption2},
    };
    for (const auto& [text, role] : texts) {
        ASSERT_TRUE(text);
        EXPECT_EQ(text->font().pixelSize(), tessaroy::platform::font(role).pixelSize())
            << text->objectName().toStdString();
    }
    const QImage start = view.startButton()->grab().toImage();
    // Sampled in the middle of the width but two pixels from the top, above the label's text, so
    // that the fill is measured and not a letter.
    EXPECT_TRUE(tessaroy::test::nearColour(
        start.pixelColor(start.width() / 2, 2), tessaroy::views::TahoeDesign::Colors::accentFill));
}

TEST_F(OutputMappingControlsViewTest, StartsOnTheFirstExternalDisplayAndStops)
{
    auto displays = makeDisplays();
    OutputMappingControlsView view(*manager, *displays, {});
    // With no external display there is nothing to start on, so the button stays disabled until a
    // refresh finds one.
    EXPECT_FALSE(view.startButton()->isEnabled());
    EXPECT_EQ(view.outputStatus()->text(), QStringLiteral("No Output"));

    provider.displays.push_back(FakeDisplayProvider::display(2, false, {0, 0, 1280, 720}));
    displays->refreshDisplays();
    // Runs pending events so that the view has caught up with the display manager before it is
    // read. The same call follows the clicks below.
    QApplication::processEvents();
    ASSERT_TRUE(view.startButton()->isEnabled());
    view.startButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(displays->isFullScreenActive);
    EXPECT_EQ(view.outputStatus()->text(), QStringLiteral("Live Output Active"));
    EXPECT_FALSE(view.stopButton()->isHidden());
    // 1280 by 720 is the size of the frame given to the fake display above.
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("externalOutputDisplay"))->text(),
        QStringLiteral("1280×720 @ 60Hz"));

    view.stopButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(displays->isFullScreenActive);
    EXPECT_EQ(view.outputStatus()->text(), QStringLiteral("No Output"));
}

TEST_F(OutputMappingControlsViewTest, ProcessingFollowsTheMappingAndItsSwitch)
{
    auto displays = makeDisplays();
    OutputMappingControlsView view(*manager, *displays, {});
    // The mapping is switched on here but still covers the whole output, and that counts as
    // bypassed. Halving the height makes it active, and switching it off below leads back to the
    // same word by the other route.
    EXPECT_EQ(view.processing()->text(), QStringLiteral("Bypassed"));
    manager->setSize(QSizeF(1, 0.5));
    QApplication::processEvents();
    EXPECT_EQ(view.processing()->text(), QStringLiteral("Mapping Active"));

    view.enabledToggle()->click();
    QApplication::processEvents();
    EXPECT_FALSE(manager->isEnabled);
    EXPECT_EQ(view.processing()->text(), QStringLiteral("Bypassed"));
}

TEST_F(OutputMappingControlsViewTest, TheOutputPanelAndTheOverviewOpenInWindowsOfTheirOwn)
{
    auto displays = makeDisplays();
    OutputMappingControlsView view(*manager, *displays, {});
    EXPECT_EQ(view.outputPanelButton()->accessibleName(), QStringLiteral("Output Panel…"));
    view.outputPanelButton()->click();
    ASSERT_TRUE(view.outputPanel());
    EXPECT_TRUE(view.outputPanel()->isWindow());
    EXPECT_TRUE(view.outputPanel()->isVisible());
    // Kept to show that a second click brings back the window already made instead of making
    // another.
    QWidget* first = view.outputPanel();
    view.outputPanelButton()->click();
    EXPECT_EQ(view.outputPanel(), first);

    EXPECT_EQ(view.outputSystemButton()->accessibleName(), QStringLiteral("Output System…"));
    view.outputSystemButton()->click();
    ASSERT_TRUE(view.outputSystem());
    EXPECT_TRUE(view.outputSystem()->isWindow());
    EXPECT_TRUE(view.outputSystem()->isVisible());

    // The guide is opened from a button in the overview, but the inspector is the one that holds
    // it, so it is asked for there.
    auto* overview = qobject_cast<tessaroy::views::OutputMappingSystemView*>(view.outputSystem());
    ASSERT_TRUE(overview);
    overview->setupGuideButton()->click();
    ASSERT_TRUE(view.setupGuide());
    EXPECT_TRUE(view.setupGuide()->isVisible());
}

TEST_F(OutputMappingControlsViewTest, GroupsFoldOneByOneAndTheEyeShowsWhetherTheMappingIsOn)
{
    auto displays = makeDisplays();
    OutputMappingControlsView view(*manager, *displays, {});
    // isVisible() is false for any child of a window that is not shown, so the checks on the
    // groups' contents need the view on screen.
    view.show();
    QApplication::processEvents();
    const QList<tessaroy::views::DisclosureGroup*> groups = view.groups();
    QStringList titles;
    for (const auto* group : groups) {
        titles.append(group->accessibleName());
        EXPECT_TRUE(group->isExpanded());
        EXPECT_TRUE(group->content()->isVisible());
    }
    EXPECT_EQ(
        titles, (QStringList {"Transform Controls", "Visual Editor", "External Display", "Performance"}));
    // Index 1 is "Visual Editor" in the order checked just above. The canvas lies in that group,
    // so folding it must hide the canvas and leave groups 0, 2 and 3 open.
    groups[1]->header()->click();
    EXPECT_FALSE(groups[1]->isExpanded());
    EXPECT_FALSE(groups[1]->content()->isVisible());
    EXPECT_FALSE(view.canvas()->isVisible());
    for (const qsizetype other : {0, 2, 3})
        EXPECT_TRUE(groups[other]->content()->isVisible()) << other;
    groups[1]->header()->click();
    EXPECT_TRUE(view.canvas()->isVisible());

    EXPECT_EQ(view.enabledToggle()->property("symbolName").toString(), QStringLiteral("eye"));
    EXPECT_EQ(view.enabledToggle()->toolTip(), QStringLiteral("Toggle output mapping"));
    view.enabledToggle()->click();
    QApplication::processEvents();
    EXPECT_FALSE(manager->isEnabled);
    EXPECT_EQ(view.enabledToggle()->property("symbolName").toString(), QStringLiteral("eye.slash"));
}

// Center, Fit and Reset move the mapping at once; the canvas below draws the way there.
TEST_F(OutputMappingControlsViewTest, TheCanvasGlidesToWhereTheTransformButtonsPutTheMapping)
{
    // Declared before the view, so it stays in force until the view is gone.
    tessaroy::test::MotionOn motion;
    auto displays = makeDisplays();
    OutputMappingControlsView view(*manager, *displays, {});
    view.resize(400, 900);
    view.show();
    QApplication::processEvents();
    // At half scale the centred position is (1 - 0.5) / 2 = 0.25 each way, well away from the
    // corner where the box is placed first.
    manager->setScale(0.5);
    manager->setPosition({0, 0});
    QApplication::processEvents();
    const QRectF before = view.canvas()->boxFrame();
    view.findChild<QPushButton*>(QStringLiteral("transformCenterButton"))->click();
    // No events run between the click and these checks. The manager already holds the final
    // position while the box is still drawn at its old frame, which is where the glide begins.
    EXPECT_EQ(manager->currentMapping->position, QPointF(0.25, 0.25));
    EXPECT_TRUE(view.canvas()->isGliding());
    EXPECT_EQ(view.canvas()->boxFrame(), before);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return !view.canvas()->isGliding(); }));
    // The layout decides the canvas size, so the expected frame is worked out from it. On a canvas
    // of 400 by 200 it would be 100, 50, 200 and 100.
    const QSizeF canvas = view.canvas()->size();
    EXPECT_EQ(view.canvas()->boxFrame(),
        QRectF(0.25 * canvas.width(), 0.25 * canvas.height(), 0.5 * canvas.width(), 0.5 * canvas.height()));
}

// The switch of one surface in the panel or the overview, opened from the inspector.
ControlSurfaceSwitch* openedSurfaceSwitch(
    OutputMappingControlsView& view, bool inOverview, const QString& surface)
{
    // Clicking the opener comes first because the window is looked up only after it has been asked
    // for. The result is null when the window or the named switch is not found, so callers assert
    // it before use.
    QPushButton* opener = inOverview ? view.outputSystemButton() : view.outputPanelButton();
    opener->click();
    QWidget* window = inOverview ? view.outputSystem() : view.outputPanel();
    return window ? window->findChild<ControlSurfaceSwitch*>(QStringLiteral("controlSurfaceSwitch") + surface)
                  : nullptr;
}

TEST_F(OutputMappingControlsViewTest, OscSwitchedOnFromThePanelOrTheOverviewListensAndMovesTheMapping)
{
    tessaroy::control::ControlSurfaces& controllers = tessaroy::control::ControlSurfaces::attach(*manager);
    // Port 0 lets the system choose a free port, which keeps the test clear of ports already in
    // use; boundPort() gives the number chosen.
    controllers.oscController().port = 0;
    // At full size x would be held at 0. At half size it may run from 0 to 0.5, which leaves room
    // for both values sent below.
    manager->setScale(0.5);
    // The two values differ, so the second case cannot pass on the position left by the first.
    // Both are exact in binary (1/4 and 3/8), so the float sent can be compared with the stored
    // double by ==.
    const std::pair<bool, float> cases[] = {{false, 0.25F}, {true, 0.375F}};
    for (const auto& [inOverview, x] : cases) {
        SCOPED_TRACE(inOverview ? "overview" : "panel");
        auto displays = makeDisplays();
        OutputMappingControlsView view(*manager, *displays, {}, &controllers);
        ControlSurfaceSwitch* osc = openedSurfaceSwitch(
            view, inOverview, inOverview ? QStringLiteral("OSC Control") : QStringLiteral("OSC"));
        ASSERT_TRUE(osc);
        ASSERT_TRUE(osc->isEnabled());
        osc->click();
        EXPECT_TRUE(osc->isChecked());
        EXPECT_TRUE(osc->toolTip().isEmpty());
        // Asserted, since without a connection there is no bound port to send to.
        ASSERT_TRUE(controllers.oscController().isConnected);

        tessaroy::test::OSCSender sender(controllers.oscController().boundPort());
        ASSERT_TRUE(sender.sendFloat("/tessaroy/output/position/x", x));
        // The message arrives over a socket, so the event loop has to run until the manager has
        // taken it.
        EXPECT_TRUE(tessaroy::test::spinUntil([&] { return manager->currentMapping->position.x() == x; }));

        // As an assistive tool switches it: toggled without a click.
        osc->toggle();
        // Switching off also resets the shared controllers, so the next case starts with OSC off.
        EXPECT_FALSE(osc->isChecked());
        EXPECT_FALSE(controllers.oscController().isConnected);
    }
}

TEST_F(OutputMappingControlsViewTest, AnOscPortInUseLeavesTheSwitchOffWithTheReason)
{
    QUdpSocket holder;
    // Bound without sharing, so a second bind to the same port fails. The socket stays open to the
    // end of the test and so still holds the port when the switch is clicked.
    ASSERT_TRUE(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
    auto displays = makeDisplays();
    tessaroy::control::ControlSurfaces& controllers = tessaroy::control::ControlSurfaces::attach(*manager);
    controllers.oscController().port = holder.localPort();
    OutputMappingControlsView view(*manager, *displays, {}, &controllers);
    ControlSurfaceSwitch* osc = openedSurfaceSwitch(view, false, QStringLiteral("OSC"));
    ASSERT_TRUE(osc);
    osc->click();
    EXPECT_FALSE(osc->isChecked());
    // The wording of the reason is left open; it is enough that the switch gives one.
    EXPECT_FALSE(osc->toolTip().isEmpty());
    EXPECT_FALSE(controllers.oscEnabled());
}

// Offscreen there is no X display to take keys from: the overview says so instead of a state of its own.
TEST_F(OutputMappingControlsViewTest, HotkeysWithoutADisplayStayOffWithTheControllersReason)
{
    auto displays = makeDisplays();
    tessaroy::control::ControlSurfaces& controllers = tessaroy::control::ControlSurfaces::attach(*manager);
    OutputMappingControlsView view(*manager, *displays, {}, &controllers);
    ControlSurfaceSwitch* hotkeys = openedSurfaceSwitch(view, true, QStringLiteral("Hotkeys"));
    ASSERT_TRUE(hotkeys);
    hotkeys->click();
    EXPECT_FALSE(hotkeys->isChecked());
    EXPECT_FALSE(controllers.hotkeyEnabled());
    // The tooltip must be the controller's own reason. The next check rules out that the two match
    // merely because both are empty.
    EXPECT_EQ(hotkeys->toolTip(), QString(controllers.hotkeyController().unavailableReason));
    EXPECT_FALSE(hotkeys->toolTip().isEmpty());
}

} // namespace
