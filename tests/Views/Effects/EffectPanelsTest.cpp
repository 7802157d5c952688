/*
 * Checks the effect, preset and overlay panels against the models they edit. Each test builds a
 * model, puts a panel over it, presses the panel's own widgets or hands it drag data, and then
 * reads the model, so the wiring between the two is what is tested. Some steps go the other way,
 * changing the model and looking at what the panel shows. The tests share no state: each has its
 * own model, and those that need a preset folder or a rig make a fresh one.
 */
#include "Production/SwitcherRig.h"
#include "Views/FakeScreenColorSampler.h"

#include "Effects/EffectsLibrary.h"
#include "Effects/OverlayManager.h"
#include "Effects/PresetManager.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Effects/EffectChainPanel.h"
#include "Views/Effects/EffectControlsView.h"
#include "Views/Effects/EffectParameterPanel.h"
#include "Views/Effects/EffectParameterSection.h"
#include "Views/Effects/EffectParameterSlider.h"
#include "Views/Effects/OverlayEffectsPanel.h"
#include "Views/Effects/PresetCard.h"
#include "Views/Effects/PresetSelectionView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

// Listed in chain order, so one comparison checks the order, the count and the names together.
std::vector<QString> names(const effects::EffectChain& chain)
{
    std::vector<QString> shown;
    for (const auto& effect : chain.effects.get())
        shown.push_back(effect->name);
    return shown;
}

// Bare bytes under a generic type, as a dragged effect name arrives. The caller owns the data, and
// in the calls below it dies at the end of the statement, so a drop has to read it before
// returning.
std::unique_ptr<QMimeData> named(const QByteArray& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("application/octet-stream"), text);
    return data;
}

} // namespace

TEST(EffectChainPanel, ReordersByRowDropsAndAddsEffectsByExactName)
{
    test::SwitcherRig rig;
    test::FakeScreenColorSampler sampler;
    auto chain = effects::EffectChain::make(QStringLiteral("Look"));
    for (const char* name : {"Pixelate", "Gaussian Blur", "Vintage Film"})
        chain->addEffect(effects::EffectsLibrary::createEffect(QString::fromLatin1(name)));
    views::EffectChainPanel panel(chain, *rig.effects, sampler);
    using Names = std::vector<QString>;

    // The dragged row goes in front of the target row, counted before it is taken out: Pixelate
    // from row 0 dropped on row 2 lands before Vintage Film, which makes it row 1.
    EXPECT_TRUE(panel.dropOnRow(panel.rowDragData(0).get(), 2));
    EXPECT_EQ(names(*chain), (Names {"Gaussian Blur", "Pixelate", "Vintage Film"}));
    // Upwards nothing shifts ahead of the target, so row 2 dropped on row 0 becomes row 0.
    EXPECT_TRUE(panel.dropOnRow(panel.rowDragData(2).get(), 0));
    EXPECT_EQ(names(*chain), (Names {"Vintage Film", "Gaussian Blur", "Pixelate"}));
    // In front of row 1 is where row 0 already is: the drop is accepted, yet the order stays.
    EXPECT_TRUE(panel.dropOnRow(panel.rowDragData(0).get(), 1));
    EXPECT_EQ(names(*chain), (Names {"Vintage Film", "Gaussian Blur", "Pixelate"}));
    // Text, or a row of another chain, moves nothing: no drag is left armed.
    auto other = effects::EffectChain::make(QStringLiteral("Other"));
    other->addEffect(effects::EffectsLibrary::createEffect(QStringLiteral("Pixelate")));
    views::EffectChainPanel otherPanel(other, *rig.effects, sampler);
    EXPECT_FALSE(panel.dropOnRow(otherPanel.rowDragData(0).get(), 0));
    // The text is a valid row number, but only a drag that this panel started counts as a row.
    EXPECT_FALSE(panel.dropOnRow(named("0").get(), 2));
    EXPECT_EQ(names(*chain), (Names {"Vintage Film", "Gaussian Blur", "Pixelate"}));

    const auto dropOnZone = [&](const QMimeData& data) { panel.dropOnZone(&data); };
    // The zone takes an effect's name and appends that effect to the end of the chain.
    dropOnZone(*named("Pixelate"));
    ASSERT_EQ(chain->effects->size(), 4u);
    EXPECT_EQ(chain->effects->back()->name.get(), QStringLiteral("Pixelate"));
    // The name has to match to the letter: other case, a trailing newline or a JSON wrapping adds
    // nothing. Nor does one of the panel's own rows, so the chain stays at four.
    for (const QByteArray& rejected :
        {QByteArray("pixelate"), QByteArray("Pixelate\n"), QByteArray("{\"effectType\":\"Pixelate\"}")})
        dropOnZone(*named(rejected));
    dropOnZone(*panel.rowDragData(0));
    EXPECT_EQ(chain->effects->size(), 4u);
    // An effect that came in by a drop is watched like any other.
    const std::uint64_t revision = chain->revision();
    // The first key is used, whatever it is called; only the rise of the chain's revision matters.
    chain->effects->back()->setParameterValue(chain->effects->back()->parameters->firstKey(), 1);
    EXPECT_GT(chain->revision(), revision);

    // Menu entries are picked by position: 1 removes the row, here Gaussian Blur, and 0 puts a
    // copy directly after it. Reordering the menu breaks these lines.
    panel.rowMenu(1)->actions().at(1)->trigger();
    EXPECT_EQ(names(*chain), (Names {"Vintage Film", "Pixelate", "Pixelate"}));
    panel.rowMenu(0)->actions().at(0)->trigger();
    EXPECT_EQ(names(*chain), (Names {"Vintage Film", "Vintage Film", "Pixelate", "Pixelate"}));
    EXPECT_EQ(panel.cards().size(), 4u);

    const auto presets = rig.effects->presetChains->size();
    // Pressed twice to show that copies are not merged or numbered: two presets are added, and the
    // last is still plainly "Look Copy".
    panel.duplicateChainButton()->click();
    panel.duplicateChainButton()->click();
    EXPECT_EQ(rig.effects->presetChains->size(), presets + 2);
    EXPECT_EQ(rig.effects->presetChains->back()->name.get(), QStringLiteral("Look Copy"));
    panel.enableButton()->click();
    EXPECT_FALSE(chain->isEnabled);
    panel.enableButton()->click();
    EXPECT_TRUE(chain->isEnabled);
}

