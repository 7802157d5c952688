// The workspace's command palette on a real stage: its rows and their numbers, the search line
// that replaces them, and what each command does to the stage and the tool.
#include "Views/VirtualProduction/Workspace/CommandPaletteView.h"
#include "Views/VirtualProduction/Workspace/CommandItem.h"
#include "Views/VirtualProduction/Workspace/CommandSection.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"
#include "Views/VirtualProduction/Workspace/WorkspacePropertiesPanel.h"
#include "Views/VirtualProduction/Workspace/WorkspaceStatusBar.h"
#include "Views/VirtualProduction/Workspace/WorkspaceToolbar.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Ui/FontRole.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Drives a command palette against a stage of its own and checks what reaches that stage, the
// shared search text and tool, and the template callback. Tests act as a user would, through row
// clicks or keys sent to the search field, or as the host would, by writing to the published
// values the palette was built on. The helpers find a row by title, click it and answer the
// question that clearing the scene may raise. The template callback only records names, so no test
// here loads a template. Each test gets a fresh fixture, and whatever it does builds up until its
// end.
struct PaletteStage : ::testing::Test {
    studio::VirtualStudioManager stage;
    platform::Published<QString> searchText {QString()};
    platform::Published<StudioToolType> tool {StudioToolType::select};
    platform::Published<std::set<QUuid>> selection {std::set<QUuid>()};
    // Names in the order the palette asked for them. The list is not emptied during a test, so
    // later expectations include the earlier names.
    QStringList templatesAsked;
    // Declared last because it is built from the members above: they exist before it does and
    // outlive it, as members are destroyed in reverse order.
    CommandPaletteView palette {
        stage, searchText, tool, selection, [this](const QString& name) { templatesAsked.append(name); }};

    // The title must match exactly, case included, so "LED Wall" does not find "Add LED Wall". A
    // row hidden by a search is not ruled out here; null means that no row has the title.
    CommandItem* row(const QString& title)
    {
        const auto rows = palette.items();
        const auto found
            = std::ranges::find_if(rows, [&](CommandItem* item) { return item->title() == title; });
        return found == rows.end() ? nullptr : *found;
    }
    // A missing row is a fatal failure, but ASSERT_TRUE returns only from this helper: the click
    // is skipped and the calling test carries on.
    void run(const QString& title)
    {
        CommandItem* item = row(title);
        ASSERT_TRUE(item) << title.toStdString();
        item->click();
    }
    // Looks through the scene's own list of children and does not descend into them, so a node
    // nested deeper would count as absent.
    bool inScene(const platform::SceneNode& node) const
    {
        const auto children = stage.scene().children();
        return std::ranges::find(children, node) != children.end();
    }
    // Searched for anew on each call, so null means that no question is up. Don't keep the pointer
    // across an answer, since the box goes away with it.
    QMessageBox* question() const { return palette.findChild<QMessageBox*>("clearSceneQuestion"); }
    // Answers the question that is up with one of its buttons; it is gone once answered.
    void answer(const char* button)
    {
        // The box may exist before it is on screen, so the click waits for both.
        ASSERT_TRUE(test::spinUntil([&] { return question() && question()->isVisible(); }));
        auto* choice = question()->findChild<QPushButton*>(button);
        ASSERT_TRUE(choice);
        choice->click();
        // Returning only once the box is gone keeps a later question() from finding the one just
        // answered.
        ASSERT_TRUE(test::spinUntil([&] { return !question(); }));
    }
};

