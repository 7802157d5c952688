/*
 * Drives the effects panel through its real widgets, with clicks, menu actions and typed text, and
 * checks what lands in the effect chains; other steps change a chain directly and check that the
 * widgets follow. The fixture's rig supplies the effect manager and the switcher, and the tests
 * and the panel work on the same preview and program chains. Child widgets are looked up by object
 * name or type, and the row list is read again after edits that reorder it. Two tests need no rig:
 * one types into a lone parameter slider under a German locale, the other measures the overlay and
 * preset controls.
 */
#include "Platform/Ui/FontRole.h"
#include "Production/SwitcherRig.h"
#include "Views/FakeScreenColorSampler.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/SymbolInk.h"

#include "Effects/EffectsLibrary.h"
#include "Effects/OverlayManager.h"
#include "Effects/PresetManager.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Effects/EffectControlsView.h"
#include "Views/Effects/EffectListItemView.h"
#include "Views/Effects/EffectParameterSection.h"
#include "Views/Effects/EffectParameterSlider.h"
#include "Views/Effects/EffectsChainListView.h"
#include "Views/Effects/EffectsListPanel.h"
#include "Views/Effects/OutputSelectorButton.h"
#include "Views/Effects/OverlayEffectsPanel.h"
#include "Views/Effects/PresetSelectionView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tessaroy;
using views::EffectsListPanel;
using Bus = views::EffectOutputType;

namespace {

// gtest builds a new fixture for each test, so a test starts with its own rig and sampler. Both
// are members, which makes them outlast the panels a test creates in its body.
class EffectsListPanelTest : public ::testing::Test {
protected:
    effects::EffectManager& manager() { return *rig.effects; }
    effects::SharedEffectChain preview() { return manager().getPreviewEffectChain(); }
    effects::SharedEffectChain program() { return manager().getProgramEffectChain(); }
    // Lists the effects' names in chain order, so one comparison checks both which effects are
    // present and how they are sorted.
    std::vector<QString> names(const effects::SharedEffectChain& chain)
    {
        std::vector<QString> shown;
        for (const auto& effect : chain->effects.get())
            shown.push_back(effect->name);
        return shown;
    }

