/*
 * Checks the output mapping overview by clicking its controls and comparing what it then displays
 * with the manager and the control surfaces behind it. The fixture supplies the manager; each test
 * builds its own view on it, changes state through a button or directly on the model, lets the
 * event loop run, and reads labels, rows and indicators back. Surfaces are passed as pointers,
 * either to fakes whose behaviour a test sets beforehand or as an empty set. The last test needs
 * no manager and looks at the status widgets alone, under palettes it installs for the whole
 * application.
 */
#include "Views/OutputMapping/OutputMappingSystemView.h"

#include "Views/OutputMapping/ControlSurfaceSwitch.h"
#include "Views/OutputMapping/ControllerSheets.h"
#include "Views/OutputMapping/OutputStatusIndicator.h"
#include "Views/OutputMapping/OutputStatusRow.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetManagerView.h"
#include "Views/OutputMapping/SavePresetDialog.h"
#include "Views/OutputMapping/SystemControlGroup.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/SymbolInk.h"

#include "FakeControlSurface.h"
#include "OutputMappingEditorFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using tessaroy::output::OutputMappingPreset;
using tessaroy::test::FakeControlSurface;
using tessaroy::views::ControlSurfaces;
using tessaroy::views::OutputMappingSystemView;
using tessaroy::views::OutputStatusRow;

namespace {

class OutputMappingSystemViewTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    // Model changes reach the widgets through the event loop, so an expectation about displayed
    // text belongs after this call, not straight after the change.
    void settle() { QApplication::processEvents(); }
    static QStringList texts(const QList<QLabel*>& labels)
    {
        QStringList found;
        for (const QLabel* label : labels)
            found.append(label->text());
        return found;
    }
    // Joins label and value of each row that is not explicitly hidden. Because isHidden() ignores
    // whether the window itself is on screen, this also works before show(). Indexes into the
    // result differ from indexes into statusRows(), which keeps the hidden rows too.
    static QStringList shownRows(const OutputMappingSystemView& view)
    {
        QStringList rows;
        for (const OutputStatusRow* row : view.statusRows())
            if (!row->isHidden())
                rows.append(row->label() + QStringLiteral("=") + row->value());
        return rows;
    }
};

TEST_F(OutputMappingSystemViewTest, GroupsReadoutAndStatusOfAFreshManager)
{
    // Set before the view exists, so the first readout must come from the manager's current state
    // and not from a later change notice.
    manager->snapToEdges = true;
    OutputMappingSystemView view(*manager, {}, {});
    view.show();
    settle();
    EXPECT_GE(view.minimumWidth(), 400);
    EXPECT_GE(view.minimumHeight(), 600);
    EXPECT_TRUE(tessaroy::test::nearColour(
        tessaroy::test::symbolInk(view.findChild<QLabel*>(QStringLiteral("systemTitleSymbol"))->pixmap()),
        tessaroy::views::TahoeDesign::SystemColors::blue));
    EXPECT_EQ(view.shownGroups(),
        QStringList(
            {QStringLiteral("Output Mapping"), QStringLiteral("Presets"), QStringLiteral("System Status")}));
    // The same button opens and closes the advanced group: three groups become four, with the new
    // one inserted second rather than appended, and a second click brings back three.
    view.showAdvancedButton()->click();
    EXPECT_EQ(view.shownGroups().size(), 4);
    EXPECT_EQ(view.shownGroups()[1], QStringLiteral("External Control"));
    view.showAdvancedButton()->click();
    EXPECT_EQ(view.shownGroups().size(), 3);

    EXPECT_EQ(texts(view.readout()),
        QStringList({QStringLiteral("Position: 0, 0"), QStringLiteral("Size: 1920×1080"),
            QStringLiteral("Scale: 1.00x"), QStringLiteral("Rotation: 0.0°")}));
    // The mapping is drawn by the compute device, which works on the CPU.
    EXPECT_EQ(shownRows(view),
        QStringList({QStringLiteral("Output Resolution=1920×1080"), QStringLiteral("Renderer=CPU"),
            QStringLiteral("Snap to Edges=±10px")}));
    EXPECT_EQ(view.statusRows()[0]->status(), OutputStatusRow::StatusType::info);
    manager->snapToEdges = false;
    // Fractional sizes are cut, not rounded: 640.6 by 480.4 must read 640×480, where rounding
    // would give 641.
    manager->canvasSize = QSizeF(640.6, 480.4);
    settle();
    EXPECT_EQ(view.statusRows()[0]->value(), QStringLiteral("640×480"));
    EXPECT_EQ(view.statusRows()[2]->value(), QStringLiteral("Off"));
    EXPECT_EQ(view.statusRows()[2]->status(), OutputStatusRow::StatusType::neutral);

    EXPECT_TRUE(view.indicators()[0]->isActive());
    view.enabledSwitch()->click();
    settle();
    EXPECT_FALSE(manager->isEnabled);
    EXPECT_FALSE(view.indicators()[0]->isActive());
    // isVisibleTo() asks whether the button would show if the view did, so it also catches a
    // hidden parent, which isHidden() on the button would miss.
    EXPECT_FALSE(view.mappingActions().front()->isVisibleTo(&view));
}