// Rows are flattened to lists of strings so that a single comparison covers their texts, their
// numbers, their order and how many there are.
TEST_F(PaletteStage, ListsItsSectionsWithNumberedRows)
{
    // Columns: section, index, symbol, title, subtitle, shortcut, with "none" for a row without a
    // shortcut. The index runs on across sections but is not a position: it goes from 11 to 15, so
    // the thirteenth row is number 15.
    const std::vector<QStringList> expected {
        {"Recent", "0", "tv", "Add LED Wall", "Place a new LED wall in the scene", "L"},
        {"Recent", "1", "cube", "Add Set Piece", "Browse and place set pieces", "P"},
        {"Recent", "2", "video", "Add Camera", "Place a virtual camera", "C"},
        {"Studio Actions", "3", "square.grid.3x3", "Load News Template", "Pre-built news studio layout",
            "Ctrl+1"},
        {"Studio Actions", "4", "mic.circle", "Load Podcast Template", "Intimate podcast studio setup",
            "Ctrl+2"},
        {"Studio Actions", "5", "music.note", "Load Concert Template", "Large concert stage layout",
            "Ctrl+3"},
        {"Tools", "6", "cursorarrow", "Select", "Switch to select tool", "Tab"},
        {"Tools", "7", "tv", "LED Wall", "Switch to led wall tool", "L"},
        {"Tools", "8", "video", "Camera", "Switch to camera tool", "C"},
        {"Tools", "9", "cube.box", "Set Piece", "Switch to set piece tool", "P"},
        {"Tools", "10", "lightbulb", "Light", "Switch to light tool", "none"},
        {"Tools", "11", "rectangle.stack", "Staging", "Switch to staging tool", "T"},
        {"Scene Management", "15", "trash", "Clear Scene", "Remove all objects from scene", "Ctrl+Backspace"},
    };
    std::vector<QStringList> shown;
    for (CommandSection* section : palette.sections()) {
        // The header label shows capitals, while title() keeps the mixed case that the expected
        // rows use.
        EXPECT_EQ(section->findChild<QLabel*>("commandSectionTitle")->text(), section->title().toUpper());
        for (CommandItem* item : section->findChildren<CommandItem*>()) {
            shown.push_back({section->title(), QString::number(item->index()), item->icon(), item->title(),
                item->subtitle(), item->shortcut().value_or("none")});
            EXPECT_EQ(item->isDestructive(), item->title() == "Clear Scene");
        }
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(PaletteStage, ASearchTextKeepsTheRowsThatHoldItUnderALineQuotingIt)
{
    auto* results = palette.findChild<QLabel*>("commandPaletteSearchResults");
    auto* clear = palette.findChild<QToolButton*>("commandPaletteClearButton");
    const auto shownTitles = [&] {
        QStringList titles;
        // isVisibleTo asks whether the row would show if the palette did. The palette is never
        // shown in this test, so isVisible() would be false for each row, filtered or not.
        for (CommandItem* item : palette.items())
            if (item->isVisibleTo(&palette))
                titles << item->title();
        return titles;
    };
    const auto sectionsShown = [&] {
        QStringList titles;
        for (CommandSection* section : palette.sections())
            if (section->isVisibleTo(&palette))
                titles << section->title();
        return titles;
    };
    // Taken before any search, this is the list that each clearing of the field must bring back.
    const QStringList everyRow = shownTitles();
    EXPECT_EQ(everyRow.size(), 13);
    EXPECT_FALSE(results->isVisibleTo(&palette));
    EXPECT_FALSE(clear->isVisibleTo(&palette));
    // The match ignores case and looks at subtitles too: "SCENE" keeps "Add LED Wall" because its
    // subtitle ends in "in the scene". A section with no row left disappears with its rows. A
    // single space keeps all thirteen rows, yet still brings up the results line and the clear
    // button.
    const struct {
        QString text;
        QStringList rows;
        QStringList sections;
    } cases[] {
        {QStringLiteral("led"), {"Add LED Wall", "LED Wall"}, {"Recent", "Tools"}},
        {QStringLiteral("template"), {"Load News Template", "Load Podcast Template", "Load Concert Template"},
            {"Studio Actions"}},
        // Subtitles count: "Remove all objects from scene", ...
        {QStringLiteral("SCENE"), {"Add LED Wall", "Clear Scene"}, {"Recent", "Scene Management"}},
        {QStringLiteral(" "), everyRow, {"Recent", "Studio Actions", "Tools", "Scene Management"}},
        {QStringLiteral("nothing like it"), {}, {}},
    };
    for (const auto& [text, rows, sections] : cases) {
        SCOPED_TRACE(text.toStdString());
        // keyClicks adds to what the field already holds, so each case relies on the clear button,
        // clicked further down, having emptied it for the next.
        QTest::keyClicks(palette.searchField(), text);
        EXPECT_EQ(searchText.get(), text);
        EXPECT_EQ(shownTitles(), rows);
        EXPECT_EQ(sectionsShown(), sections);
        EXPECT_TRUE(results->isVisibleTo(&palette));
        EXPECT_EQ(results->text(), "Search results for '" + text + "'");
        EXPECT_TRUE(clear->isVisibleTo(&palette));
        clear->click();
        EXPECT_EQ(searchText.get(), QString());
        EXPECT_EQ(shownTitles(), everyRow);
        EXPECT_FALSE(results->isVisibleTo(&palette));
        EXPECT_FALSE(clear->isVisibleTo(&palette));
    }
    // The other direction: a value written from outside the palette must appear in the field, just
    // as typing reached the published text above.
    searchText = QStringLiteral("from the host");
    EXPECT_EQ(palette.searchField()->text(), "from the host");
}

TEST_F(PaletteStage, AddsCamerasAndWallsAndClearsOnlyTheObjects)
{
    run("Add Camera");
    run("Add Camera");
    const auto& cameras = stage.virtualCameras.get();
    // The stage starts with one camera, so two runs make three. The loop skips that first one and
    // expects the added ones, at 1 and 2, to be called "Camera 2" and "Camera 3".
    ASSERT_EQ(cameras.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(cameras[i]->name.get(), QStringLiteral("Camera %1").arg(i + 1));
        EXPECT_EQ(cameras[i]->position.get(), osg::Vec3d(0, 1.5, 5));
        EXPECT_TRUE(inScene(cameras[i]->node));
        // Adding a camera must not make it the active one.
        EXPECT_FALSE(cameras[i]->isActive.get());
    }
    run("Add LED Wall");
    run("Add LED Wall");
    // A copy rather than a reference: clearing empties the stage's own list, and walls[0] is still
    // needed afterwards to check that its node left the scene.
    const auto walls = stage.studioObjects.get();
    ASSERT_EQ(walls.size(), 2u);
    for (const auto& wall : walls) {
        EXPECT_EQ(wall->name.get(), studio::LEDWallAsset::predefinedWalls().front().name);
        // Both walls land on the same spot; a second one is not moved aside.
        EXPECT_EQ(wall->position.get(), osg::Vec3d(0, 2, 0));
    }
    run("Clear Scene");
    answer("clearSceneButton");
    EXPECT_TRUE(stage.studioObjects.get().empty());
    EXPECT_EQ(stage.virtualCameras.get().size(), 3u);
    EXPECT_FALSE(inScene(walls[0]->node)) << "a cleared object leaves the stage too";
    run("Clear Scene");
    EXPECT_TRUE(stage.studioObjects.get().empty());
    EXPECT_FALSE(question()) << "an empty stage has nothing to lose: no question";
}

// However it is run, "Clear Scene" asks first, and only its own button empties the stage.
TEST_F(PaletteStage, ClearSceneAsksBeforeItEmptiesTheStage)
{
    // Of all the rows only "Clear Scene" holds "clear", so it is the first one left and Return
    // runs it.
    const auto searchAndReturn = [this] {
        searchText = QStringLiteral("clear");
        QTest::keyClick(palette.searchField(), Qt::Key_Return);
    };
    // The last column is the number of objects after the answer. Two walls are placed and the
    // second is locked, so cancelling leaves 2 and confirming leaves 1. The search text is not
    // reset between cases, so Ctrl+Backspace is pressed while the field still holds "clear".
    const struct {
        const char* name;
        std::function<void()> ask;
        const char* button;
        std::size_t left;
    } cases[] {
        {"a click, then Cancel", [this] { run("Clear Scene"); }, "keepSceneButton", 2},
        {"\"clear\" and Return, then Cancel", searchAndReturn, "keepSceneButton", 2},
        {"\"clear\" and Return, then Clear Scene", searchAndReturn, "clearSceneButton", 1},
        {"Ctrl+Backspace in the field, then Clear Scene",
            [this] { QTest::keyClick(palette.searchField(), Qt::Key_Backspace, Qt::ControlModifier); },
            "clearSceneButton", 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        stage.resetStage();
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 2, 0});
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {3, 2, 0});
        // back() is the wall added just above, so the one at x = 3 is locked and the one at x = 0
        // is free to go.
        stage.studioObjects->back()->isLocked = true;
        each.ask();
        ASSERT_TRUE(question());
        EXPECT_EQ(stage.studioObjects->size(), 2u) << "nothing goes before the answer";
        EXPECT_EQ(question()->text(),
            "Remove 1 object from the scene? 1 locked object stays. This cannot be undone.");
        answer(each.button);
        EXPECT_EQ(stage.studioObjects->size(), each.left) << "a locked object stays";
    }
}