    test::SwitcherRig rig;
    test::FakeScreenColorSampler sampler;
};

TEST_F(EffectsListPanelTest, BusSelectorAndSelectedChainFollowEachOther)
{
    // With no chain selected the panel has nothing to follow. It must settle on preview and write
    // that choice back to the manager, which the next two expectations read from both sides.
    manager().selectedChain = nullptr;
    EffectsListPanel panel(manager(), *rig.switcher, sampler);
    panel.show();
    EXPECT_EQ(panel.selectedOutput(), Bus::preview);
    EXPECT_EQ(manager().selectedChain.get(), preview());
    EXPECT_TRUE(panel.selectorButton(Bus::preview)->isSelected());
    EXPECT_EQ(panel.selectorButton(Bus::program)->accessibleName(), QStringLiteral("Program"));

    panel.selectorButton(Bus::program)->click();
    EXPECT_EQ(panel.selectedOutput(), Bus::program);
    EXPECT_EQ(manager().selectedChain.get(), program());
    EXPECT_EQ(panel.chainList()->chain(), program());
    // Counting starts after the first click on Program, so the count covers just the second click,
    // on a bus that is already selected. That click must announce the chain once more and no
    // further: a panel that answered the announcement by assigning the chain again would push the
    // count past 1.
    int announcements = 0;
    auto counted = manager().selectedChain.didChange.connect([&](const auto&) { ++announcements; });
    panel.selectorButton(Bus::program)->click();
    EXPECT_EQ(announcements, 1);

    // A drop on the preview monitor selects that bus's chain, and the panel follows.
    rig.switcher->addEffectToPreview(QStringLiteral("Pixelate"));
    EXPECT_EQ(panel.selectedOutput(), Bus::preview);
    EXPECT_EQ(panel.chainList()->chain(), preview());
    ASSERT_EQ(panel.chainList()->rows().size(), 1u);
    // A chain of neither bus leaves the panel where it is.
    manager().selectedChain = manager().presetChains->front();
    EXPECT_EQ(panel.selectedOutput(), Bus::preview);

    // Opening on the program chain shows the program bus at once.
    manager().selectedChain = program();
    // The chain is selected before this panel exists, so no change signal reaches it; the
    // constructor itself has to read the current selection.
    EffectsListPanel second(manager(), *rig.switcher, sampler);
    EXPECT_EQ(second.selectedOutput(), Bus::program);
}

TEST_F(EffectsListPanelTest, CountsAndClearingFollowTheChains)
{
    EffectsListPanel panel(manager(), *rig.switcher, sampler);
    panel.show();
    panel.selectOutput(Bus::preview);
    // Reads the badge anew at each call, so the same lambda serves before and after an edit.
    const auto count = [&](Bus bus) { return panel.selectorButton(bus)->countText(); };
    EXPECT_FALSE(panel.clearButton()->isEnabled());
    // Effects added straight to a chain announce only on the chain: the badges follow it.
    preview()->addEffect(effects::EffectsLibrary::createEffect(QStringLiteral("Gaussian Blur")));
    preview()->addEffect(effects::EffectsLibrary::createEffect(QStringLiteral("Pixelate")));
    EXPECT_EQ(count(Bus::preview), QStringLiteral("2"));
    EXPECT_EQ(count(Bus::program), QStringLiteral("0"));
    EXPECT_TRUE(panel.clearButton()->isEnabled());

    // Both buses hold effects by now, two in preview and one in program. Clearing has to empty the
    // selected bus alone, leave preview at 2 and keep program selected, after which the button has
    // nothing left to clear and is disabled.
    program()->addEffect(effects::EffectsLibrary::createEffect(QStringLiteral("Vintage Film")));
    panel.selectOutput(Bus::program);
    panel.clearButton()->click();
    EXPECT_TRUE(program()->effects->empty());
    EXPECT_EQ(preview()->effects->size(), 2u);
    EXPECT_EQ(panel.selectedOutput(), Bus::program);
    EXPECT_FALSE(panel.clearButton()->isEnabled());
    auto* empty = panel.chainList()->findChild<QLabel*>(QStringLiteral("chainEmptyText"));
    EXPECT_EQ(empty->text(), QStringLiteral("No effects in program"));
    // isHidden() reports the widget's own hidden flag, so it tells whether the notice was switched
    // off, whatever its parents show.
    EXPECT_FALSE(empty->isHidden());
}

TEST_F(EffectsListPanelTest, ChainRowAndEffectRowsEditTheChain)
{
    // The chain is filled before the panel is built, so the rows come from the chain's existing
    // contents and not from add signals.
    for (const char* name : {"Gaussian Blur", "Pixelate", "Vintage Film"})
        preview()->addEffect(effects::EffectsLibrary::createEffect(QString::fromLatin1(name)));
    EffectsListPanel panel(manager(), *rig.switcher, sampler);
    panel.show();
    panel.selectOutput(Bus::preview);
    views::EffectsChainListView* list = panel.chainList();
    ASSERT_TRUE(list);

    auto* opacity = list->findChild<views::FloatSlider*>(QStringLiteral("chainOpacity"));
    EXPECT_EQ(opacity->slider()->accessibleName(), QStringLiteral("Opacity"));
    opacity->moveTo(0.5);
    EXPECT_FLOAT_EQ(preview()->opacity, 0.5f);
    EXPECT_EQ(opacity->readoutText(), QStringLiteral("50%"));
    // Percentages are cut off, not rounded: 0.999 is 99.9 percent and reads 99%, so 100% is kept
    // for full opacity, and 0.004 reads 0%. The value 0.29 guards the other side: as a float it is
    // stored slightly below 0.29, so cutting off its product in double precision would give 28%.
    for (const auto& [value, text] :
        {std::pair {0.999f, "99%"}, {0.004f, "0%"}, {1.0f, "100%"}, {0.29f, "29%"}})
        EXPECT_EQ(views::EffectsChainListView::opacityText(value), QString::fromLatin1(text));
    // The switch for the whole chain changes the chain's flag and leaves the effects' own flags
    // alone, so switching it back on can bring back the same mix of enabled and disabled effects.
    list->findChild<QCheckBox*>(QStringLiteral("enableAll"))->click();
    EXPECT_FALSE(preview()->isEnabled);
    EXPECT_TRUE(preview()->effects->at(0)->isEnabled);

    auto rows = list->rows();
    ASSERT_EQ(rows.size(), 3u);
    // The ends of the list offer no move that would leave it: no up on the first row, no down on
    // the last. The position label counts from 1, while index() counts from 0.
    EXPECT_TRUE(rows[0]->findChild<QToolButton*>(QStringLiteral("effectMoveUp"))->isHidden());
    EXPECT_TRUE(rows[2]->findChild<QToolButton*>(QStringLiteral("effectMoveDown"))->isHidden());
    EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("effectPosition"))->text(), QStringLiteral("1"));

    // Blur, Pixelate, Film becomes Pixelate, Blur, Film. The rows are then fetched again, because
    // the vector taken earlier still has the old order; moving the third row up gives Pixelate,
    // Film, Blur.
    rows[0]->findChild<QToolButton*>(QStringLiteral("effectMoveDown"))->click();
    EXPECT_EQ(names(preview()), (std::vector<QString> {"Pixelate", "Gaussian Blur", "Vintage Film"}));
    list->rows()[2]->findChild<QToolButton*>(QStringLiteral("effectMoveUp"))->click();
    EXPECT_EQ(names(preview()), (std::vector<QString> {"Pixelate", "Vintage Film", "Gaussian Blur"}));

    // Removing the middle effect keeps the other rows, and their state, as they were.
    rows = list->rows();
    // The last row is expanded so that it carries state a rebuilt row would lose. After the middle
    // one is removed, the same two widget pointers must remain, and the expanded row's index drops
    // from 2 to 1. The old vector serves for comparing pointers from here on; its middle entry
    // must not be used again.
    rows[2]->setExpanded(true);
    rows[1]->findChild<QToolButton*>(QStringLiteral("effectRemove"))->click();
    auto kept = list->rows();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], rows[0]);
    EXPECT_EQ(kept[1], rows[2]);
    EXPECT_TRUE(kept[1]->isExpanded());
    EXPECT_EQ(kept[1]->index(), 1);
    EXPECT_EQ(panel.selectorButton(Bus::preview)->countText(), QStringLiteral("2"));

    // Switching one effect off touches only that effect.
    kept[0]->findChild<QCheckBox*>(QStringLiteral("effectEnabled"))->click();
    EXPECT_FALSE(preview()->effects->at(0)->isEnabled);
    EXPECT_TRUE(preview()->effects->at(1)->isEnabled);
}