TEST_F(OutputMappingSystemViewTest, QuickActionsAndTheVisualEditorGoThroughTheirOwners)
{
    int editors = 0;
    // The first callback counts requests for the visual editor. The second is left empty, and the
    // setup guide button is expected to be disabled as a result.
    OutputMappingSystemView view(*manager, {}, {[&editors] { ++editors; }, {}});
    manager->setSize({0.5, 0.5});
    // This view is never shown; click() works on an enabled button regardless. Half of the
    // 1920×1080 canvas is 960×540, so centring puts the corner at (1920 - 960) / 2 = 480 and (1080
    // - 540) / 2 = 270.
    view.mappingActions()[1]->click();
    settle();
    EXPECT_EQ(texts(view.readout())[0], QStringLiteral("Position: 480, 270"));
    manager->setRotation(-45);
    manager->setScale(0.1);
    settle();
    EXPECT_EQ(texts(view.readout())[2], QStringLiteral("Scale: 0.10x"));
    EXPECT_EQ(texts(view.readout())[3], QStringLiteral("Rotation: -45.0°"));
    // The first action makes the mapping fill the canvas again, undoing the half size set above.
    view.mappingActions()[0]->click();
    settle();
    EXPECT_EQ(texts(view.readout())[1], QStringLiteral("Size: 1920×1080"));
    view.mappingActions()[3]->click();
    EXPECT_EQ(editors, 1);
    EXPECT_FALSE(view.setupGuideButton()->isEnabled());
}

TEST_F(OutputMappingSystemViewTest, PresetTilesOverflowAndTheCurrentPreset)
{
    OutputMappingSystemView view(*manager, {}, {});
    EXPECT_EQ(view.presetTiles().size(), 6);
    EXPECT_TRUE(view.overflow()->isHidden());
    EXPECT_EQ(view.currentPreset()->text(), QStringLiteral("Custom"));
    // A fresh manager's presets fill the six tiles exactly. The seventh adds no tile and is
    // counted in the overflow label instead: 7 - 6 = 1.
    manager->saveCurrentAsPreset(QStringLiteral("Seventh"), std::nullopt);
    settle();
    EXPECT_EQ(view.presetTiles().size(), 6);
    EXPECT_EQ(view.overflow()->text(), QStringLiteral("+ 1 more presets"));
    EXPECT_FALSE(view.overflow()->isHidden());
    // A QPointer turns null when its button is destroyed, so the later comparison fails if the
    // tiles were rebuilt, even if a new button landed at the old address.
    const QPointer<QPushButton> pressed = view.presetTiles()[2];
    pressed->click();
    settle();
    EXPECT_EQ(view.currentPreset()->text(), manager->presets->at(2).name);
    // Any departure from the applied preset drops its name, and the label falls back to Custom.
    manager->setRotation(7);
    settle();
    EXPECT_EQ(view.currentPreset()->text(), QStringLiteral("Custom"));
    EXPECT_EQ(view.presetTiles()[2], pressed.data()) << "a change of the mapping keeps the tiles";
    EXPECT_EQ(view.presetTiles()[2]->accessibleName(), manager->presets->at(2).name);

    view.show();
    view.managePresetsButton()->click();
    EXPECT_TRUE(qobject_cast<tessaroy::views::PresetManagerView*>(view.openSheet()));
    // Pressed while the preset manager is still the open sheet; openSheet() must now give the save
    // dialog.
    view.saveCurrentButton()->click();
    auto* save = qobject_cast<tessaroy::views::SavePresetDialog*>(view.openSheet());
    ASSERT_TRUE(save);
    save->nameField()->setText(QStringLiteral("From Overview"));
    save->saveButton()->click();
    EXPECT_EQ(manager->presets->back().name, QStringLiteral("From Overview"));
}