// The question counts what goes and names the locked objects that stay; with nothing it may take
// there is no question, only the refusal any deletion of locked objects gets.
TEST_F(PaletteStage, ClearSceneCountsWhatGoesAndWhatStaysLocked)
{
    // A null text stands for a case in which no question may appear. The others cover singular and
    // plural for both counts, and the locked sentence being left out when nothing is locked.
    const struct {
        int unlocked;
        int locked;
        const char* text;
    } cases[] {
        {1, 0, "Remove 1 object from the scene? This cannot be undone."},
        {2, 1, "Remove 2 objects from the scene? 1 locked object stays. This cannot be undone."},
        {1, 3, "Remove 1 object from the scene? 3 locked objects stay. This cannot be undone."},
        {0, 2, nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.unlocked << " unlocked, " << each.locked << " locked");
        stage.resetStage();
        for (int i = 0; i < each.unlocked + each.locked; ++i) {
            stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {float(i), 2, 0});
            // Unlocked walls come first. With 2 unlocked and 1 locked, i = 0 and 1 stay free and i
            // = 2 is locked.
            stage.studioObjects->back()->isLocked = i >= each.unlocked;
        }
        // New and empty for each case, so names from an earlier refusal cannot pass for this
        // one's.
        QStringList refused;
        const auto refusal = stage.deletionRefused.connect(
            &palette, [&](const QStringList& names, const auto*) { refused = names; });
        run("Clear Scene");
        // With only locked objects the refusal must come at once and name each of them, and the
        // stage must keep them all.
        if (!each.text) {
            EXPECT_FALSE(question());
            EXPECT_EQ(refused.size(), each.locked);
            EXPECT_EQ(stage.studioObjects->size(), std::size_t(each.locked));
            continue;
        }
        ASSERT_TRUE(question());
        EXPECT_EQ(question()->text(), each.text);
        answer("clearSceneButton");
        EXPECT_EQ(stage.studioObjects->size(), std::size_t(each.locked));
        EXPECT_TRUE(refused.isEmpty()) << "the locked ones were never asked for";
    }
}

