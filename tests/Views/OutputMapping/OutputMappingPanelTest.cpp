/*
 * Exercises the output mapping panel section by section: quick controls, position and size, scale
 * and rotation, presets, and the advanced controls with fake control surfaces. Most tests act on a
 * widget, let events run and compare the manager's stored mapping with the text the panel shows.
 * Some go the other way, changing the manager and checking that the panel follows without writing
 * a rounded or limited value back. The last tests fix the fonts, colours and symbols of the panel,
 * the preset manager and the overview.
 */
#include "Views/OutputMapping/OutputMappingPanel.h"

#include "Platform/Ui/FontRole.h"
#include "Views/OutputMapping/ControlSurfaceSwitch.h"
#include "Views/OutputMapping/ExportImportView.h"
#include "Views/OutputMapping/OutputMappingSystemView.h"
#include "Views/OutputMapping/OutputStatusIndicator.h"
#include "Views/OutputMapping/OutputStatusRow.h"
#include "Views/OutputMapping/PanelAdvanced.h"
#include "Views/OutputMapping/PanelPositionSize.h"
#include "Views/OutputMapping/PanelPresets.h"
#include "Views/OutputMapping/PanelQuickControls.h"
#include "Views/OutputMapping/PanelScaleRotation.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetManagerView.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/SymbolInk.h"

#include "FakeControlSurface.h"
#include "OutputMappingEditorFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

using tessaroy::output::OutputMapping;
using tessaroy::test::FakeControlSurface;
using tessaroy::views::ControlSurfaces;
using tessaroy::views::OutputMappingPanel;

namespace {

// Adds the steps a user's typing or menu choice would cause, which the widgets do not report when
// they are changed from code.
class OutputMappingPanelTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    // Runs the events already queued, so that the panel has taken in a change before its widgets
    // are read.
    void settle() { QApplication::processEvents(); }
    // Stands in for typing a text and leaving the field. setText() clears the modified flag, so
    // the flag has to be set after it, and editingFinished is emitted by hand because no key press
    // or loss of focus takes place.
    void commit(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        field->setModified(true);
        Q_EMIT field->editingFinished();
        settle();
    }
    // As the fields write numbers: in the user's format.
    static QString pixels(double value) { return QLocale().toString(value, 'g', 10); }
    // The titles in row order, so that back() is the entry added last.
    QStringList menuTitles(QComboBox* menu)
    {
        QStringList titles;
        for (int row = 0; row < menu->count(); ++row)
            titles.append(menu->itemText(row));
        return titles;
    }
};