TEST_F(EffectsListPanelTest, DuplicateInsertsAWatchedCopyAndResetRestoresDefaults)
{
    auto blur = effects::EffectsLibrary::createEffect(QStringLiteral("Gaussian Blur"));
    preview()->addEffect(blur);
    preview()->addEffect(effects::EffectsLibrary::createEffect(QStringLiteral("Pixelate")));
    const QString key = blur->parameters->firstKey();
    // The original gets a value at the top of its range and is switched off, so a copy made with
    // factory settings would differ from it in the checks below.
    ASSERT_TRUE(blur->setParameterValue(key, blur->parameters->value(key).range.upperBound));
    blur->isEnabled = false;
    EffectsListPanel panel(manager(), *rig.switcher, sampler);
    panel.show();
    panel.selectOutput(Bus::preview);

    // The first row's menu has no Move Up, matching its hidden button. Separators are written as a
    // dash so that the grouping is compared along with the texts.
    QMenu* menu = panel.chainList()->rows()[0]->contextMenu();
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList {"Duplicate", "Move Down", "-", "Remove"}));
    // Duplicate is the first action, as the list above has just confirmed. The copy goes directly
    // after its original, at index 1, and pushes Pixelate to index 2.
    menu->actions().front()->trigger();
    ASSERT_EQ(names(preview()), (std::vector<QString> {"Gaussian Blur", "Gaussian Blur", "Pixelate"}));
    const auto copy = preview()->effects->at(1);
    // A different object with equal settings: if the chain held the same effect twice, an edit to
    // one entry would change both.
    EXPECT_NE(copy, blur);
    EXPECT_FALSE(copy->isEnabled);
    EXPECT_EQ(copy->parameters->value(key).value, blur->parameters->value(key).value);
    // The copy is one of the chain's watched effects: its edits reach the renderers' signature.
    const std::uint64_t revision = preview()->revision();
    copy->setParameterValue(key, 0);
    EXPECT_GT(preview()->revision(), revision);

    // Row 0 still belongs to the original, which holds its upper bound; the edit to the copy must
    // not have touched it. Reset then returns the value to its default and leaves the row
    // expanded, so a user can go on adjusting.
    views::EffectListItemView* row = panel.chainList()->rows()[0];
    row->setExpanded(true);
    auto* section = row->findChild<views::EffectParameterSection*>();
    ASSERT_TRUE(section);
    ASSERT_EQ(section->sliders().size(), std::size_t(blur->parameters->size()));
    section->resetButton()->click();
    EXPECT_EQ(blur->parameters->value(key).value, blur->parameters->value(key).defaultValue);
    EXPECT_TRUE(row->isExpanded());
}

