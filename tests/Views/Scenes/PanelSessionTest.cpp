// The operator's road through the inspector panels of a production on the synthetic camera: a generated
// green picture on program, a camera picture-in-picture with its own key and a media layer from a
// generated movie added from the layers panel, a chroma key on the program bus tuned from the effects
// panel, both seen on the program picture (the composited frame that the monitor, the recorder and the
// streamer read), a scene saved, the layers cleared and the scene applied back. CTest runs it offscreen
// with the other view tests and once more on an X display of its own (scripts/with-xvfb), with the panels'
// animations running.
#include "Platform/Media/MediaFixture.h"
#include "Production/ProductionTestRig.h"
#include "Production/SwitcherRig.h"
#include "Views/FakeScreenColorSampler.h"

#include "Devices/CameraFeed.h"
#include "Effects/ChromaKeyEffect.h"
#include "Production/ScenesManager.h"
#include "Views/Effects/ChromaKeyControlsView.h"
#include "Views/Effects/EffectListItemView.h"
#include "Views/Effects/EffectsChainListView.h"
#include "Views/Effects/EffectsListPanel.h"
#include "Views/Layers/LayerListView.h"
#include "Views/Layers/LayerPropertiesView.h"
#include "Views/Layers/LayerStackHeader.h"
#include "Views/Layers/LayerStackPanel.h"
#include "Views/Scenes/ScenesPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

QColor pixelAt(const platform::Texture& canvas, QPointF normalised)
{
    const int x = std::clamp(int(normalised.x() * canvas.width()), 0, canvas.width() - 1);
    const int y = std::clamp(int(normalised.y() * canvas.height()), 0, canvas.height() - 1);
    std::uint32_t value;
    std::memcpy(&value, canvas.row(y) + std::size_t(x) * 4, 4);
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

bool isGreen(const QColor& colour)
{
    return colour.green() > 180 && colour.red() < 80 && colour.blue() < 80;
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

struct PanelSession : ::testing::Test {
    void SetUp() override
    {
        rig.devices.addCamera("A");
        manager = rig.build();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*manager, 1));
        feed = manager->cameraFeedManager().activeFeeds->front();
        program = manager->programCompositor().openReader();
    }
    void TearDown() override
    {
        program.reset();
        if (manager)
            QCoro::waitFor(manager->cleanup());
    }

    // New camera pictures, then program frames until one passes `shows`; that frame stays in `frame`.
    bool programShows(const std::function<bool(const platform::Texture&)>& shows)
    {
        for (int picture = 0; picture < 3; ++picture) {
            rig.devices.cameras.deliverFrames("A");
            rig.devices.clock.advance(70ms);
            test::spinFor(2ms);
        }
        return test::spinUntil(
            [&] {
                rig.devices.clock.advance(17ms);
                test::spinFor(5ms);
                if (auto newest = program->take())
                    frame = newest;
                return frame && !manager->programCompositor().isDrawing() && shows(*frame->texture);
            },
            20s);
    }

    test::ProductionTestRig rig;
    std::unique_ptr<production::UnifiedProductionManager> manager;
    std::shared_ptr<devices::CameraFeed> feed;
    std::shared_ptr<production::CompositedFrameMailbox> program;
    std::optional<production::CompositedFrame> frame;
};

