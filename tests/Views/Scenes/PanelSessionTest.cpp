// The operator's road through the inspector panels: a camera picture-in-picture with its own key and a
// media layer from a generated file, a chroma key on the program bus, a scene saved, the layers
// cleared and the scene applied back.
#include "Platform/Media/MediaFixture.h"
#include "Production/SwitcherRig.h"
#include "Views/FakeScreenColorSampler.h"

#include "Effects/ChromaKeyEffect.h"
#include "Views/Effects/ChromaKeyControlsView.h"
#include "Views/Effects/EffectListItemView.h"
#include "Views/Effects/EffectsChainListView.h"
#include "Views/Effects/EffectsListPanel.h"
#include "Views/Layers/LayerPropertiesView.h"
#include "Views/Layers/LayerListView.h"
#include "Views/Layers/LayerStackHeader.h"
#include "Views/Layers/LayerStackPanel.h"
#include "Views/Scenes/SceneRow.h"
#include "Views/Scenes/ScenesPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tessaroy;

TEST(PanelSession, KeyedLayersSurviveASceneRoundTrip)
{
    test::SwitcherRig rig;
    test::FakeScreenColorSampler sampler;
    production::LayerStackManager layerManager;
    production::ScenesManager scenesManager;
    QWidget inspector;
    auto* layersPanel = new views::LayerStackPanel(layerManager, *rig.feeds, sampler, &inspector);
    auto* effectsPanel = new views::EffectsListPanel(*rig.effects, *rig.switcher, sampler, &inspector);
    auto* scenesPanel = new views::ScenesPanel(scenesManager, layerManager, &inspector);
    inspector.show();

    rig.addCamera("Studio Cam");
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(clip.isEmpty());
    // A media layer as the media library drops one on program.
    layerManager.addMediaLayer(test::mediaFileAt(clip, media::MediaFileType::video), {0.3, 0.3});
    for (QAction* action : layersPanel->header()->menu()->actions()) {
        if (action->text() == QStringLiteral("Studio Cam"))
            action->trigger();
    }
    ASSERT_EQ(layerManager.layers->size(), 2u);
    layersPanel->list()->setCurrentRow(1);
    ASSERT_TRUE(layersPanel->inspector());
    layersPanel->inspector()->findChild<QCheckBox*>(QStringLiteral("layerKeyEnabled"))->click();
    layersPanel->inspector()->findChild<QAbstractButton*>(QStringLiteral("keyPresetGreen"))->click();
    const auto& camera = layerManager.layers->at(1);
    EXPECT_TRUE(camera.chromaKey.enabled);
    EXPECT_EQ(camera.chromaKey.keyG, 1.0f);

    // A chroma key dropped on the program monitor, tuned from the effects panel.
    rig.switcher->addEffectToProgram(QString::fromLatin1(effects::ChromaKeyEffect::displayName));
    ASSERT_EQ(effectsPanel->selectedOutput(), views::EffectOutputType::program);
    views::EffectListItemView* row = effectsPanel->chainList()->rows().at(0);
    row->findChild<QToolButton*>(QStringLiteral("effectExpand"))->click();
    auto* keyer = row->findChild<views::ChromaKeyControlsView*>();
    ASSERT_TRUE(keyer);
    keyer->findChild<QPushButton*>(QStringLiteral("keyButtonBlue"))->click();
    const auto key = std::dynamic_pointer_cast<effects::ChromaKeyEffect>(
        rig.effects->getProgramEffectChain()->effects->at(0));
    EXPECT_EQ(key->parameters->value(QStringLiteral("keyB")).value, 1.0f);
    EXPECT_EQ(key->parameters->value(QStringLiteral("strength")).value, 0.55f);

    scenesPanel->newSceneButton()->click();
    const auto saved = layerManager.layers.get();
    while (!layerManager.layers->empty()) {
        layersPanel->list()->setCurrentRow(0);
        layersPanel->inspector()->findChild<QToolButton*>(QStringLiteral("layerRemove"))->click();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(layersPanel->inspector());
    scenesPanel->applyButton()->click();
    EXPECT_EQ(layerManager.layers.get(), saved);
    EXPECT_TRUE(layerManager.layers->at(1).chromaKey.enabled);
    EXPECT_EQ(layersPanel->list()->count(), 2);
}