TEST(EffectParameterSlider, ShowsBoundsAndClampsTypedValuesInTheUsersLocale)
{
    // German writes a decimal comma, which tells text made with the user's locale from text with a
    // fixed point. It is set before the slider is built, so it applies from construction on.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto effect = effects::makeEffect<effects::BaseVideoEffect>(
        QStringLiteral("Test"), effects::EffectCategory::blur, QStringLiteral("camera.filters"));
    // One parameter with the value 5 in the range 0 to 50, so numbers typed on either side of the
    // range show the clamping.
    effect->parameters = effects::EffectParameterTable {
        {QStringLiteral("radius"), effects::EffectParameter(QStringLiteral("Blur Radius"), 5, {0, 50}, 1)}};
    views::EffectParameterSlider slider(
        views::EffectParameterBinding::to(effect, QStringLiteral("radius")), Qt::green);
    // The readout and the bounds keep a decimal point even under German, with two decimals and
    // one; the edit field further down uses the comma.
    EXPECT_EQ(slider.readout()->text(), QStringLiteral("5.00"));
    QStringList bounds;
    for (QLabel* label : slider.findChildren<QLabel*>())
        bounds << label->text();
    EXPECT_TRUE(bounds.contains(QStringLiteral("0.0")));
    EXPECT_TRUE(bounds.contains(QStringLiteral("50.0")));

    // A click on the readout opens the field, filled with the current value. The typed 75 lies
    // above the range, so submitting stores 50 and closes the field.
    slider.readout()->click();
    ASSERT_TRUE(slider.isEditing());
    EXPECT_EQ(slider.field()->text(), QStringLiteral("5,00"));
    slider.field()->setText(QStringLiteral("75"));
    slider.submit();
    EXPECT_FALSE(slider.isEditing());
    EXPECT_EQ(effect->parameters->value(QStringLiteral("radius")).value, 50.0f);
    // Brings the readout up to date with the stored value before it is read, so the clamped 50
    // shows in place of the typed 75.
    slider.showValues();
    EXPECT_EQ(slider.readout()->text(), QStringLiteral("50.00"));

    slider.readout()->click();
    // The field opens with the old value in it, so it is emptied first; otherwise the typed keys
    // would join the old text. Real key events also pass through the field's own input handling,
    // which setText() skips, and Return submits in place of a call to submit().
    slider.field()->clear();
    QTest::keyClicks(slider.field(), QStringLiteral("12,5"));
    QTest::keyClick(slider.field(), Qt::Key_Return);
    EXPECT_EQ(effect->parameters->value(QStringLiteral("radius")).value, 12.5f);
    slider.readout()->click();
    // Below the range the value clamps to the lower bound, 0, which is also the starting point for
    // the loop that follows.
    slider.field()->setText(QStringLiteral("-3"));
    slider.submit();
    EXPECT_EQ(effect->parameters->value(QStringLiteral("radius")).value, 0.0f);
    // Words the locale reads as numbers that no project file can hold change nothing.
    for (const char* typed : {"nan", "inf", "-inf"}) {
        slider.readout()->click();
        slider.field()->setText(QString::fromUtf8(typed));
        slider.submit();
        EXPECT_EQ(effect->parameters->value(QStringLiteral("radius")).value, 0.0f) << typed;
    }
    // The default locale belongs to the whole process; left at German, it would change how later
    // tests read and write numbers.
    QLocale::setDefault(QLocale::c());
}

