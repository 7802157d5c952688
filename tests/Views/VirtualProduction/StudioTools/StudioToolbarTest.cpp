// The tool column: its highlight follows the host's tool, its fold, and the add menu's opening,
// backdrop and add path.
#include "Views/VirtualProduction/StudioTools/StudioToolbar.h"
#include "Views/VirtualProduction/StudioTools/AddMenuAssetCard.h"
#include "Views/VirtualProduction/StudioTools/ToolbarButton.h"
#include "Views/VirtualProduction/VirtualProductionKeys.h"

#include "Studio/StudioAssets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Runs the tool column against published state that stands for the host's: the tool, and whether
// the add menu and the asset drawer are showing. Clicks write to these values and the highlights
// are read back from the buttons, so a change made from outside must show just as a click does.
// The menu is created on opening and deleted later through the event loop, so tests call settle()
// after closing it. The last test uses the real key handler in place of the fixture, to compare
// each tooltip's key with its button.
struct ToolbarStage : ::testing::Test {
    platform::Published<studio::StudioTool> tool {studio::StudioTool::select};
    platform::Published<bool> showingAddMenu {false};
    platform::Published<bool> showingDrawer {false};
    std::vector<const studio::StudioAsset*> added;
    // The menu writes the chosen tool before this runs, and the callback sets it back, so after a
    // light is added the highlight is on Select and not on Light.
    StudioToolbar toolbar {tool, showingAddMenu, showingDrawer, [this](studio::StudioTool, const studio::StudioAsset& asset) {
                               added.push_back(&asset);
                               tool = studio::StudioTool::select; // as the screen's add does
                           }};

    ToolbarStage()
    {
        toolbar.resize(800, 900);
        toolbar.show();
    }

    // Looks up by accessible name, which carries no key hint: "Select" finds the button, "Select
    // (V)" gives null.
    ToolbarButton* button(const char* name)
    {
        for (ToolbarButton* each : toolbar.findChildren<ToolbarButton*>())
            if (each->accessibleName() == QString::fromUtf8(name))
                return each;
        return nullptr;
    }
    // Returns every highlighted name, so a second button left highlighted fails the comparison
    // too.
    QStringList highlighted()
    {
        QStringList names;
        for (ToolbarButton* each : toolbar.findChildren<ToolbarButton*>())
            if (each->isSelected())
                names << each->accessibleName();
        return names;
    }
    // Widgets given to deleteLater() live until their DeferredDelete event is delivered. Sending
    // those events now lets addMenu() be checked for null straight after a close.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(ToolbarStage, TheHighlightFollowsTheToolWhoeverSetsIt)
{
    EXPECT_EQ(highlighted(), QStringList {"Select"});
    struct Case {
        const char* button;
        studio::StudioTool tool;
    };
    using studio::StudioTool;
    // Select comes last because it is the tool at the start; clicked first, it would change
    // nothing and prove nothing.
    for (const Case& each : {Case {"LED Wall", StudioTool::ledWall}, Case {"Camera", StudioTool::camera},
             Case {"Light", StudioTool::light}, Case {"Set Piece", StudioTool::setPiece}, Case {"Select", StudioTool::select}}) {
        SCOPED_TRACE(each.button);
        button(each.button)->click();
        EXPECT_EQ(tool.get(), each.tool);
        EXPECT_EQ(highlighted(), QStringList {QString::fromUtf8(each.button)});
    }
    EXPECT_FALSE(showingAddMenu);
    tool = StudioTool::camera; // as the C key does
    EXPECT_EQ(highlighted(), QStringList {"Camera"});
    tool = StudioTool::staging;
    EXPECT_TRUE(highlighted().isEmpty()) << "no button for staging";
    EXPECT_EQ(button("Select (V)"), nullptr);
    EXPECT_EQ(button("Select")->toolTip(), "Select (V)");
}

TEST_F(ToolbarStage, FoldingLeavesTheToggleAloneInAPanelOfTheSameHeight)
{
    const int height = toolbar.panel()->height();
    // The panel takes half the toolbar's height less the inset, and folding must not change that.
    EXPECT_EQ(height, 900 / 2 - StudioToolbar::inset);
    EXPECT_EQ(toolbar.panel()->geometry().topLeft(), QPoint(16, 16));
    ToolbarButton* toggle = button("Collapse Toolbar");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->icon(), "chevron.up");
    EXPECT_TRUE(toggle->toolTip().isEmpty());
    toggle->click();
    EXPECT_TRUE(toolbar.isCollapsed());
    EXPECT_EQ(toggle->icon(), "chevron.down");
    EXPECT_EQ(toggle->accessibleName(), "Expand Toolbar");
    // isVisibleTo() asks whether the button would show if the toolbar did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(button("Add")->isVisibleTo(&toolbar));
    EXPECT_EQ(toolbar.panel()->height(), height);
    toggle->click();
    EXPECT_TRUE(button("Add")->isVisibleTo(&toolbar));

    // Half of 200 less the inset is too little for the buttons, so their own height decides
    // instead.
    toolbar.resize(800, 200);
    EXPECT_GT(toolbar.panel()->height(), 200 / 2 - StudioToolbar::inset) << "never shorter than its items";
}