// While the question is up the other screen goes on working on the same stage: what it adds stays.
TEST_F(PaletteStage, ClearSceneTakesOnlyTheObjectsItCounted)
{
    const auto& wall = studio::LEDWallAsset::predefinedWalls().front();
    stage.addLEDWall(wall, {0, 2, 0});
    stage.addLEDWall(wall, {1, 2, 0});
    run("Clear Scene");
    ASSERT_TRUE(question());
    // Copied while the question is up, so it holds exactly the two walls the question was about.
    const auto counted = stage.studioObjects.get();
    stage.addLEDWall(wall, {2, 2, 0});
    const auto added = stage.studioObjects->back();
    // One counted wall goes before the answer, so clearing has to cope with an object that has
    // already left. Of the counted pair only the first remains to be removed, and the wall added
    // meanwhile is all that is left.
    stage.deleteObject(counted.back());
    answer("clearSceneButton");
    EXPECT_EQ(stage.studioObjects.get(), std::vector {added});
    EXPECT_TRUE(inScene(added->node));
}

// The palette is shorter than its rows: a row the keyboard or a search chooses scrolls into view.
TEST_F(PaletteStage, AChosenRowIsScrolledIntoView)
{
    // At this height the rows do not fit, which gives the scroll area something to scroll.
    palette.resize(600, 500);
    palette.show();
    palette.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&palette)) << "the keyboard's focus goes to an active window";
    auto* results = palette.findChild<QScrollArea*>("commandPaletteResults");
    ASSERT_TRUE(results);
    // The row's rectangle is moved into the viewport's coordinates and must lie wholly inside it;
    // a row cut off at an edge does not count as in view.
    const auto inView = [&](const QString& title) {
        CommandItem* item = row(title);
        const QRect shown(item->mapTo(results->viewport(), QPoint(0, 0)), item->size());
        return item->isVisible() && results->viewport()->rect().contains(shown);
    };
    // The scroll range appears only once the layout has settled. Before that, maximum() could be 0
    // and moving the bar would do nothing.
    ASSERT_TRUE(test::spinUntil([&] { return results->verticalScrollBar()->maximum() > 0; }));
    QScrollBar* bar = results->verticalScrollBar();
    // Each case starts at the end of the list away from its row: "Clear Scene" is last, so it
    // starts at the top, and "Add LED Wall" is first, so it starts at the bottom.
    const struct {
        const char* name;
        const char* title;
        bool fromTheEnd;
        std::function<void()> choose;
    } cases[] {
        {"the keyboard's focus", "Clear Scene", false,
            [this] { row("Clear Scene")->setFocus(Qt::TabFocusReason); }},
        {"a search that leaves many rows", "Add LED Wall", true,
            [this] { searchText = QStringLiteral("e"); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        bar->setValue(each.fromTheEnd ? bar->maximum() : 0);
        // Without this precondition a row already in view would pass with no scrolling at all.
        ASSERT_FALSE(inView(each.title));
        each.choose();
        EXPECT_TRUE(test::spinUntil([&] { return inView(each.title); }));
    }
    EXPECT_EQ(palette.selectedIndex(), 0) << "the first row left is the one Return runs";
}

TEST_F(PaletteStage, ToolRowsSetTheToolAndTemplateRowsBuildTheirStudio)
{
    // Despite its title, this row places nothing: it switches to the set piece tool.
    run("Add Set Piece");
    EXPECT_EQ(tool.get(), StudioToolType::setPiece);
    // The tool rows carry the names studioToolTypeName gives, so a tool without a row of that name
    // fails in run(). The last kind is staging, which the check after Return relies on.
    for (StudioToolType kind : allStudioToolTypes) {
        run(studioToolTypeName(kind));
        EXPECT_EQ(tool.get(), kind);
    }
    stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 0, 0});
    const auto objects = stage.studioObjects.get();
    // Row 0, "Add LED Wall", is highlighted even without a search, so a Return that ran it would
    // show up as an extra wall.
    QTest::keyClick(palette.searchField(), Qt::Key_Return);
    EXPECT_EQ(stage.studioObjects.get(), objects) << "Return without a search runs nothing";
    EXPECT_EQ(tool.get(), StudioToolType::staging);
    EXPECT_EQ(palette.selectedIndex(), 0);

    // The host loads them, as it loads its own template buttons' (asking first over a set); the
    // rows' own Ctrl+1 to Ctrl+3 run them from the field as their clicks do.
    for (const char* title : {"Load News Template", "Load Podcast Template", "Load Concert Template"})
        run(title);
    for (const Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        QTest::keyClick(palette.searchField(), digit, Qt::ControlModifier);
    EXPECT_EQ(templatesAsked, QStringList({"News", "Podcast", "Concert", "News", "Podcast", "Concert"}));
    // Six requests later the stage is unchanged: the palette passes on the template's name and
    // builds nothing itself.
    EXPECT_EQ(stage.studioObjects.get(), objects);
}