TEST_F(OutputMappingPanelTest, OpensShowingEverySectionAndEveryControlIsNamed)
{
    OutputMappingPanel panel(*manager, {});
    panel.show();
    settle();
    // Nothing to scroll to, down or sideways: every section is in sight as the panel opens.
    const auto* scroll = panel.findChild<QScrollArea*>(QStringLiteral("panelScroll"));
    ASSERT_TRUE(scroll);
    // A scroll bar whose maximum is 0 has no range, which means the contents fit in that
    // direction.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    // Each section's corner is mapped into the panel's coordinates first, since its own position
    // is relative to its parent.
    for (const QWidget* section :
        std::initializer_list<const QWidget*> {panel.quickControlsSection(), panel.positionSizeSection(),
            panel.scaleRotationSection(), panel.presetsSection(), panel.advancedSection()})
        EXPECT_TRUE(panel.rect().contains(QRect(section->mapTo(&panel, QPoint(0, 0)), section->size())))
            << section->metaObject()->className();
    // findChildren() searches the whole tree, so a control added later to any section is checked
    // too.
    for (const QAbstractButton* button : panel.findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    for (const QWidget* field : panel.findChildren<QLineEdit*>())
        EXPECT_FALSE(field->accessibleName().isEmpty());
    for (const QWidget* slider : panel.findChildren<QSlider*>())
        EXPECT_FALSE(slider->accessibleName().isEmpty());
}

TEST_F(OutputMappingPanelTest, QuickControlsActOnTheMappingAndTheSwitchFollowsTheManager)
{
    OutputMappingPanel panel(*manager, {});
    auto* quick = panel.quickControlsSection();
    manager->setScale(0.5);
    quick->centerButton()->click();
    // At scale 0.5 the free space is 0.5 each way, and half of it lies before the box: 0.25.
    EXPECT_EQ(manager->currentMapping->position, QPointF(0.25, 0.25));
    // Opacity and rotation are both changed so that Fit can be seen to clear the rotation and
    // leave the opacity at 0.4.
    manager->setOpacity(0.4f);
    manager->setRotation(30);
    quick->fitButton()->click();
    EXPECT_EQ(manager->currentMapping->rotation, 0);
    EXPECT_FLOAT_EQ(manager->currentMapping->opacity, 0.4f);
    // Reset has to have a selected preset to clear, so one is applied first.
    manager->applyPreset(manager->presets->at(2));
    quick->resetButton()->click();
    EXPECT_FALSE(manager->selectedPreset.get());

    EXPECT_EQ(quick->enabledState()->text(), QStringLiteral("ON"));
    // A copy taken before the switch is clicked: switching the mapping off must change the enabled
    // state and nothing in the mapping itself.
    const OutputMapping before = manager->currentMapping;
    quick->enabledSwitch()->click();
    EXPECT_FALSE(manager->isEnabled);
    EXPECT_EQ(quick->enabledState()->text(), QStringLiteral("OFF"));
    EXPECT_EQ(manager->currentMapping.get(), before);
    // Set in the manager and read from the switch with no events run in between, so the switch has
    // to follow at once.
    manager->isEnabled = true;
    EXPECT_TRUE(quick->enabledSwitch()->isChecked());
}

TEST_F(OutputMappingPanelTest, PositionAndSizeFieldsWriteThroughTheManager)
{
    OutputMappingPanel panel(*manager, {});
    auto* section = panel.positionSizeSection();
    EXPECT_EQ(section->xField()->text(), QStringLiteral("0"));
    // Values of 1000 and more go through pixels() because the locale may group the digits, as in
    // "1,920". Smaller ones such as 540 can be written out.
    EXPECT_EQ(section->widthField()->text(), pixels(1920));
    EXPECT_EQ(section->heightField()->text(), pixels(1080));
    EXPECT_TRUE(section->aspectLock()->isChecked());

    // 960 of 1920 pixels is 0.5. The aspect lock is on, so the height goes to 0.5 as well and its
    // field shows 540 of 1080.
    commit(section->widthField(), QStringLiteral("960"));
    EXPECT_DOUBLE_EQ(manager->currentMapping->size.width(), 0.5);
    EXPECT_DOUBLE_EQ(manager->currentMapping->size.height(), 0.5);
    EXPECT_EQ(section->heightField()->text(), QStringLiteral("540"));

    // A box of width 0.5 can start at 0.5 at the furthest, so 5000 pixels is held there.
    commit(section->xField(), QStringLiteral("5000"));
    EXPECT_DOUBLE_EQ(manager->currentMapping->position.x(), 0.5);
    // Text that is no number leaves the mapping alone, and the field goes back to the value in
    // force, 0.5 × 1920 = 960.
    commit(section->xField(), QStringLiteral("not a number"));
    EXPECT_DOUBLE_EQ(manager->currentMapping->position.x(), 0.5);
    EXPECT_EQ(section->xField()->text(), QStringLiteral("960"));

    EXPECT_EQ(section->aspectLock()->property("symbolName").toString(), QStringLiteral("lock.fill"));
    section->aspectLock()->click();
    settle();
    EXPECT_FALSE(manager->currentMapping->aspectRatioLocked);
    EXPECT_EQ(section->aspectLock()->property("symbolName").toString(), QStringLiteral("lock.open"));
    // The lock is off by now, so the narrower width must leave the height at 0.5.
    commit(section->widthField(), QStringLiteral("480"));
    EXPECT_DOUBLE_EQ(manager->currentMapping->size.height(), 0.5);
    // The last size preset fills the output, and the position goes back to the corner, the one
    // place where a full-size box fits.
    section->sizePresets().back()->click();
    EXPECT_EQ(manager->currentMapping->size, QSizeF(1, 1));
    EXPECT_EQ(manager->currentMapping->position, QPointF(0, 0));

    // The mapping is stored in fractions of the canvas. A full-width box therefore reads 1280 on
    // the smaller canvas though the mapping has not changed.
    manager->canvasSize = QSizeF(1280, 720);
    settle();
    EXPECT_EQ(section->widthField()->text(), pixels(1280));
}

TEST_F(OutputMappingPanelTest, ATypedPositionTheScreenCannotHoldSaysWhereItIsHeld)
{
    OutputMappingPanel panel(*manager, {});
    auto* section = panel.positionSizeSection();
    // One panel takes all the entries in turn, so an entry with an empty note also shows that the
    // note left by the entry before it is cleared.
    for (const TypedPosition& each : typedPositions()) {
        manager->setSize(QSizeF(each.size, each.size));
        QLineEdit* field = each.x ? section->xField() : section->yField();
        commit(field, QString::fromLatin1(each.typed));
        EXPECT_EQ(section->positionNote()->text(), each.said) << each.typed;
        // The panel is never shown in this test, so isVisible() would be false throughout.
        // isVisibleTo() asks whether the note would show if the panel did.
        EXPECT_EQ(section->positionNote()->isVisibleTo(&panel), !each.said.isEmpty()) << each.typed;
        EXPECT_EQ(section->positionNote()->accessibleName(), each.said);
        const QPointF position = manager->pixelPosition();
        EXPECT_DOUBLE_EQ(each.x ? position.x() : position.y(), each.held) << each.typed;
        // The field shows the value in force, not the one typed: after Y 900 at half size it reads
        // 540.
        EXPECT_EQ(field->text(), pixels(each.held)) << each.typed;
    }
}

TEST_F(OutputMappingPanelTest, SlidersStepAndReadOutTheStoredValues)
{
    OutputMappingPanel panel(*manager, {});
    auto* section = panel.scaleRotationSection();
    EXPECT_EQ(section->scaleValue()->text(), QStringLiteral("1.00x"));
    EXPECT_EQ(section->opacityValue()->text(), QStringLiteral("1.00"));
    // The slider's own maximum is used, so the test depends on the angle it stands for and not on
    // the slider's step count.
    section->rotationSlider()->setValue(section->rotationSlider()->maximum());
    EXPECT_FLOAT_EQ(manager->currentMapping->rotation, 180);
    // The opacity slider counts in hundredths: 50 is stored as 0.5.
    section->opacitySlider()->setValue(50);
    EXPECT_FLOAT_EQ(manager->currentMapping->opacity, 0.5f);
    section->scaleSlider()->setValue(section->scaleSlider()->maximum());
    EXPECT_DOUBLE_EQ(manager->currentMapping->scale, 3.0);
    settle();
    EXPECT_EQ(section->rotationValue()->text(), QStringLiteral("180.0°"));
    EXPECT_EQ(section->scaleValue()->text(), QStringLiteral("3.00x"));

    // The manager accepts a scale beyond the slider's end at 3.0. The slider then rests at its
    // maximum, and the readout of 4.50x shows that this did not write 3.0 back.
    manager->setScale(4.5);
    settle();
    EXPECT_EQ(section->scaleValue()->text(), QStringLiteral("4.50x"));
    EXPECT_EQ(section->scaleSlider()->value(), section->scaleSlider()->maximum());
}

TEST_F(OutputMappingPanelTest, PresetsMenuAppliesAndTheSaveDialogStoresNamesAsTyped)
{
    OutputMappingPanel panel(*manager, {});
    auto* section = panel.presetsSection();
    QComboBox* menu = section->presetMenu();
    // No preset is selected at first, so the menu has no current row and shows its placeholder.
    EXPECT_EQ(menu->currentIndex(), -1);
    EXPECT_EQ(menu->placeholderText(), QStringLiteral("Select Preset"));
    EXPECT_EQ(menuTitles(menu).size(), 6);
    menu->setCurrentIndex(1);
    // setCurrentIndex() from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it.
    Q_EMIT menu->activated(1);
    settle();
    EXPECT_EQ(manager->selectedPreset.get()->id, manager->presets->at(1).id);
    EXPECT_EQ(menu->currentText(), manager->presets->at(1).name);
    // Changing the mapping by hand means that it no longer is the preset, so the selection is
    // dropped and the menu goes back to having no current row.
    manager->setRotation(3);
    settle();
    EXPECT_EQ(menu->currentIndex(), -1);

    const qsizetype count = manager->presets->size();
    section->saveButton()->click();
    ASSERT_TRUE(panel.newPresetDialog());
    EXPECT_TRUE(panel.newPresetName()->text().isEmpty());
    // An empty name stores nothing, so the count stays as it was.
    panel.newPresetDialog()->findChild<QPushButton*>(QStringLiteral("newPresetSave"))->click();
    settle();
    EXPECT_EQ(manager->presets->size(), count);

    section->saveButton()->click();
    // Two spaces are not an empty name. They are stored and listed as typed, without trimming.
    panel.newPresetName()->setText(QStringLiteral("  "));
    panel.newPresetDialog()->findChild<QPushButton*>(QStringLiteral("newPresetSave"))->click();
    settle();
    ASSERT_EQ(manager->presets->size(), count + 1);
    EXPECT_EQ(manager->presets->back().name, QStringLiteral("  "));
    EXPECT_EQ(menuTitles(section->presetMenu()).back(), QStringLiteral("  "));

    section->saveButton()->click();
    panel.newPresetName()->setText(QStringLiteral("Dropped"));
    panel.newPresetDialog()->findChild<QPushButton*>(QStringLiteral("newPresetCancel"))->click();
    settle();
    EXPECT_EQ(manager->presets->size(), count + 1);

    // With no presets left the menu keeps one row that says so. It is disabled, so it cannot be
    // chosen as if it were a preset.
    manager->presets = QList<tessaroy::output::OutputMappingPreset>();
    settle();
    ASSERT_EQ(menuTitles(menu), QStringList {QStringLiteral("No Presets")});
    EXPECT_FALSE(menu->model()->flags(menu->model()->index(0, 0)).testFlag(Qt::ItemIsEnabled));
}

// A menu of a large store opens as a short drop-down list, not a popup that measures every entry, and a
// change of the list that leaves the label's colour does not polish the menu's list again (which lays
// out every entry).
TEST_F(OutputMappingPanelTest, PresetsMenuOfALargeStoreIsAShortListAndAChangeDoesNotRestyleIt)
{
    QList<tessaroy::output::OutputMappingPreset> many;
    for (int index = 0; index < 50'000; ++index)
        many.append(
            tessaroy::output::OutputMappingPreset(QString::number(index), OutputMapping(), std::nullopt));
    // The store is filled before the panel is built, so the menu is already large when it is first
    // laid out.
    manager->presets = many;
    OutputMappingPanel panel(*manager, {});
    panel.show();
    settle();
    QComboBox* menu = panel.presetsSection()->presetMenu();
    // The style decides between popup and list from the option it is given, so the option is
    // filled from the menu itself. A false hint means the drop-down list.
    QStyleOptionComboBox option;
    option.initFrom(menu);
    option.editable = menu->isEditable();
    EXPECT_FALSE(menu->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, menu));

    // Counts the style changes that reach the list. It returns false so that each event still goes
    // on to the widget.
    struct StyleChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::StyleChange;
            return false;
        }
    } changes;
    // Installed once the panel is shown and settled, so the styling done on first show is not
    // counted.
    menu->view()->installEventFilter(&changes);
    many.append(
        tessaroy::output::OutputMappingPreset(QStringLiteral("one more"), OutputMapping(), std::nullopt));
    manager->presets = many;
    settle();
    // Shows that the new entry did reach the menu; otherwise a count of 0 style changes would
    // prove nothing.
    EXPECT_EQ(menu->count(), 50'001);
    EXPECT_EQ(changes.count, 0);
    menu->view()->removeEventFilter(&changes);
}