TEST(EffectParameterPanel, CollapsesAndShowsSlidersInKeyOrder)
{
    test::FakeScreenColorSampler sampler;
    auto blur = effects::EffectsLibrary::createEffect(QStringLiteral("Gaussian Blur"));
    views::EffectParameterPanel card(blur, sampler);
    ASSERT_TRUE(card.isExpanded());
    // The table's keys come in ascending order, so the first slider must belong to the smallest
    // key.
    const auto keys = blur->parameters->keys();
    ASSERT_EQ(card.section()->sliders().size(), std::size_t(keys.size()));
    EXPECT_EQ(
        card.section()->sliders().front()->objectName(), QStringLiteral("parameterSlider_") + keys.front());
    // The checkbox switches the effect without folding the card; only the header does that.
    card.findChild<QCheckBox*>(QStringLiteral("effectPanelEnabled"))->click();
    EXPECT_FALSE(blur->isEnabled);
    EXPECT_TRUE(card.isExpanded());
    card.headerButton()->click();
    EXPECT_FALSE(card.isExpanded());
}

TEST(PresetCard, ReportsItsTwoPresses)
{
    effects::Preset preset;
    preset.name = QStringLiteral("Warm");
    preset.effects = {effects::PresetEffect {QStringLiteral("blur"), 0.5f}};
    int selects = 0;
    int deletes = 0;
    views::PresetCard card(
        preset, true, [&] { ++selects; }, [&] { ++deletes; });
    EXPECT_EQ(card.size(), QSize(140, 100));
    EXPECT_EQ(
        card.findChild<QLabel*>(QStringLiteral("presetEffectCount"))->text(), QStringLiteral("1 effects"));
    // Applying twice has to report twice: the card does not swallow a repeated press.
    card.applyButton()->click();
    card.applyButton()->click();
    card.deleteButton()->click();
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(deletes, 1);
}