TEST_F(ToolbarStage, AddOpensTheMenuBesideTheColumnAndTheBackdropOnlyClosesIt)
{
    button("Add")->click();
    ASSERT_TRUE(toolbar.addMenu());
    EXPECT_EQ(toolbar.addMenu()->mapTo(&toolbar, QPoint(0, 0)), QPoint(76, 120));
    EXPECT_TRUE(button("Add")->isSelected());
    EXPECT_EQ(tool.get(), studio::StudioTool::select);

    // The camera button lies under the backdrop now: the click closes the menu and picks no tool.
    const QPoint camera = button("Camera")->mapTo(&toolbar, QPoint(10, 10));
    // childAt() picks the topmost widget at that point, as a real click would. Clicking the camera
    // button directly would go past the backdrop and test nothing.
    QTest::mouseClick(toolbar.childAt(camera), Qt::LeftButton, {}, toolbar.childAt(camera)->mapFrom(&toolbar, camera));
    settle();
    EXPECT_FALSE(showingAddMenu);
    EXPECT_EQ(toolbar.addMenu(), nullptr);
    EXPECT_EQ(tool.get(), studio::StudioTool::select);
    EXPECT_FALSE(button("Add")->isSelected());

    // Each opening is a new menu, at its first category.
    button("Add")->click();
    // Moved off the first category, so that finding studioObjects after reopening shows the choice
    // was not carried over.
    toolbar.addMenu()->setSelectedCategory(AddMenuView::AddMenuCategory::lighting);
    QTest::mouseClick(toolbar.findChild<QWidget*>(QStringLiteral("addMenuBackdrop")), Qt::LeftButton, {}, QPoint(700, 800));
    settle();
    button("Add")->click();
    ASSERT_TRUE(toolbar.addMenu());
    EXPECT_EQ(toolbar.addMenu()->selectedCategory(), AddMenuView::AddMenuCategory::studioObjects);
    // The cards of the first category are wall, camera, light and set piece in that order, so
    // index 2 is the light.
    AddMenuAssetCard* light = toolbar.addMenu()->findChildren<AddMenuAssetCard*>()[2];
    light->click();
    settle();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front(), &studio::LightAsset::predefinedLights().front());
    EXPECT_FALSE(showingAddMenu);
    EXPECT_EQ(highlighted(), QStringList {"Select"});

    button("Asset Drawer")->click();
    EXPECT_TRUE(showingDrawer);
    EXPECT_TRUE(button("Asset Drawer")->isSelected());
}

// A key named in a tooltip does on the studio screen what a click on the button does.
TEST(ToolbarTooltips, NameOnlyKeysThatDoWhatTheButtonDoes)
{
    // The key handler and the toolbar are built on the same state, so a click and a key press
    // leave their mark in the same three values.
    studio::VirtualStudioManager stage;
    VirtualProductionState state;
    studio::TransformController transform {[] { return false; }};
    KeyboardFeedbackController feedback;
    VirtualProductionKeys keys(
        stage, state, transform, feedback, [](const osg::Vec3d&) { return QPointF(); });
    StudioToolbar toolbar {
        state.selectedTool, state.showingAddMenu, state.showingDraggableMenu, [](auto, const auto&) {}};
    // Staging is a tool no button sets, so a click on any tool's button is a visible change.
    // Resetting before both the click and the key gives each the same start, which matters for
    // flags that toggle.
    const auto reset = [&] {
        state.selectedTool = studio::StudioTool::staging;
        state.showingAddMenu = false;
        state.showingDraggableMenu = false;
    };
    const auto outcome = [&] {
        return std::tuple(
            state.selectedTool.get(), state.showingAddMenu.get(), state.showingDraggableMenu.get());
    };
    // "Select (V)" splits into the name "Select" and the key "V"; a tooltip without brackets at
    // its end does not match.
    const QRegularExpression named(QStringLiteral("^(.+) \\((.+)\\)$"));
    QStringList keyed;
    for (ToolbarButton* button : toolbar.findChildren<ToolbarButton*>()) {
        const QString tooltip = button->toolTip();
        SCOPED_TRACE(tooltip.toStdString());
        const auto match = named.match(tooltip);
        if (!match.hasMatch()) {
            EXPECT_TRUE(tooltip.isEmpty() || tooltip == button->accessibleName())
                << "a tooltip without a key is the name";
            continue;
        }
        EXPECT_EQ(match.captured(1), button->accessibleName());
        reset();
        button->click();
        const auto clicked = outcome();
        reset();
        // The key is parsed from the tooltip itself, so changing the hint alone makes the
        // comparison fail.
        const QKeyCombination combination = QKeySequence::fromString(match.captured(2))[0];
        const bool shift = combination.keyboardModifiers() & Qt::ShiftModifier;
        const QString letter = QKeySequence(combination.key()).toString();
        // The event carries text as a keyboard would send it: lower case for a plain letter, upper
        // case when the combination includes Shift.
        const QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(),
            shift ? letter.toUpper() : letter.toLower());
        EXPECT_TRUE(keys.handle(press));
        EXPECT_EQ(outcome(), clicked);
        keyed << match.captured(2);
    }
    // Guards against the loop finding no keys and passing without a check, and fixes the order in
    // which the buttons name them.
    EXPECT_EQ(keyed, QStringList({"V", "L", "C", "D"}));
}

} // namespace