TEST_F(OutputMappingPanelTest, SheetsOpenAndClose)
{
    OutputMappingPanel panel(*manager, {});
    panel.show();
    panel.presetsSection()->manageButton()->click();
    auto* presets = qobject_cast<tessaroy::views::PresetManagerView*>(panel.presetManager());
    ASSERT_TRUE(presets);
    presets->resize(600, 1200);
    settle();
    EXPECT_EQ(presets->rows().size(), 6);
    presets->doneButton()->click();
    // The panel's pointer to the sheet clears some time after the click, so the event loop runs
    // until it does, for 10 seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&panel] { return !panel.presetManager(); }, 10000));

    panel.exportImportButton()->click();
    auto* sheet = qobject_cast<tessaroy::views::ExportImportView*>(panel.exportImport());
    ASSERT_TRUE(sheet);
    sheet->doneButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&panel] { return !panel.exportImport(); }, 10000));
    // Opened again to show that a closed sheet can be brought back; it is still open when the
    // panel is closed below.
    panel.exportImportButton()->click();
    EXPECT_TRUE(panel.exportImport());

    // Closing the panel must hide it and leave the mapping as it is.
    const OutputMapping before = manager->currentMapping;
    panel.closeButton()->click();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(manager->currentMapping.get(), before);
}