TEST_F(PaletteStage, ReturnRunsTheFirstRowTheSearchLeaves)
{
    // Camera and template counts are running totals. "camera" highlights row 2, and Return takes
    // the stage from 1 camera to 2. A search without matches leaves the highlight on 2, but Return
    // adds nothing. "template" moves it to 3 and asks for News. Two spaces bring it back to 0 and,
    // like an empty search, run nothing.
    const struct {
        QString text;
        int highlighted;
        std::size_t cameras;
        QStringList templates;
    } cases[] {
        {QStringLiteral("camera"), 2, 2, {}},
        {QStringLiteral("nothing like it"), 2, 2, {}},
        {QStringLiteral("template"), 3, 2, {"News"}},
        {QStringLiteral("  "), 0, 2, {"News"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        searchText = each.text;
        EXPECT_EQ(palette.selectedIndex(), each.highlighted) << "the row Return runs is the highlighted one";
        QTest::keyClick(palette.searchField(), Qt::Key_Return);
        EXPECT_EQ(stage.virtualCameras->size(), each.cameras);
        EXPECT_EQ(templatesAsked, each.templates);
        EXPECT_EQ(searchText.get(), each.text) << "the search stays";
    }
    EXPECT_TRUE(stage.studioObjects->empty()) << "no search, nothing added";
}

TEST_F(PaletteStage, RowsHighlightForTheSelectedAndTheHoveredIndex)
{
    palette.resize(600, 500);
    palette.show();
    palette.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&palette)) << "the keyboard's focus goes to an active window";
    // Collects the index of each highlighted row in list order, so selection and hover are checked
    // together.
    const auto highlighted = [&] {
        std::vector<int> rows;
        for (CommandItem* item : palette.items())
            if (item->isHighlighted())
                rows.push_back(item->index());
        return rows;
    };
    EXPECT_EQ(highlighted(), std::vector<int>({0}));
    // The event is sent straight to the row, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row("Load Concert Template"), &enter);
    EXPECT_EQ(palette.hoveredIndex(), 5);
    EXPECT_EQ(highlighted(), std::vector<int>({0, 5}));
    QEvent leave(QEvent::Leave);
    // Sent to a row other than the hovered one: row 5 had the hover, yet a leave from "Add Camera"
    // clears it.
    QApplication::sendEvent(row("Add Camera"), &leave);
    EXPECT_EQ(palette.hoveredIndex(), std::nullopt) << "leaving clears whatever was hovered";
    // A click runs row 1 without moving the selection, so only row 0 stays highlighted.
    row("Add Set Piece")->click();
    EXPECT_EQ(highlighted(), std::vector<int>({0}));
}