TEST_F(PanelSession, APictureInPictureAndAKeySeenOnProgramSurviveASceneRoundTrip)
{
    // Which display the run is on, so a log tells the on-screen run from the offscreen one.
    std::cout << "Display platform: " << QGuiApplication::platformName().toStdString() << std::endl;
    const QString green = test::MediaFixture::make(QStringLiteral("green-plate.png"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=0x00ff00:s=320x180"), QStringLiteral("-frames:v"), QStringLiteral("1")});
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(green.isEmpty());
    ASSERT_FALSE(clip.isEmpty());

    test::FakeScreenColorSampler sampler;
    production::LayerStackManager& layerManager = manager->layerStackManager();
    production::ScenesManager scenesManager;
    QWidget inspector;
    auto* column = new QHBoxLayout(&inspector);
    auto* layersPanel = new views::LayerStackPanel(layerManager, manager->cameraFeedManager(), sampler);
    auto* effectsPanel
        = new views::EffectsListPanel(manager->effectManager(), manager->previewProgramManager(), sampler);
    auto* scenesPanel = new views::ScenesPanel(scenesManager, layerManager);
    column->addWidget(layersPanel);
    column->addWidget(effectsPanel);
    column->addWidget(scenesPanel);
    inspector.resize(1200, 800);
    inspector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));

    // The generated plate on program, as the media library loads a still.
    manager->previewProgramManager().loadToProgram(
        production::ContentSource::media(test::mediaFileAt(green, media::MediaFileType::image)));
    const QPointF corner(0.05, 0.05);
    ASSERT_TRUE(
        programShows([&](const platform::Texture& canvas) { return isGreen(pixelAt(canvas, corner)); }));

    // A media layer as the media library drops one, then the camera from the add menu.
    layerManager.addMediaLayer(test::mediaFileAt(clip, media::MediaFileType::video), {0.3, 0.3});
    QAction* addCamera = nullptr;
    for (QAction* action : layersPanel->header()->menu()->actions())
        if (action->text() == QStringLiteral("Camera A"))
            addCamera = action;
    ASSERT_TRUE(addCamera);
    addCamera->trigger();
    ASSERT_EQ(layerManager.layers->size(), 2u);
    const production::CompositedLayer pip = layerManager.layers->at(1);
    const QPointF box(pip.centerNorm.x, pip.centerNorm.y);
    // The camera's own key, on the pattern's blue, which none of its pictures holds.
    layersPanel->list()->setCurrentRow(1);
    ASSERT_TRUE(layersPanel->inspector());
    layersPanel->inspector()->findChild<QCheckBox*>(QStringLiteral("layerKeyEnabled"))->click();
    layersPanel->inspector()->findChild<QAbstractButton*>(QStringLiteral("keyPresetBlue"))->click();
    EXPECT_TRUE(layerManager.layers->at(1).chromaKey.enabled);
    EXPECT_EQ(layerManager.layers->at(1).chromaKey.keyB, 1.0f);

    // The picture-in-picture on program: the camera's picture in its box, the plate around it.
    const auto showsCamera = [&](const platform::Texture& canvas) {
        const QImage camera = feed->previewImage.get();
        return !camera.isNull() && !isGreen(pixelAt(canvas, box))
            && near(pixelAt(canvas, box), camera.pixelColor(camera.width() / 2, camera.height() / 2), 40);
    };
    EXPECT_TRUE(programShows([&](const platform::Texture& canvas) {
        return showsCamera(canvas) && isGreen(pixelAt(canvas, corner));
    }));

    // A chroma key dropped on program, keyed on green from the effects panel: the plate goes, the
    // camera stays.
    manager->previewProgramManager().addEffectToProgram(
        QString::fromLatin1(effects::ChromaKeyEffect::displayName));
    ASSERT_EQ(effectsPanel->selectedOutput(), views::EffectOutputType::program);
    views::EffectListItemView* row = effectsPanel->chainList()->rows().at(0);
    row->findChild<QToolButton*>(QStringLiteral("effectExpand"))->click();
    auto* keyer = row->findChild<views::ChromaKeyControlsView*>();
    ASSERT_TRUE(keyer);
    keyer->findChild<QPushButton*>(QStringLiteral("keyButtonGreen"))->click();
    const auto key = std::dynamic_pointer_cast<effects::ChromaKeyEffect>(
        manager->previewProgramManager().getProgramEffectChain()->effects->at(0));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->parameters->value(QStringLiteral("keyG")).value, 1.0f);
    const auto keyedWithCamera = [&](const platform::Texture& canvas) {
        return showsCamera(canvas) && !isGreen(pixelAt(canvas, corner));
    };
    EXPECT_TRUE(programShows(keyedWithCamera));

    // Saved, cleared through the inspector, applied back.
    scenesPanel->newSceneButton()->click();
    const auto saved = layerManager.layers.get();
    while (!layerManager.layers->empty()) {
        layersPanel->list()->setCurrentRow(0);
        ASSERT_TRUE(layersPanel->inspector());
        layersPanel->inspector()->findChild<QToolButton*>(QStringLiteral("layerRemove"))->click();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(layersPanel->inspector());
    EXPECT_TRUE(programShows([&](const platform::Texture& canvas) {
        return !showsCamera(canvas) && !isGreen(pixelAt(canvas, box));
    }));
    scenesPanel->applyButton()->click();
    EXPECT_EQ(layerManager.layers.get(), saved);
    EXPECT_TRUE(layerManager.layers->at(1).chromaKey.enabled);
    EXPECT_EQ(layersPanel->list()->count(), 2);
    EXPECT_TRUE(programShows(keyedWithCamera));
}

} // namespace