TEST_F(OutputMappingPanelTest, AdvancedSnapsAndShowsWhatTheControllersReport)
{
    // The fakes are declared before the panel, which is given pointers to them, so they outlive
    // it. The third surface is left null.
    FakeControlSurface osc;
    FakeControlSurface midi;
    OutputMappingPanel panel(*manager, ControlSurfaces {&osc, &midi, nullptr});
    panel.show();
    // The fixture turns snapping off, and with it off the threshold controls are hidden.
    manager->snapToEdges = true;
    settle();
    auto* section = panel.advancedSection();
    EXPECT_EQ(section->thresholdText()->text(), QStringLiteral("±10px"));
    EXPECT_EQ(section->mappingDescription()->text(), QStringLiteral("Pos: (0, 0) Size: 1920×1080"));
    // The learn switch stays hidden until a control surface is switched on.
    EXPECT_TRUE(section->learnSwitch()->isHidden());
    section->thresholdSlider()->setValue(section->thresholdSlider()->maximum());
    EXPECT_DOUBLE_EQ(manager->snapThreshold, 50);
    // The readout drops the fraction and shows 12, while the stored threshold must stay 12.7:
    // following the manager may not write the slider's rounded value back.
    manager->snapThreshold = 12.7;
    settle();
    EXPECT_EQ(section->thresholdText()->text(), QStringLiteral("±12px"));
    EXPECT_DOUBLE_EQ(manager->snapThreshold, 12.7);
    section->snapSwitch()->click();
    settle();
    EXPECT_FALSE(manager->snapToEdges);
    EXPECT_TRUE(section->thresholdSlider()->isHidden());

    section->oscSwitch()->click();
    settle();
    EXPECT_TRUE(osc.enabled);
    EXPECT_FALSE(section->learnSwitch()->isHidden());
    section->learnSwitch()->click();
    // Learning is passed to both surfaces, although OSC is the one that was switched on.
    EXPECT_TRUE(osc.learning && midi.learning);
    section->oscSwitch()->click();
    settle();
    EXPECT_TRUE(section->learnSwitch()->isHidden());

    // A surface that refuses puts its switch back to off, and the reason it gives becomes the
    // tooltip.
    midi.refusal = QStringLiteral("no MIDI devices");
    section->midiSwitch()->click();
    settle();
    EXPECT_FALSE(section->midiSwitch()->isChecked());
    EXPECT_EQ(section->midiSwitch()->toolTip(), QStringLiteral("no MIDI devices"));
}