TEST_F(EffectsListPanelTest, ExpandedSlidersShowAtFullHeightInsideTheScrollingInspector)
{
    auto film = effects::EffectsLibrary::createEffect(QStringLiteral("Vintage Film"));
    // At least two sliders are needed, since the question is whether stacked sliders get squeezed
    // or cut off.
    ASSERT_GE(film->parameters->size(), 2);
    preview()->addEffect(film);
    // As in the window: the panel is one section of a scrolling column of fixed width.
    QScrollArea inspector;
    // The panel takes the viewport's width, and with the horizontal bar off it cannot escape
    // sideways. Content taller than the viewport is scrolled, not squashed.
    inspector.setWidgetResizable(true);
    inspector.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership in setWidget(), so the panel is made with new and never
    // deleted here.
    auto* panel = new EffectsListPanel(manager(), *rig.switcher, sampler);
    inspector.setWidget(panel);
    inspector.resize(300, 900);
    inspector.show();
    panel->selectOutput(Bus::preview);
    views::EffectListItemView* row = panel->chainList()->rows().at(0);
    row->setExpanded(true);
    auto* section = row->findChild<views::EffectParameterSection*>();
    ASSERT_TRUE(section);
    ASSERT_EQ(section->sliders().size(), std::size_t(film->parameters->size()));
    // Two ways a slider can fail to show: the layout gives it less than its size hint, or an
    // ancestor clips it. visibleRegion() takes clipping by ancestors into account and is empty for
    // a hidden widget, so it must cover the slider's whole rectangle.
    const auto fullyShown = [&] {
        for (views::EffectParameterSlider* slider : section->sliders()) {
            if (slider->height() < slider->sizeHint().height())
                return false;
            // Not clipped by a viewport between the slider and the inspector.
            if (slider->visibleRegion().boundingRect() != slider->rect())
                return false;
        }
        return true;
    };
    // Layouts settle over several turns of the event loop, so the condition is polled and not
    // checked once straight after expanding.
    EXPECT_TRUE(test::spinUntil(fullyShown));
    // Nothing but the inspector scrolls.
    EXPECT_TRUE(panel->findChildren<QAbstractScrollArea*>().isEmpty());
}

} // namespace

// The fixed look of the panel's building blocks: the bus buttons' frames and fonts, the red trash and
// the empty notice's wand in the secondary colour.
TEST_F(EffectsListPanelTest, TheBuildingBlocksKeepTheirMeasures)
{
    EffectsListPanel panel(manager(), *rig.switcher, sampler);
    views::OutputSelectorButton* button = panel.selectorButton(Bus::preview);
    const QLabel* name = nullptr;
    // The bus name is found by its text, the count by its object name. Both are asserted before
    // use, since a missing label leaves a null pointer.
    for (const QLabel* label : button->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Preview"))
            name = label;
    const auto* count = button->findChild<QLabel*>(QStringLiteral("effectCount"));
    ASSERT_TRUE(name && count);
    struct Text {
        const QLabel* label;
        platform::FontRole role;
        QFont::Weight weight;
    };
    // The size is compared with the font role, but the weight with an explicit value, because the
    // two labels are set in weights chosen for this button.
    for (const Text& text : {Text {name, platform::FontRole::caption, QFont::DemiBold},
             Text {count, platform::FontRole::caption2, QFont::Bold}}) {
        EXPECT_EQ(text.label->font().pixelSize(), platform::font(text.role).pixelSize())
            << text.label->objectName().toStdString();
        EXPECT_EQ(text.label->font().weight(), text.weight) << text.label->objectName().toStdString();
    }
    // These are minimums: a one-digit count keeps at least an 18 by 18 badge, and a longer number
    // may widen it.
    EXPECT_GE(count->minimumSize().width(), 18);
    EXPECT_GE(count->minimumSize().height(), 18);
    EXPECT_EQ(button->layout()->contentsMargins(), QMargins(8, 7, 8, 7));
    EXPECT_EQ(button->layout()->spacing(), 6);

    const auto* trash = panel.findChild<QToolButton*>(QStringLiteral("clearEffects"));
    EXPECT_TRUE(test::nearColour(
        test::symbolInk(trash->icon().pixmap(trash->iconSize())), views::TahoeDesign::SystemColors::red));
    // A row: the effect's symbol in its category's colour, the remove cross red, the chevrons secondary.
    rig.switcher->addEffectToPreview(QStringLiteral("Pixelate"));
    const auto* row = panel.findChild<views::EffectListItemView*>();
    ASSERT_TRUE(row);
    // The expected colour is computed from the category of the effect just added, so the check
    // holds if the category table changes.
    const auto* symbol = row->findChild<QLabel*>(QStringLiteral("effectIcon"));
    EXPECT_TRUE(test::nearColour(
        test::symbolInk(symbol->pixmap()), effects::categoryColor(preview()->effects->front()->category)));
    struct Button {
        const char* name;
        QColor colour;
    };
    // The chevron is compared with the row's own palette, so the expected grey follows the light
    // or dark scheme in use.
    for (const Button& button : {Button {"effectRemove", views::TahoeDesign::SystemColors::red},
             Button {"effectExpand", row->palette().color(QPalette::PlaceholderText)}}) {
        const auto* control = row->findChild<QToolButton*>(QString::fromLatin1(button.name));
        EXPECT_TRUE(
            test::nearColour(test::symbolInk(control->icon().pixmap(control->iconSize())), button.colour))
            << button.name;
    }
    // findChild() returns hidden widgets too, so the notices for an empty chain can be measured
    // although preview now holds an effect.
    const auto* wand = panel.findChild<QLabel*>(QStringLiteral("effectsEmptySymbol"));
    ASSERT_TRUE(wand);
    // The height is taken in device-independent pixels, so it matches the font's pixel size on a
    // high-density screen as well.
    EXPECT_EQ(wand->pixmap().deviceIndependentSize().toSize().height(),
        platform::font(platform::FontRole::largeTitle).pixelSize());
    EXPECT_TRUE(
        test::nearColour(test::symbolInk(wand->pixmap()), panel.palette().color(QPalette::PlaceholderText)));
    // An empty chain's tray in the title size and the secondary colour.
    const auto* tray = panel.chainList()->findChild<QLabel*>(QStringLiteral("chainEmptySymbol"));
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->pixmap().deviceIndependentSize().toSize().height(),
        platform::font(platform::FontRole::title).pixelSize());
    EXPECT_TRUE(
        test::nearColour(test::symbolInk(tray->pixmap()), panel.palette().color(QPalette::PlaceholderText)));
    // The header's grey is the one table's, at 0.05.
    EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("effectsHeader"))
                    ->styleSheet()
                    .contains(views::TahoeDesign::withOpacity(views::TahoeDesign::SystemColors::gray, 0.05)
                                  .name(QColor::HexArgb)));
}

