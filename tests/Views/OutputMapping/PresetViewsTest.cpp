/*
 * Checks the views that list, edit, export and import output mapping presets, against a real
 * manager that keeps its presets in a file. The views change nothing but the manager's store and
 * then redraw from it, so a test acts on a button or menu entry, lets the events run and compares
 * both sides. Two kinds of waiting are needed: settle() for updates already queued, and
 * waitForPresetSaves() for changes that go through the presets file. Figures shown in pixels come
 * from fractions of a 1920×1080 output.
 */
#include "Views/OutputMapping/ExportImportView.h"
#include "Views/OutputMapping/PresetEditView.h"
#include "Views/OutputMapping/PresetListView.h"
#include "Views/OutputMapping/PresetManagerView.h"
#include "Views/OutputMapping/PresetNamesModel.h"
#include "Views/OutputMapping/PresetRowView.h"
#include "Views/OutputMapping/PresetThumbnail.h"
#include "Views/Style/TahoeDesign.h"

#include "OutputMappingEditorFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using tessaroy::output::OutputMapping;
using tessaroy::output::OutputMappingPreset;
using tessaroy::views::ExportImportView;
using tessaroy::views::PresetEditView;
using tessaroy::views::PresetManagerView;
using tessaroy::views::PresetRowView;

namespace {

// Position and size are fractions of the output, not pixels, and the scale keeps its default. The
// description can be absent or an empty string, and the row tests pass both.
OutputMappingPreset presetAt(
    QPointF position, QSizeF size, float rotation, std::optional<QString> description)
{
    OutputMapping mapping;
    mapping.position = position;
    mapping.size = size;
    mapping.rotation = rotation;
    return OutputMappingPreset(QStringLiteral("P"), mapping, std::move(description));
}

// Keeps the order of the labels, so a comparison with a list also checks the order in which they
// are shown.
QStringList texts(const QList<QLabel*>& labels)
{
    QStringList found;
    for (const QLabel* label : labels)
        found.append(label->text());
    return found;
}

// The whole text has to match. The first match is returned, or null when the menu has no such
// entry.
QAction* menuItem(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class PresetViewsTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    // Handles the events that are pending now. It does not wait for work that is still running,
    // such as writing the presets file.
    void settle() { QApplication::processEvents(); }
    // In stored order, duplicates included, so the tests can tell places in the list as well as
    // content.
    QStringList names() const
    {
        QStringList found;
        for (const OutputMappingPreset& preset : manager->presets.get())
            found.append(preset.name);
        return found;
    }
};

TEST(PresetRowViewTest, GeometryDescriptionAndSelection)
{
    // The Delete callback is counted apart from the other three, so the test also shows that the
    // entry calls no callback but its own.
    int deletes = 0;
    int others = 0;
    const auto other = [&others] { ++others; };
    PresetRowView plain(presetAt({0.25, 0.5}, {0.5, 0.5}, 0, QString()), false, false,
        {other, other, other, [&deletes] { ++deletes; }});
    // 0.25×1920=480 and 0.5×1080=540 give the position, 0.5×1920=960 and 0.5×1080=540 the size.
    // There is no third label, because a rotation of zero is not shown.
    EXPECT_EQ(texts(plain.geometryLabels()),
        QStringList({QStringLiteral("Pos: 480, 540"), QStringLiteral("Size: 960×540")}));
    // An empty description gets no label at all, instead of a blank one.
    EXPECT_FALSE(plain.descriptionLabel());
    EXPECT_TRUE(plain.checkMark()->isHidden());
    EXPECT_TRUE(plain.unsavedMark()->isHidden());
    EXPECT_EQ(plain.nameLabel()->font().weight(), QFont::Medium);
    menuItem(plain.actionsMenu(), QStringLiteral("Delete"))->trigger();
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(others, 0);

    PresetRowView turned(
        presetAt({0, 0}, {1, 1}, 12.34f, QStringLiteral("wide")), true, true, {other, other, other, other});
    // The rotation adds the third label and is shown with one decimal, so 12.34 reads 12.3.
    EXPECT_EQ(turned.geometryLabels().size(), 3);
    EXPECT_EQ(turned.geometryLabels().back()->text(), QStringLiteral("12.3°"));
    EXPECT_EQ(turned.descriptionLabel()->text(), QStringLiteral("wide"));
    EXPECT_FALSE(turned.checkMark()->isHidden());
    EXPECT_FALSE(turned.unsavedMark()->isHidden());
    EXPECT_EQ(turned.nameLabel()->font().weight(), QFont::DemiBold);
    // The marks and the menu are symbols of the one map, the figures each beside its own.
    QStringList symbols;
    // Visibility is asked relative to the row: the row itself is never shown here, so isVisible()
    // would be false for every part of it.
    for (const QWidget* part : turned.findChildren<QWidget*>())
        if (part->isVisibleTo(&turned) && part->property("symbolName").isValid())
            symbols.append(part->property("symbolName").toString());
    EXPECT_EQ(symbols,
        QStringList({"checkmark.circle.fill", "location", "aspectratio", "rotate.right", "ellipsis"}));

    // Neither value can be turned into a pixel number: one is not a number and 1e300 is far beyond
    // the range of an integer. Each is shown as a dash, while the preset still gets its row.
    PresetRowView wild(
        presetAt({std::nan(""), 1e300}, {1, 1}, 0, std::nullopt), false, false, {other, other, other, other});
    EXPECT_EQ(wild.geometryLabels().front()->text(), QStringLiteral("Pos: –, –"));
    wild.grab(); // paints without a rectangle it cannot make
}

TEST(PresetRowViewTest, TheThumbnailPlacesTheScaledArea)
{
    OutputMapping mapping;
    mapping.position = {0.5, 0.5};
    mapping.size = {0.5, 0.5};
    mapping.scale = 2;
    tessaroy::views::PresetThumbnail thumbnail(mapping);
    // The expected figures fit a thumbnail of 60×45: the corner lies at 0.5×60=30 and 0.5×45=22.5,
    // and the size is 0.5×2×60=60 by 0.5×2×45=45. Scaling grows the area from its top left corner,
    // and the part beyond the thumbnail is not cut from the result.
    EXPECT_EQ(thumbnail.mappedArea(), QRectF(30, 22.5, 60, 45));
}

TEST_F(PresetViewsTest, EditorShowsFiguresSplitsTagsAndKeepsTheStoredMappingOnRename)
{
    // The size shows that pixels are cut and not rounded: 0.333×1920=639.36 reads 639, and
    // 0.333×1080=359.64 reads 359.
    OutputMappingPreset stored = presetAt({0.5, 0.25}, {0.333, 0.333}, -45, QStringLiteral("d"));
    stored.tags = {QStringLiteral("a"), QStringLiteral("b")};
    manager->presets = {stored};
    // Makes the current mapping differ from the stored one. Without this, a save that wrongly took
    // the current mapping would go unnoticed below.
    manager->setPosition({0.1, 0.1});
    PresetEditView sheet(stored, *manager);
    EXPECT_EQ(texts(sheet.mappingValues()),
        QStringList({QStringLiteral("X: 960, Y: 270"), QStringLiteral("639×359"), QStringLiteral("1.00x"),
            QStringLiteral("-45.0°")}));
    for (const QLabel* value : sheet.mappingValues())
        EXPECT_EQ(value->foregroundRole(), QPalette::PlaceholderText) << "in the secondary text colour";
    EXPECT_EQ(sheet.tagsField()->text(), QStringLiteral("a, b"));
    // Only an empty name blocks saving. A name of two spaces is accepted and stored as typed,
    // without trimming.
    sheet.nameField()->clear();
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    sheet.nameField()->setText(QStringLiteral("  "));
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    // A cleared description is stored as none, not as an empty string.
    sheet.descriptionField()->clear();
    // Tags are split at commas, trimmed, and dropped when nothing is left. These eight pieces
    // leave live, stage a, b, x and y; the space inside a tag stays.
    sheet.tagsField()->setText(QStringLiteral(" live ,, stage a ,  , b,x,y"));
    sheet.saveButton()->click();
    const OutputMappingPreset saved = manager->presets->front();
    EXPECT_EQ(saved.name, QStringLiteral("  "));
    EXPECT_FALSE(saved.description);
    EXPECT_EQ(saved.tags,
        QStringList({QStringLiteral("live"), QStringLiteral("stage a"), QStringLiteral("b"),
            QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(saved.mapping, stored.mapping);
    // The same id shows that the entry was changed in place and not replaced by a new one.
    EXPECT_EQ(saved.id, stored.id);
    EXPECT_TRUE(PresetEditView::splitTags(QStringLiteral(" , ,\t")).isEmpty());
}

TEST_F(PresetViewsTest, EditorTakesTheCurrentMappingOnlyWhenAskedAndCancelStoresNothing)
{
    // A copy, so it still holds the original values after the store changes.
    const OutputMappingPreset stored = manager->presets->front();
    manager->setSize({0.5, 0.5});
    manager->setPosition({0.1, 0.2});
    {
        PresetEditView sheet(stored, *manager);
        sheet.updateFromCurrentButton()->click();
        // The sheet shows the current mapping at once, 0.1×1920=192 and 0.2×1080=216, but the
        // store stays as it was until Save.
        EXPECT_EQ(sheet.mappingValues().front()->text(), QStringLiteral("X: 192, Y: 216"));
        sheet.cancelButton()->click();
    }
    EXPECT_EQ(manager->presets->front(), stored);
    PresetEditView sheet(stored, *manager);
    sheet.updateFromCurrentButton()->click();
    sheet.saveButton()->click();
    EXPECT_EQ(manager->presets->front().mapping, manager->currentMapping.get());
    // Equal times are allowed, as the two moments may fall within one step of the clock.
    EXPECT_GE(manager->presets->front().updatedAt, stored.updatedAt);

    manager->deletePreset(stored);
    // The names are read only after the deletion has gone through, so the comparison below
    // measures the editor alone.
    tessaroy::test::waitForPresetSaves(*manager);
    const QStringList before = names();
    // An editor can outlive its preset. Saving it then must not bring the deleted preset back or
    // add a new one.
    PresetEditView orphan(stored, *manager);
    orphan.saveButton()->click();
    EXPECT_EQ(names(), before);
}

TEST_F(PresetViewsTest, ManagerListsAppliesDuplicatesAndDeletesSelections)
{
    PresetManagerView sheet(*manager, {});
    // Rows are made only for what is in view, so the sheet is made tall enough for all of them to
    // exist and be indexed.
    sheet.resize(600, 1200);
    sheet.show();
    settle();
    ASSERT_EQ(sheet.rows().size(), 6);
    EXPECT_EQ(sheet.countLabel()->text(), QStringLiteral("6 presets"));
    EXPECT_FALSE(sheet.deselectAllButton()->isEnabled());
    // Without a selection the delete button is hidden, whereas the deselect button stays in place
    // and is only disabled.
    EXPECT_TRUE(sheet.deleteSelectedButton()->isHidden());

    sheet.rows()[1]->applyButton()->click();
    settle();
    // Applying a preset and selecting its row are separate states: the applied one is held by the
    // manager and shown by the check mark, the selected rows belong to the sheet.
    EXPECT_EQ(manager->selectedPreset.get()->id, manager->presets->at(1).id);
    EXPECT_FALSE(sheet.rows()[1]->checkMark()->isHidden());
    EXPECT_TRUE(sheet.rows()[0]->checkMark()->isHidden());

    menuItem(sheet.rows()[0]->actionsMenu(), QStringLiteral("Duplicate"))->trigger();
    settle();
    ASSERT_EQ(sheet.rows().size(), 7);
    // The copy goes to the end of the list, so the indexes of the earlier rows do not change.
    EXPECT_EQ(names().back(), names().front() + QStringLiteral(" Copy"));

    // The list's own gestures: a press selects one row, Control adds, Shift reaches from the last press.
    const auto press = [&](int index, Qt::KeyboardModifiers modifiers) {
        // Clicked near the corner, so that the press reaches the row itself and not one of the
        // buttons on it.
        QTest::mouseClick(sheet.rows()[index], Qt::LeftButton, modifiers, QPoint(2, 2));
    };
    // From row 1 to row 3 with Shift gives rows 1, 2 and 3.
    press(1, Qt::NoModifier);
    press(3, Qt::ShiftModifier);
    EXPECT_EQ(sheet.selectedPresets().size(), 3);
    // A plain press drops the earlier selection, and Control then adds rows 2 and 4 to row 0. The
    // count is three again, so single rows are checked too, to show that these are not the old
    // three.
    press(0, Qt::NoModifier);
    for (int index : {2, 4})
        press(index, Qt::ControlModifier);
    EXPECT_EQ(sheet.selectedPresets().size(), 3);
    EXPECT_TRUE(sheet.rows()[2]->isListSelected());
    EXPECT_FALSE(sheet.rows()[1]->isListSelected());
    EXPECT_TRUE(sheet.deselectAllButton()->isEnabled());
    EXPECT_FALSE(sheet.deleteSelectedButton()->isHidden());
    const QStringList all = names();
    // The selection is deleted without a question, unlike the Delete entry of a single row, which
    // asks first. Of the seven presets 0, 2 and 4 go, and 1, 3, 5 and 6 stay.
    sheet.deleteSelectedButton()->click();
    tessaroy::test::waitForPresetSaves(*manager);
    settle();
    EXPECT_EQ(names(), QStringList({all[1], all[3], all[5], all[6]}));
    EXPECT_TRUE(sheet.selectedPresets().isEmpty());
    // The applied preset was not among those deleted, so it stays applied although its index has
    // changed.
    EXPECT_EQ(manager->selectedPreset.get()->name, all[1]);
}

// Every name shown below `reading` in the accessibility tree, as a screen reader walks it.
void collectNames(QAccessibleInterface* reading, QStringList& names)
{
    // An invisible element ends the walk with everything below it, so a hidden mark on a row adds
    // no name.
    if (!reading || reading->state().invisible)
        return;
    // Added before its children and without removing duplicates, so the caller can count how often
    // a name is read.
    names.append(reading->text(QAccessible::Name));
    for (int index = 0; index < reading->childCount(); ++index)
        collectNames(reading->child(index), names);
}

// The rows are parts of the sheet's tree: a screen reader reads a preset's marks and figures and finds
// its buttons; the secondary texts read as those of an enabled entry, never as a greyed-out one.
TEST_F(PresetViewsTest, ManagerRowsReachTheAccessibilityTreeAndReadAsEnabled)
{
    const OutputMappingPreset& first = manager->presets->front();
    // Set directly, so that one row shows the mark without a save having to fail.
    manager->unsavedPresets = {first.id};
    PresetManagerView sheet(*manager, {});
    sheet.resize(600, 1200);
    sheet.show();
    settle();
    QStringList names;
    collectNames(QAccessible::queryAccessibleInterface(&sheet), names);
    for (const QString& expected : {QStringLiteral("Not saved"), QStringLiteral("Apply %1").arg(first.name),
             QStringLiteral("Actions for %1").arg(first.name), sheet.rows()[0]->geometryLabels()[0]->text()})
        EXPECT_TRUE(names.contains(expected)) << expected.toStdString();
    // Exactly once: the other rows have the mark too, but hidden, and a screen reader must not
    // find it there.
    EXPECT_EQ(names.count(QStringLiteral("Not saved")), 1);

    for (bool selected : {false, true}) {
        sheet.rows()[1]->setListSelected(selected);
        PresetRowView* row = sheet.rows()[1];
        const QColor window = sheet.palette().color(QPalette::Window);
        // A selected row shows the highlight colour at 18 percent over the window colour, so the
        // contrast is measured against that mix and not against the pure highlight.
        const QColor behind = selected
            ? tessaroy::views::TahoeDesign::over(
                tessaroy::views::TahoeDesign::withOpacity(sheet.palette().color(QPalette::Highlight), 0.18),
                window)
            : window;
        QList<QLabel*> secondary = row->geometryLabels();
        ASSERT_TRUE(row->descriptionLabel());
        secondary.append(row->descriptionLabel());
        for (QLabel* label : secondary) {
            // A style may set a widget's palette only when it is polished, so this has to come
            // before the colour is read.
            label->ensurePolished();
            EXPECT_GE(tessaroy::views::TahoeDesign::contrastRatio(
                          label->palette().color(QPalette::WindowText), behind),
                4.5)
                << label->text().toStdString() << (selected ? " on a selected row" : "");
        }
    }
}

// The platform list's keys: arrows move and select, Shift extends, Control moves alone, Space toggles,
// Control+A selects all.
TEST_F(PresetViewsTest, ManagerListSelectsWithTheListKeys)
{
    PresetManagerView sheet(*manager, {});
    sheet.resize(600, 1200);
    sheet.show();
    settle();
    // The keys go to the list and not to single rows; the list keeps the current row and the start
    // of a Shift selection.
    tessaroy::views::PresetListView* list = sheet.list();
    list->setFocus();
    const auto key = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list, Qt::Key(code), modifiers);
    };
    // Reads the highlight of the rows instead of the sheet's set of ids, so the test checks what
    // is drawn. Index and preset agree because all six rows are in view.
    const auto selectedRows = [&] {
        QList<int> found;
        for (int index = 0; index < sheet.rows().size(); ++index)
            if (sheet.rows()[index]->isListSelected())
                found.append(index);
        return found;
    };
    // With no current row yet, the first Down selects row 0. The two with Shift extend the
    // selection to rows 1 and 2.
    key(Qt::Key_Down);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), QList<int>({0, 1, 2}));
    EXPECT_FALSE(sheet.deleteSelectedButton()->isHidden());
    // Control moves the current row from 2 to 4 and leaves the selection alone, then Space adds
    // row 4. Row 3 was only passed over.
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Space);
    EXPECT_EQ(selectedRows(), QList<int>({0, 1, 2, 4}));
    // Counts from the current row 4, so it lands on row 3, and without a modifier it replaces the
    // whole selection.
    key(Qt::Key_Up);
    EXPECT_EQ(selectedRows(), QList<int>({3}));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(sheet.selectedPresets().size(), 6);
    sheet.deselectAllButton()->click();
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_TRUE(sheet.deleteSelectedButton()->isHidden());
}