TEST_F(OutputMappingPanelTest, WithoutControllersTheSwitchesAreUnavailableWithTheReason)
{
    // With no surfaces given, the switch is disabled and its tooltip says why, so it cannot look
    // like a control that is merely off.
    OutputMappingPanel panel(*manager, {});
    auto* osc = panel.advancedSection()->oscSwitch();
    EXPECT_FALSE(osc->isEnabled());
    EXPECT_FALSE(osc->isChecked());
    EXPECT_TRUE(osc->toolTip().contains(QStringLiteral("unavailable")));
    EXPECT_TRUE(panel.advancedSection()->learnSwitch()->isHidden());
}

} // namespace

// The fixed look of the panel's and the preset manager's headers: their fonts, and the red of
// "Delete Selected".
TEST_F(OutputMappingPanelTest, TheHeadersKeepTheirFontsAndColours)
{
    OutputMappingPanel panel(*manager, {});
    panel.show();
    panel.presetsSection()->manageButton()->click();
    auto* presets = qobject_cast<tessaroy::views::PresetManagerView*>(panel.presetManager());
    ASSERT_TRUE(presets);
    // Applied before the overview is built, so its current preset label has a preset to show.
    manager->applyPreset(manager->presets->front());
    tessaroy::views::OutputMappingSystemView system(*manager, {}, {[] {}, {}});
    system.show();
    // Finds a label by its exact text and gives null when there is none. The loop below asserts
    // each label, so a changed caption fails there instead of being dereferenced.
    const auto labelIn = [](const QWidget& in, const QString& text) -> const QLabel* {
        for (const QLabel* label : in.findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    };
    using tessaroy::platform::FontRole;
    // One row for each text: the label, the font role that sets its size, and its weight, which is
    // compared separately.
    struct Text {
        const QLabel* label;
        FontRole role;
        QFont::Weight weight;
    };
    for (const Text& text :
        {Text {labelIn(panel, QStringLiteral("Output Mapping")), FontRole::headline, QFont::DemiBold},
            Text {labelIn(*presets, QStringLiteral("Preset Manager")), FontRole::title2, QFont::DemiBold},
            Text {presets->countLabel(), FontRole::caption, QFont::Normal},
            Text {labelIn(panel, QStringLiteral("Quick Controls")), FontRole::subheadline, QFont::Medium},
            Text {labelIn(panel, QStringLiteral("Presets")), FontRole::subheadline, QFont::Medium},
            Text {panel.findChild<QLabel*>(QStringLiteral("panelMinimumScale")), FontRole::caption2,
                QFont::Normal},
            Text {panel.findChild<QLabel*>(QStringLiteral("panelValueScale")), FontRole::caption,
                QFont::Normal},
            Text {panel.findChild<QLabel*>(QStringLiteral("panelOutputMappingState")), FontRole::caption,
                QFont::Medium},
            Text {labelIn(system, QStringLiteral("Current Preset:")), FontRole::subheadline, QFont::Normal},
            Text {system.currentPreset(), FontRole::subheadline, QFont::Medium},
            Text {system.readout().front(), FontRole::caption, QFont::Normal},
            Text {system.statusRows().front()->findChild<QLabel*>(QStringLiteral("outputStatusLabel")),
                FontRole::caption, QFont::Normal},
            Text {system.statusRows().front()->findChild<QLabel*>(QStringLiteral("outputStatusValue")),
                FontRole::caption, QFont::Normal}}) {
        ASSERT_TRUE(text.label);
        EXPECT_EQ(text.label->font().pixelSize(), tessaroy::platform::font(text.role).pixelSize())
            << text.label->text().toStdString();
        EXPECT_EQ(text.label->font().weight(), text.weight) << text.label->text().toStdString();
    }
    EXPECT_EQ(system.presetTiles().front()->font().pixelSize(),
        tessaroy::platform::font(FontRole::caption).pixelSize());
    // The label does not use the plain system blue but the shade made readable on its own palette,
    // so the expected colour is worked out the same way.
    EXPECT_TRUE(tessaroy::test::nearColour(system.currentPreset()->palette().color(QPalette::WindowText),
        tessaroy::views::readableTextColor(
            tessaroy::views::TahoeDesign::SystemColors::blue, system.currentPreset()->palette())));
    // The actions a row leads with are filled with the accent.
    for (QPushButton* leading : {system.saveCurrentButton(), system.mappingActions().back()}) {
        // Read two pixels from the top at mid-width, above the caption, so that the fill is
        // compared and not the text.
        const QImage drawn = leading->grab().toImage();
        EXPECT_TRUE(tessaroy::test::nearColour(
            drawn.pixelColor(drawn.width() / 2, 2), tessaroy::views::TahoeDesign::Colors::accentFill))
            << leading->text().toStdString();
    }
    // The header's indicators, by the symbols of their states.
    QStringList symbols;
    // An indicator holds a symbol label and a word label. The symbolName property is set on the
    // symbol, so testing for it passes over the word.
    for (const tessaroy::views::OutputStatusIndicator* indicator : system.indicators())
        for (const QLabel* label : indicator->findChildren<QLabel*>())
            if (label->property("symbolName").isValid())
                symbols.append(label->property("symbolName").toString());
    EXPECT_EQ(symbols,
        QStringList({QStringLiteral("rectangle.resize"), QStringLiteral("network"),
            QStringLiteral("pianokeys"), QStringLiteral("keyboard")}));
    // Status colours from the one table, made readable on the window.
    using Status = tessaroy::views::OutputStatusRow::StatusType;
    // The expected colours are made readable on the application's palette; a raw table colour
    // could differ from what the row gives.
    const QPalette window = QApplication::palette();
    for (const auto& [status, colour] :
        {std::pair {Status::success, tessaroy::views::TahoeDesign::SystemColors::green},
            std::pair {Status::warning, tessaroy::views::TahoeDesign::SystemColors::orange},
            std::pair {Status::error, tessaroy::views::TahoeDesign::SystemColors::red},
            std::pair {Status::info, tessaroy::views::TahoeDesign::SystemColors::blue}})
        EXPECT_EQ(tessaroy::views::OutputStatusRow::color(status),
            tessaroy::views::readableTextColor(colour, window))
            << int(status);
    const QPushButton* remove = presets->deleteSelectedButton();
    // Measures the ink of the icon at the size the button draws it, which leaves the button's own
    // background out of the comparison.
    EXPECT_TRUE(
        tessaroy::test::nearColour(tessaroy::test::symbolInk(remove->icon().pixmap(remove->iconSize())),
            tessaroy::views::TahoeDesign::SystemColors::red));
}

// A status indicator draws its symbol green while active and grey otherwise, its word in caption 2.
TEST(OutputStatusIndicatorLook, TheSymbolFollowsTheState)
{
    tessaroy::views::OutputStatusIndicator indicator("display", QStringLiteral("Display"));
    const QLabel* symbol = nullptr;
    const QLabel* word = nullptr;
    // The two labels are told apart by their text: the symbol is a pixmap and has none. The
    // conditional picks which pointer takes the label.
    for (const QLabel* label : indicator.findChildren<QLabel*>())
        (label->text().isEmpty() ? symbol : word) = label;
    ASSERT_TRUE(symbol && word);
    EXPECT_EQ(word->font().pixelSize(),
        tessaroy::platform::font(tessaroy::platform::FontRole::caption2).pixelSize());
    for (const bool active : {true, false}) {
        indicator.showStatus(active);
        const QColor ink = tessaroy::test::symbolInk(symbol->pixmap());
        // One comparison covers both states. Green ink has far more green than red, so the test on
        // the left is true when active; in grey the channels are nearly equal, so a margin of 40
        // is not reached and it is false.
        EXPECT_EQ(ink.green() > ink.red() + 40, active) << active;
    }
}