TEST_F(OutputMappingSystemViewTest, ControlSurfacesShowWhatTheyReport)
{
    FakeControlSurface osc;
    osc.endpointText = QStringLiteral("Port: 8000");
    // Enabling this fake leaves it unconnected, which makes the state between switched on and
    // connected observable.
    osc.connectsWhenEnabled = false;
    FakeControlSurface midi;
    midi.listed = {QStringLiteral("Pad")};
    FakeControlSurface hotkeys;
    // With a refusal set, an attempt to enable this fake fails and it reports this text as the
    // reason.
    hotkeys.refusal = QStringLiteral("accessibility permission required");
    hotkeys.listed
        = {QStringLiteral("Ctrl+Alt+F - Fit to Screen"), QStringLiteral("Ctrl+Alt+C - Center Output")};
    // The fakes are declared before the view, so they are destroyed after it and its pointers stay
    // valid throughout.
    OutputMappingSystemView view(*manager, ControlSurfaces {&osc, &midi, &hotkeys}, {});
    view.show();
    view.showAdvancedButton()->click();
    settle();
    auto* group = view.externalControl();
    EXPECT_FALSE(group->oscSwitch()->isChecked());
    EXPECT_TRUE(group->oscConnected()->isHidden());
    // No surface is on yet, so the whole row holding the learn switch is hidden, not just the
    // switch.
    EXPECT_TRUE(group->learnSwitch()->parentWidget()->isHidden());

    group->oscSwitch()->click();
    settle();
    EXPECT_EQ(group->oscText()->text(), QStringLiteral("Port: 8000"));
    EXPECT_TRUE(group->oscConnected()->isHidden());
    // Three permanent rows plus the one for OSC, which appears once its switch is on even though
    // nothing is connected.
    EXPECT_EQ(shownRows(view).size(), 4);
    EXPECT_EQ(view.statusRows()[3]->status(), OutputStatusRow::StatusType::warning);
    EXPECT_FALSE(view.indicators()[1]->isActive());
    // The notice goes out before the value changes, so a view that read the surface inside the
    // handler would still see it unconnected. It has to read later, when the event loop runs.
    osc.objectWillChange();
    osc.connected = true;
    settle();
    EXPECT_FALSE(group->oscConnected()->isHidden());
    EXPECT_TRUE(view.indicators()[1]->isActive());
    EXPECT_EQ(view.statusRows()[3]->status(), OutputStatusRow::StatusType::success);

    group->midiSwitch()->click();
    settle();
    EXPECT_EQ(group->midiText()->text(), QStringLiteral("1 devices"));
    EXPECT_EQ(view.statusRows()[4]->value(), QStringLiteral("1 available"));
    group->learnSwitch()->click();
    // One switch drives learning on both surfaces.
    EXPECT_TRUE(osc.learning && midi.learning);

    group->hotkeySwitch()->click();
    settle();
    // The refused switch springs back to off, and the reason takes the place of the usual text.
    EXPECT_FALSE(group->hotkeySwitch()->isChecked());
    EXPECT_EQ(group->hotkeyText()->text(), QStringLiteral("accessibility permission required"));
    EXPECT_FALSE(view.indicators()[3]->isActive());

    group->viewShortcutsButton()->click();
    auto* list = qobject_cast<tessaroy::views::HotkeyListView*>(view.openSheet());
    ASSERT_TRUE(list);
    EXPECT_GE(list->minimumWidth(), 400);
    ASSERT_EQ(list->list()->count(), 2);
    EXPECT_EQ(list->list()->item(0)->text(), hotkeys.listed[0]);
    list->doneButton()->click();
    // The sheet does not vanish within the click, so the test waits, up to ten seconds, for
    // openSheet() to become null.
    EXPECT_TRUE(QTest::qWaitFor([&view] { return !view.openSheet(); }, 10000));
    group->controllerSettingsButton()->click();
    auto* settings = qobject_cast<tessaroy::views::ControllerSettingsView*>(view.openSheet());
    ASSERT_TRUE(settings);
    EXPECT_GE(settings->minimumWidth(), 500);
    settings->doneButton()->click();
    // Going through the sheets leaves the surfaces as they were: OSC still on, the refused hotkeys
    // still off.
    EXPECT_TRUE(osc.enabled);
    EXPECT_FALSE(hotkeys.enabled);
}