TEST_F(PaletteStage, ItsBuildingBlocksKeepTheirMeasures)
{
    using platform::FontRole;
    palette.show();
    CommandItem* item = row("Add Camera");
    ASSERT_TRUE(item);
    // Gives null when the name is not found; the loop over the texts asserts on that before it
    // reads a font.
    const auto label = [](const QWidget* in, const char* name) { return in->findChild<QLabel*>(name); };
    const QLabel* badge = label(&palette, "commandShortcutBadge");
    // The workspace's toolbar beside it: its template caption and tinted buttons.
    StudioWorkspaceState state;
    WorkspaceToolbar toolbar(state, {});
    toolbar.show();
    WorkspacePropertiesPanel properties(stage, state, [] {});
    properties.show();
    WorkspaceStatusBar status(stage, state);
    status.show();
    const QWidget* transform = toolbar.findChild<QToolButton*>("transformModeButton");
    const QWidget* viewMode = toolbar.findChild<QToolButton*>("viewModeButton");
    const QWidget* panelToggle = toolbar.findChild<QToolButton*>("panelToggleButton");
    const QWidget* header = properties.findChild<QWidget*>("workspacePanelHeader");
    // Each text is held to the size of its font role and, separately, to a weight, because some
    // use a heavier weight: section headers share the caption size with subtitles but are
    // DemiBold.
    const struct {
        const char* name;
        const QWidget* shown;
        FontRole role;
        QFont::Weight weight;
    } texts[] {
        {"row title", label(item, "commandItemTitle"), FontRole::body, QFont::Normal},
        {"row subtitle", label(item, "commandItemSubtitle"), FontRole::caption, QFont::Normal},
        {"section header", label(&palette, "commandSectionTitle"), FontRole::caption, QFont::DemiBold},
        {"key badge", badge, FontRole::caption2, QFont::Medium},
        {"search field", palette.findChild<QLineEdit*>("commandPaletteSearchField"), FontRole::body,
            QFont::Normal},
        {"templates caption", label(&toolbar, "templatesCaption"), FontRole::caption, QFont::Normal},
        {"template button", toolbar.findChild<QPushButton*>("templateButton"), FontRole::caption,
            QFont::Normal},
        {"transform title", label(transform, "toolbarButtonText"), FontRole::caption, QFont::Normal},
        {"transform key hint", label(transform, "toolbarButtonHint"), FontRole::caption2, QFont::Normal},
        {"view mode letter", label(viewMode, "toolbarButtonText"), FontRole::caption2, QFont::Normal},
        {"panel toggle letter", label(panelToggle, "toolbarButtonText"), FontRole::caption2, QFont::Normal},
        {"properties header", header->findChild<QLabel*>(), FontRole::headline, QFont::DemiBold},
        {"empty properties title", label(&properties, "noObjectSelectedTitle"), FontRole::headline,
            QFont::DemiBold},
        {"status line", label(&status, "objectCount"), FontRole::caption, QFont::Normal},
    };
    for (const auto& each : texts) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(each.shown);
        EXPECT_EQ(each.shown->font().pixelSize(), platform::font(each.role).pixelSize());
        EXPECT_EQ(each.shown->font().weight(), each.weight);
    }
    // The loop compares size and weight but not family, so the badge's fixed-width font needs its
    // own check.
    EXPECT_EQ(badge->font().family(), platform::monospacedFont(FontRole::caption2).family());
    // Symbols a line of their text style high: the row's in a 20 × 20 frame.
    const auto lineOf = [](FontRole role, QFont::Weight weight) {
        QFont font = platform::font(role);
        font.setWeight(weight);
        return QFontMetrics(font).height();
    };
    const QLabel* rowSymbol = label(item, "commandItemSymbol");
    EXPECT_EQ(rowSymbol->size(), QSize(20, 20));
    // deviceIndependentSize divides out the pixmap's pixel ratio, so the comparison with a font
    // height also holds on a high-density screen.
    EXPECT_EQ(rowSymbol->pixmap().deviceIndependentSize().height(), lineOf(FontRole::callout, QFont::Medium));
    EXPECT_EQ(label(&palette, "commandPaletteSymbol")->pixmap().deviceIndependentSize().height(),
        lineOf(FontRole::callout, QFont::DemiBold));
    // The clear button's icon is square, with one caption line's height as both its width and its
    // height.
    const int clearSide = lineOf(FontRole::caption, QFont::Medium);
    EXPECT_EQ(palette.findChild<QToolButton*>("commandPaletteClearButton")->iconSize(),
        QSize(clearSide, clearSide));
    // The toolbar's symbols: the system font's 12 points for the modes, the default size for the toggles.
    EXPECT_EQ(
        label(transform, "toolbarButtonSymbol")->size().height(), lineOf(FontRole::callout, QFont::Normal));
    EXPECT_EQ(
        label(viewMode, "toolbarButtonSymbol")->size().height(), lineOf(FontRole::callout, QFont::Normal));
    EXPECT_EQ(
        label(panelToggle, "toolbarButtonSymbol")->size().height(), lineOf(FontRole::body, QFont::Normal));
}

} // namespace