TEST(EffectPresetControls, EditTheSelectedPresetFromItsStoredValue)
{
    QTemporaryDir folder;
    effects::PresetManager presets(folder.path());
    views::PresetSelectionView selection(presets);
    views::EffectControlsView controls(presets);
    // Adding also selects the new preset, which is why the controls have something to edit from
    // here on.
    selection.addButton()->click();
    ASSERT_TRUE(presets.selectedPreset());
    EXPECT_EQ(selection.picker()->currentText(), QStringLiteral("New Preset"));
    EXPECT_TRUE(controls.noSelection()->isHidden());
    // A preset without effects gets no effects section at all, not an empty one.
    EXPECT_FALSE(controls.findChild<QWidget*>(QStringLiteral("presetEffects")));

    // Two changes in a row both stay: each starts from the stored preset.
    controls.blurEnabled()->click();
    controls.blurAmount()->moveTo(0.75);
    EXPECT_TRUE(presets.selectedPreset()->isBlurEnabled);
    EXPECT_FLOAT_EQ(presets.selectedPreset()->blurAmount, 0.75f);

    // Starts from a copy of the stored preset, so the blur settings made above are carried along
    // and can be checked again at the end.
    effects::Preset withEffects = *presets.selectedPreset();
    withEffects.effects = {{QStringLiteral("blur"), 0.1f}, {QStringLiteral("hue"), 0.2f}};
    presets.updatePreset(withEffects);
    ASSERT_EQ(controls.effectAmounts().size(), 2u);
    // The sliders are asked for after the update, which brought them in. They follow the order of
    // the preset's effects, so index 1 moves hue from 0.2 to 0.9 and leaves blur at 0.1.
    controls.effectAmounts()[1]->moveTo(0.9);
    EXPECT_FLOAT_EQ(presets.selectedPreset()->effects[1].amount, 0.9f);
    EXPECT_FLOAT_EQ(presets.selectedPreset()->effects[0].amount, 0.1f);
    EXPECT_TRUE(presets.selectedPreset()->isBlurEnabled);

    // An ID that matches no preset counts as no selection: the placeholder returns and the picker
    // shows no entry.
    presets.selectedPresetID = QStringLiteral("gone");
    EXPECT_FALSE(controls.noSelection()->isHidden());
    EXPECT_EQ(selection.picker()->currentIndex(), -1);
}

TEST(OverlayEffectsPanel, RowsEditTheirOverlays)
{
    effects::OverlayManager overlays;
    views::OverlayEffectsPanel panel(overlays);
    panel.findChild<QPushButton*>(QStringLiteral("addTextOverlay"))->click();
    panel.findChild<QPushButton*>(QStringLiteral("addCountdownOverlay"))->click();
    ASSERT_EQ(overlays.overlays->size(), 2u);
    const QUuid textID = overlays.overlays->at(0).id();
    const QUuid countdownID = overlays.overlays->at(1).id();
    // The casts are unchecked and rely on the order of the two clicks above: text first, countdown
    // second. A null stays null through them, so the assertion below still catches a missing
    // overlay.
    auto* text = static_cast<effects::TextOverlayEffect*>(panel.overlay(textID));
    auto* countdown = static_cast<effects::CountdownOverlayEffect*>(panel.overlay(countdownID));
    ASSERT_TRUE(text && countdown);
    EXPECT_EQ(text->text.get(), QStringLiteral("Sample Text"));
    EXPECT_EQ(countdown->totalSeconds.get(), 10);

    auto* field = panel.row(textID)->findChild<QLineEdit*>(QStringLiteral("overlayText"));
    // Cleared first, because typed keys would otherwise add to "Sample Text". The overlay follows
    // the typing without Enter.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("Live"));
    EXPECT_EQ(text->text.get(), QStringLiteral("Live"));
    auto* z = panel.row(textID)->findChild<QSpinBox*>(QStringLiteral("overlayZIndex"));
    z->setValue(-3);
    EXPECT_EQ(text->zIndex.get(), -3);
    // Copied before the move, to show that the width slider leaves the height alone. The width
    // asked for, 0.01, is held at the minimum of 0.05.
    const QSizeF size = text->sizeNorm;
    panel.row(textID)->findChild<views::FloatSlider*>(QStringLiteral("overlayW"))->moveTo(0.01);
    EXPECT_DOUBLE_EQ(text->sizeNorm->width(), 0.05);
    EXPECT_DOUBLE_EQ(text->sizeNorm->height(), size.height());

    auto* seconds = panel.row(countdownID)->findChild<QSpinBox*>(QStringLiteral("countdownSeconds"));
    // Over the limit on purpose: 40000 is cut to 36000 seconds, ten hours.
    seconds->setValue(40000);
    EXPECT_EQ(countdown->totalSeconds.get(), 36000);
    panel.row(countdownID)->findChild<QPushButton*>(QStringLiteral("countdownStart"))->click();
    EXPECT_TRUE(countdown->isRunning());
    panel.row(countdownID)->findChild<QPushButton*>(QStringLiteral("countdownStop"))->click();
    EXPECT_FALSE(countdown->isRunning());
    // Stopping drops the remaining time to zero instead of keeping it as a pause would.
    EXPECT_EQ(countdown->remaining.get(), 0.0);

    // Removal goes by ID: the removed one now gives null, while the countdown is still found
    // although its index changed from 1 to 0.
    panel.row(textID)->findChild<QToolButton*>(QStringLiteral("overlayRemove"))->click();
    ASSERT_EQ(overlays.overlays->size(), 1u);
    EXPECT_FALSE(panel.overlay(textID));
    EXPECT_TRUE(panel.overlay(countdownID));
}