// The overlay panel and the preset controls: padded 16, their texts plain and in the body style, the
// overlay's remove symbol red as its destructive role draws it.
TEST(EffectPanelsLook, OverlayAndPresetControlsKeepTheirMeasures)
{
    // Returns the first label whose text matches exactly, or null, which the caller asserts with
    // the text in the message.
    const auto labelOf = [](const QWidget& root, const QString& text) -> const QLabel* {
        for (const QLabel* label : root.findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    };
    effects::OverlayManager overlays;
    views::OverlayEffectsPanel panel(overlays);
    EXPECT_EQ(panel.layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(panel.layout()->spacing(), 12);
    // The overlay is added after the panel exists, so its row has to come from the panel's
    // reaction to the change. The row is then fetched by the overlay's id.
    overlays.addTextOverlay();
    const QWidget& row = *panel.row(overlays.overlays->front().id());
    // Declared before the preset manager, so the folder is removed after the manager is gone.
    QTemporaryDir folder;
    effects::PresetManager presets(folder.path());
    views::PresetSelectionView selection(presets);
    views::EffectControlsView controls(presets);
    (void)presets.addPreset(QStringLiteral("New Preset"));
    EXPECT_EQ(selection.layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(controls.widget()->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    struct Text {
        const QWidget* root;
        const char* text;
        platform::FontRole role;
    };
    // Each entry names the widget to search, since the same text may occur in more than one place.
    // Size and weight both come from the role here, so a label made bolder than its role fails.
    for (const Text& text : {Text {&panel, "Overlays", platform::FontRole::headline},
             Text {&row, "X", platform::FontRole::body}, Text {&row, "Opacity", platform::FontRole::body},
             Text {&row, "Text", platform::FontRole::caption}, Text {&row, "Color", platform::FontRole::body},
             Text {&controls, "Amount", platform::FontRole::body}}) {
        const QLabel* label = labelOf(*text.root, QString::fromLatin1(text.text));
        ASSERT_TRUE(label) << text.text;
        EXPECT_EQ(label->font().pixelSize(), platform::font(text.role).pixelSize()) << text.text;
        EXPECT_EQ(label->font().weight(), platform::font(text.role).weight()) << text.text;
    }
    const auto* trash = row.findChild<QToolButton*>(QStringLiteral("overlayRemove"));
    EXPECT_TRUE(test::nearColour(
        test::symbolInk(trash->icon().pixmap(trash->iconSize())), views::TahoeDesign::SystemColors::red));
}