// A store of any size: rows are made for what is in view only, and the rows of the end of the list are
// still reached by the keys and read by assistive tools.
TEST_F(PresetViewsTest, ManagerOfALargeStoreMakesRowsOnlyForTheRowsInView)
{
    QList<OutputMappingPreset> many;
    many.reserve(200'000);
    // Each preset is named after its index, so a row's label tells which entry of the store it
    // shows.
    for (int index = 0; index < 200'000; ++index)
        many.append(OutputMappingPreset(QString::number(index), OutputMapping(), std::nullopt));
    manager->presets = many;
    PresetManagerView sheet(*manager, {});
    sheet.show();
    settle();
    EXPECT_EQ(sheet.countLabel()->text(), QStringLiteral("200000 presets"));
    // Counts every row widget that exists below the sheet, whether in use or spare. The bound
    // leaves room for different row heights but is far below the size of the store.
    EXPECT_LT(sheet.findChildren<PresetRowView*>().size(), 60);
    sheet.list()->setFocus();
    QTest::keyClick(sheet.list(), Qt::Key_End);
    settle();
    // After End the last row that was made shows the last preset. In a scrolled list a row's index
    // is its place among the rows made, not its place in the store.
    EXPECT_EQ(sheet.rows().back()->nameLabel()->text(), QStringLiteral("199999"));
    EXPECT_EQ(sheet.selectedPresets(), QSet<QUuid>({many.back().id}));
    // Counted again after the jump, because rows that are left behind when scrolling must not pile
    // up.
    EXPECT_LT(sheet.findChildren<PresetRowView*>().size(), 60);
    sheet.rows().back()->applyButton()->click();
    settle();
    EXPECT_EQ(manager->selectedPreset.get()->id, many.back().id);
    EXPECT_FALSE(sheet.rows().back()->checkMark()->isHidden());

    QStringList names;
    // Walked after the jump, so it shows that rows made later join the accessibility tree as well.
    collectNames(QAccessible::queryAccessibleInterface(&sheet), names);
    EXPECT_TRUE(names.contains(QStringLiteral("Apply 199999")));
    EXPECT_TRUE(names.contains(QStringLiteral("Actions for 199999")));
}

TEST_F(PresetViewsTest, ManagerConfirmsADeleteAndShowsTheEmptyState)
{
    // A single preset, so deleting it leads straight to the empty state.
    manager->presets = {manager->presets->front()};
    PresetManagerView sheet(*manager, {});
    sheet.show();
    settle();
    // The word is the same for every count, one included.
    EXPECT_EQ(sheet.countLabel()->text(), QStringLiteral("1 presets"));
    // Copied before the deletion, since the text of the alert is compared with it.
    const QString name = manager->presets->front().name;

    // The alert does not block: trigger() returns while it is open, and the test can then press
    // its buttons. Nothing is deleted until one of them is chosen.
    menuItem(sheet.rows()[0]->actionsMenu(), QStringLiteral("Delete"))->trigger();
    ASSERT_TRUE(sheet.deleteAlert());
    EXPECT_EQ(sheet.deleteAlert()->text(),
        QStringLiteral("Are you sure you want to delete the preset '%1'? This action cannot be undone.")
            .arg(name));
    for (QAbstractButton* button : sheet.deleteAlert()->buttons())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    settle();
    EXPECT_EQ(manager->presets->size(), 1);

    menuItem(sheet.rows()[0]->actionsMenu(), QStringLiteral("Delete"))->trigger();
    ASSERT_TRUE(sheet.deleteAlert());
    for (QAbstractButton* button : sheet.deleteAlert()->buttons())
        if (button->text() == QStringLiteral("Delete"))
            button->click();
    // The preset leaves the list with the save, so this wait comes before the checks for an empty
    // store.
    tessaroy::test::waitForPresetSaves(*manager);
    settle();
    EXPECT_TRUE(manager->presets->isEmpty());
    EXPECT_TRUE(sheet.showsEmptyState());
}

// While the presets file is still being read neither the sheet nor the menu claims an empty list.
TEST_F(PresetViewsTest, NoViewClaimsAnEmptyListWhileThePresetsFileIsRead)
{
    // A second manager on the same file, caught before it has read it. Nothing before the checks
    // below may run the event loop, or the read could finish and the loading state would be gone.
    auto reading = std::move(*tessaroy::output::OutputMappingManager::make(
        tessaroy::platform::Device::systemDefault(), manager->presetsPath(), notifications));
    PresetManagerView sheet(*reading, {});
    tessaroy::views::PresetNamesModel menu(*reading);
    ASSERT_FALSE(reading->presetsLoaded.get());
    EXPECT_FALSE(sheet.showsEmptyState());
    EXPECT_EQ(sheet.countLabel()->text(), QStringLiteral("Loading presets…"));
    EXPECT_EQ(menu.data(menu.index(0), Qt::DisplayRole).toString(), QStringLiteral("Loading Presets…"));
    // The loading text takes up a row of the menu, but without any flags it can be neither chosen
    // nor highlighted.
    EXPECT_EQ(menu.flags(menu.index(0)), Qt::NoItemFlags);

    // Waits for the first read of the file too, not only for writes.
    tessaroy::test::waitForPresetSaves(*reading);
    settle();
    EXPECT_EQ(sheet.countLabel()->text(), QStringLiteral("6 presets"));
    EXPECT_EQ(menu.rowCount(), 6);
    EXPECT_EQ(menu.data(menu.index(0), Qt::DisplayRole).toString(), QStringLiteral("Full Screen"));
}

TEST_F(PresetViewsTest, ManagerEditsInASheetAndCreateRequestsThePanelAfterClosing)
{
    bool requested = false;
    PresetManagerView sheet(*manager, [&requested] { requested = true; });
    sheet.resize(600, 1200);
    sheet.show();
    menuItem(sheet.rows()[2]->actionsMenu(), QStringLiteral("Edit"))->trigger();
    // The editor opens within the menu action and is reached through the sheet, so no event has to
    // run in between.
    auto* editor = qobject_cast<PresetEditView*>(sheet.editSheet());
    ASSERT_TRUE(editor);
    editor->nameField()->setText(QStringLiteral("Renamed"));
    editor->saveButton()->click();
    settle();
    // Renaming keeps the preset at its place in the list, so index 2 still finds it.
    EXPECT_EQ(manager->presets->at(2).name, QStringLiteral("Renamed"));
    EXPECT_EQ(sheet.rows()[2]->nameLabel()->text(), QStringLiteral("Renamed"));

    // Emptying the store brings up the empty state, whose button is pressed next.
    manager->presets = QList<OutputMappingPreset>();
    settle();
    ASSERT_TRUE(sheet.showsEmptyState());
    sheet.createButton()->click();
    // The order matters: the sheet is closed first and the request follows from the event loop, so
    // it has not been made yet when click() returns.
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(requested);
    EXPECT_TRUE(QTest::qWaitFor([&requested] { return requested; }, 10000));
}

TEST_F(PresetViewsTest, ExportThenImportRoundTripsAndReportsEachOutcome)
{
    ExportImportView sheet(*manager);
    // The folder is not there yet, and exporting does not create it, so the first attempt fails.
    // The same path works once the folder has been made.
    const QString path = folder.filePath(QStringLiteral("shared/exported.json"));
    QCoro::waitFor(sheet.exportTo(path));
    EXPECT_TRUE(sheet.exportResult()->text().startsWith(QStringLiteral("Export failed: ")));
    EXPECT_FALSE(sheet.exportResult()->property("succeeded").toBool());

    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("shared")));
    QCoro::waitFor(sheet.exportTo(path));
    EXPECT_EQ(sheet.exportResult()->text(), QStringLiteral("Exported successfully to exported.json"));
    // Every name is taken: nothing is added, and the total is told.
    QCoro::waitFor(sheet.importFrom(path));
    // The number is the total in the store after the import, not the number of presets added.
    EXPECT_EQ(sheet.importResult()->text(), QStringLiteral("Import successful! 6 presets loaded."));
    EXPECT_TRUE(sheet.importResult()->property("succeeded").toBool());
    EXPECT_EQ(manager->presets->size(), 6);

    manager->presets = QList<OutputMappingPreset>();
    settle();
    // With no presets there is nothing to export, but importing has to stay possible, as it is the
    // way to fill the store.
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
    EXPECT_TRUE(sheet.importButton()->isEnabled());
    QCoro::waitFor(sheet.importFrom(path));
    EXPECT_EQ(manager->presets->size(), 6);
    EXPECT_EQ(sheet.importResult()->text(), QStringLiteral("Import successful! 6 presets loaded."));
    EXPECT_TRUE(sheet.exportButton()->isEnabled());

    QFile junk(folder.filePath(QStringLiteral("junk.json")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Valid JSON of the wrong shape, so the file can be parsed and is turned down for its content.
    // The reason is added after the general message.
    junk.write("[1,2]");
    junk.close();
    QCoro::waitFor(sheet.importFrom(junk.fileName()));
    EXPECT_EQ(sheet.importResult()->text(),
        QStringLiteral("Import failed. Please check the file format. not a preset collection"));
    EXPECT_FALSE(sheet.importResult()->property("succeeded").toBool());
}

TEST_F(PresetViewsTest, ExportGoesThroughTheFileDialog)
{
    ExportImportView sheet(*manager);
    sheet.show();
    sheet.exportButton()->click();
    // The dialog is open once click() returns and does not block, so the test can inspect and
    // answer it.
    ASSERT_TRUE(sheet.fileDialog());
    // Never the working folder with a bare name.
    const QString start = sheet.fileDialog()->directory().path();
    EXPECT_TRUE(QDir::isAbsolutePath(start)) << start.toStdString();
    EXPECT_NE(QDir(start), QDir::current());
    // A file name is suggested from the start, within the folder where the dialog opens.
    ASSERT_EQ(sheet.fileDialog()->selectedFiles().size(), 1);
    EXPECT_EQ(sheet.fileDialog()->selectedFiles().front(),
        QDir(start).filePath(QStringLiteral("TessaroyOutputPresets.json")));
    const QString path = folder.filePath(QStringLiteral("chosen.json"));
    sheet.fileDialog()->selectFile(path);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(sheet.fileDialog(), "accept");
    // The export only begins when the dialog is accepted and runs on from there, so its result is
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return sheet.exportResult()->text() == QStringLiteral("Exported successfully to chosen.json");
        },
        10000));
    EXPECT_TRUE(QFile::exists(path));

    // The next dialog starts where the last file went.
    sheet.importButton()->click();
    ASSERT_TRUE(sheet.fileDialog());
    EXPECT_EQ(QDir(sheet.fileDialog()->directory()), QDir(folder.path()));
    sheet.fileDialog()->reject();
    settle();
    // A dismissed dialog is not an outcome, so no result is shown, neither success nor failure.
    EXPECT_TRUE(sheet.importResult()->isHidden());
}