TEST_F(OutputMappingSystemViewTest, WithoutControllersEverySurfaceSaysItIsUnavailable)
{
    OutputMappingSystemView view(*manager, {}, {});
    view.showAdvancedButton()->click();
    auto* group = view.externalControl();
    for (tessaroy::views::ControlSurfaceSwitch* toggle :
        {group->oscSwitch(), group->midiSwitch(), group->hotkeySwitch()}) {
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_TRUE(toggle->toolTip().contains(QStringLiteral("unavailable")));
    }
    EXPECT_TRUE(group->oscText()->text().contains(QStringLiteral("unavailable")));
    EXPECT_TRUE(group->oscConnected()->isHidden());
    // Indicator 0 belongs to the mapping itself; 1 to 3 are the control surfaces.
    for (int index = 1; index < 4; ++index) {
        EXPECT_FALSE(view.indicators()[index]->isActive());
        EXPECT_TRUE(view.indicators()[index]->toolTip().contains(QStringLiteral("unavailable")));
    }
    // The shortcut list still opens without a hotkey surface, empty and with a label in place of
    // entries.
    group->viewShortcutsButton()->click();
    auto* list = qobject_cast<tessaroy::views::HotkeyListView*>(view.openSheet());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->list()->count(), 0);
    EXPECT_TRUE(list->findChild<QLabel*>(QStringLiteral("hotkeysUnavailable")));
    // The search is recursive, so buttons nested deep in the groups count too; the object name
    // identifies the one that fails.
    for (const QAbstractButton* button : view.findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    // The reasons wrap: at its narrowest the overview still shows every group whole.
    view.resize(view.minimumSize());
    view.show();
    QApplication::processEvents();
    // Maps the group's right edge into view coordinates. A group starting at x = 10 and 380 wide
    // would end at 390, which fits a view 400 wide.
    EXPECT_LE(group->mapTo(&view, QPoint(group->width(), 0)).x(), view.width());
}

TEST(OutputStatusWidgetsTest, ColoursFollowTheStatusAndReadOnTheWindow)
{
    using Status = OutputStatusRow::StatusType;
    OutputStatusRow row(QStringLiteral("Label"));
    row.showStatus(QStringLiteral("v"), Status::error);
    EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("outputStatusValue"))->styleSheet(),
        QStringLiteral("color: %1;").arg(OutputStatusRow::color(Status::error).name()));
    // On a light window and on a dark one, every status and the captions read at 4.5:1 or better.
    const QPalette original = QApplication::palette();
    for (const QColor window : {QColor(239, 239, 239), QColor(40, 40, 44)}) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, window);
        // Mid grey reaches only about 3.4:1 on the light window and 3.7:1 on the dark one, so a
        // caption colour taken from it unchanged would fail the limit below.
        palette.setColor(QPalette::PlaceholderText, QColor(128, 128, 128));
        // Lightness is about 0.94 for the first window and 0.16 for the second, which selects
        // black and then white, colours that already read well there.
        const QColor unchanged = window.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
        // color() takes only a status, so the window it must suit has to be installed
        // application-wide before the call.
        QApplication::setPalette(palette);
        for (const Status status :
            {Status::success, Status::warning, Status::error, Status::info, Status::neutral})
            EXPECT_GE(
                tessaroy::views::TahoeDesign::contrastRatio(OutputStatusRow::color(status), window), 4.5)
                << window.name().toStdString() << int(status);
        EXPECT_GE(
            tessaroy::views::TahoeDesign::contrastRatio(tessaroy::views::secondaryTextColor(palette), window),
            4.5);
        // A colour that reads already is kept.
        EXPECT_EQ(tessaroy::views::readableTextColor(unchanged, palette), unchanged);
    }
    // The palette is shared by the whole process and would leak into later tests. The checks above
    // are EXPECT, which do not return on failure, so this line is still reached.
    QApplication::setPalette(original);
    tessaroy::views::OutputStatusIndicator indicator(
        "antenna.radiowaves.left.and.right", QStringLiteral("OSC"));
    indicator.showStatus(true);
    // The state is part of the accessible name, so it does not depend on colour alone.
    EXPECT_EQ(indicator.accessibleName(), QStringLiteral("OSC: active"));
    indicator.showStatus(false);
    EXPECT_EQ(indicator.accessibleName(), QStringLiteral("OSC: inactive"));
}

} // namespace