// A file dialog writes its settings to disk as it goes, waiting for a disk that a long presets write may
// keep busy: one dialog outlives the sheets and serves each in turn.
TEST_F(PresetViewsTest, TheFileDialogOutlivesTheSheets)
{
    // Turns null if the dialog is destroyed, so it can be tested after its first sheet has gone.
    QPointer<QFileDialog> lent;
    {
        ExportImportView sheet(*manager);
        sheet.show();
        sheet.importButton()->click();
        lent = sheet.fileDialog();
        ASSERT_TRUE(lent);
        lent->reject();
        settle();
        // Once dismissed, the dialog no longer belongs to the sheet, though the object itself
        // lives on.
        EXPECT_FALSE(sheet.fileDialog());
    }
    // Gives a deletion that was only posted the chance to run before the dialog is checked.
    settle();
    ASSERT_TRUE(lent);
    ExportImportView next(*manager);
    next.show();
    next.exportButton()->click();
    // The very same object, last used for an import. Its title and mode have to be set anew for
    // each use, or it would ask for a file to open.
    EXPECT_EQ(next.fileDialog(), lent.data());
    EXPECT_EQ(lent->windowTitle(), QStringLiteral("Export All Presets"));
    EXPECT_EQ(lent->acceptMode(), QFileDialog::AcceptSave);
    lent->reject();
}

TEST_F(PresetViewsTest, AnImportFailureIsShownWhole)
{
    const QString exported = folder.filePath(QStringLiteral("exported.json"));
    ASSERT_TRUE(QCoro::waitFor(manager->exportPresets(exported)));
    // Importing adds only presets whose names are free. One of the exported presets is deleted, so
    // that the import has something to add and therefore has to save.
    manager->deletePreset(manager->presets->front());
    tessaroy::test::waitForPresetSaves(*manager);
    // A folder where the presets file goes: the import cannot be saved, and says where.
    ASSERT_TRUE(QFile::remove(manager->presetsPath()));
    ASSERT_TRUE(QDir().mkpath(manager->presetsPath()));
    ExportImportView sheet(*manager);
    sheet.show();
    settle();
    QCoro::waitFor(sheet.importFrom(exported));
    settle();
    QLabel* result = sheet.importResult();
    // The message is read from the accessible name, and the tooltip has to carry the same full
    // text.
    const QString told = result->accessibleName();
    EXPECT_TRUE(told.startsWith(
        QStringLiteral("Import failed. Please check the file format. the presets could not be saved: ")));
    EXPECT_TRUE(told.contains(manager->presetsPath())) << told.toStdString();
    EXPECT_EQ(result->toolTip(), told);
    // Tall enough for all its wrapped lines at the width it has, so no line is cut off.
    EXPECT_GE(result->height(), result->heightForWidth(result->width()));
    // The lower edge of the label, in the sheet's coordinates: the sheet has to have room for the
    // long message.
    EXPECT_LE(result->mapTo(&sheet, QPoint(0, result->height())).y(), sheet.height());
}

} // namespace
