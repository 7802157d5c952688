#include "ProductionTestRig.h"
#include "Support/EventLoop.h"

#include "Effects/EffectManager.h"
#include "Effects/EffectRegistry.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Production/LayerJson.h"
#include "Production/LayerStackManager.h"
#include "Production/PreviewProgramManager.h"
#include "Production/ProductionProjectBridge.h"
#include "Production/ScenesManager.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::production;

namespace {

// One run of the program: a production, its scenes, a project session and the bridge between them.
struct Session {
    explicit Session(test::ProductionTestRig& rig)
        : manager(rig.build())
    {
        bridge = std::make_unique<ProductionProjectBridge>(*manager, scenes, projects);
        told += projects.alert.connect(
            [this](const project::ProjectAlert& alert) { alerts.push_back(alert); });
    }
    ~Session() { bridge.reset(); }

    std::unique_ptr<UnifiedProductionManager> manager;
    ScenesManager scenes;
    project::ProjectCoordinator projects;
    std::unique_ptr<ProductionProjectBridge> bridge;
    std::vector<project::ProjectAlert> alerts;
    platform::SubscriptionBag told;
};

CompositedLayer placed(QString name, LayerSource source, double x)
{
    CompositedLayer layer;
    layer.name = std::move(name);
    layer.source = std::move(source);
    layer.centerNorm = {x, 0.3};
    layer.sizeNorm = {0.2, 0.15};
    layer.rotationDegrees = 12.5f;
    layer.opacity = 0.7f;
    layer.zIndex = std::int64_t(x * 10);
    layer.audioMuted = true;
    layer.audioGain = 0.3f;
    layer.audioSolo = true;
    layer.audioPan = -0.4f;
    return layer;
}

// Every layer kind: a camera, a media file, a title and a keyed camera.
std::vector<CompositedLayer> everyLayerKind(const QString& mediaPath)
{
    media::MediaFile file;
    file.name = QStringLiteral("clip.mp4");
    file.url = QUrl::fromLocalFile(mediaPath);
    file.durationSeconds = 4.5;
    TitleOverlay title;
    title.text = QStringLiteral("Breaking «news»\n\"quoted\"");
    title.fontSize = 31;
    title.color = {0.1, 0.2, 0.3, 0.4};
    title.alignment = TitleOverlay::Alignment::trailing;
    title.autoFit = false;
    CompositedLayer keyed = placed("Keyed", LayerSource::camera(QUuid::createUuid()), 0.4);
    keyed.chromaKey.enabled = true;
    keyed.chromaKey.keyR = 0.1f;
    keyed.chromaKey.strength = 0.9f;
    keyed.chromaKey.matteShift = -2;
    keyed.chromaKey.viewMatte = true;
    CompositedLayer hidden = placed("Title", LayerSource::title(title), 0.3);
    hidden.isEnabled = false;
    return {placed("Camera", LayerSource::camera(QUuid::createUuid()), 0.1),
        placed("Media", LayerSource::media(file), 0.2), hidden, keyed};
}

struct StoredEffect {
    QString kind;
    bool isEnabled;
    QMap<QString, float> values;
    bool operator==(const StoredEffect&) const = default;
};

std::vector<StoredEffect> storedEffects(const effects::EffectChain& chain)
{
    std::vector<StoredEffect> stored;
    for (const auto& effect : chain.effects.get()) {
        QMap<QString, float> values;
        for (auto entry = effect->parameters->cbegin(); entry != effect->parameters->cend(); ++entry)
            values.insert(entry.key(), entry->value);
        stored.push_back({effect->name, effect->isEnabled, values});
    }
    return stored;
}

bool ok(const project::ProjectCoordinator::Result& result)
{
    return result.has_value();
}

} // namespace

TEST(ProjectShow, LayersScenesEffectChainsAndTheTransitionSurviveSaveCloseAndARestart)
{
    QTemporaryDir folder;
    const QString mediaPath = QDir(folder.path()).filePath("clip.mp4");
    QFile media(mediaPath);
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    media.write("not really a movie");
    media.close();

    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    const std::vector<CompositedLayer> program = everyLayerKind(mediaPath);
    const std::vector<CompositedLayer> preview {everyLayerKind(mediaPath)[2]};
    std::vector<SceneLayout> scenes;
    std::vector<StoredEffect> programEffects;
    QString bundle;
    {
        Session first(rig);
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.createNewProject("Show", project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        bundle = first.projects.currentProjectState.get()->projectURL()->toLocalFile();

        LayerStackManager& layers = first.manager->layerStackManager();
        layers.setLayers(program, false);
        layers.setLayers(preview, true);
        first.scenes.createScene(program, QStringLiteral("Opening"));
        first.scenes.createScene({program[1]});
        scenes = first.scenes.scenes.get();

        // Every kind there is, each parameter off its default, one switched off.
        effects::EffectManager& effectManager = first.manager->effectManager();
        for (const QString& kind : effects::EffectRegistry::shared().displayNames())
            effectManager.addEffectToProgram(kind);
        const effects::SharedEffectChain chain = effectManager.getProgramEffectChain();
        ASSERT_FALSE(chain->effects->empty());
        for (const auto& effect : chain->effects.get()) {
            const effects::EffectParameterTable table = effect->parameters;
            for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
                const float span = entry->range.upperBound - entry->range.lowerBound;
                effect->setParameterValue(entry.key(), entry->range.lowerBound + span * 0.37f + 0.001f);
            }
        }
        chain->effects->back()->isEnabled = false;
        chain->opacity = 0.6f;
        chain->moveEffect({0}, qsizetype(chain->effects->size()));
        programEffects = storedEffects(*chain);
        effectManager.addEffectToChain(QStringLiteral("Gaussian Blur"), QStringLiteral("camera-A"));
        first.manager->previewProgramManager().autoTransitionDurationSeconds = 2.25;

        EXPECT_TRUE(first.projects.currentProjectState.get()->hasUnsavedChanges.get());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    Session second(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    const LayerStackManager& layers = second.manager->layerStackManager();
    EXPECT_EQ(layers.layers.get(), program);
    EXPECT_EQ(layers.previewLayers.get(), preview);
    ASSERT_EQ(second.scenes.scenes->size(), scenes.size());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(second.scenes.scenes->at(i).id, scenes[i].id);
        EXPECT_EQ(second.scenes.scenes->at(i).name, scenes[i].name);
        EXPECT_EQ(
            second.scenes.scenes->at(i).createdAt.toSecsSinceEpoch(), scenes[i].createdAt.toSecsSinceEpoch());
        EXPECT_EQ(second.scenes.scenes->at(i).layers, scenes[i].layers);
    }
    // Media layers compare by file: the rest of the record must come back too.
    const media::MediaFile* file = layers.layers->at(1).source.mediaFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "clip.mp4");
    EXPECT_EQ(file->url, QUrl::fromLocalFile(mediaPath));
    EXPECT_EQ(file->durationSeconds, 4.5);

    const effects::EffectManager& effectManager = second.manager->effectManager();
    EXPECT_EQ(storedEffects(*effectManager.getProgramEffectChain()), programEffects);
    EXPECT_EQ(effectManager.getProgramEffectChain()->opacity.get(), 0.6f);
    ASSERT_TRUE(effectManager.getEffectChain("camera-A"));
    EXPECT_EQ(effectManager.getEffectChain("camera-A")->effects->size(), 1u);
    EXPECT_TRUE(effectManager.getPreviewEffectChain()->effects->empty());
    EXPECT_EQ(second.manager->previewProgramManager().autoTransitionDurationSeconds.get(), 2.25);
    EXPECT_EQ(
        second.projects.currentProjectState.get()->routing->previewProgramMapping.transitionDuration, 2.25);
    EXPECT_TRUE(second.alerts.empty());
    // Applying what was saved is no edit.
    EXPECT_FALSE(second.projects.currentProjectState.get()->hasUnsavedChanges.get());
}

// A camera's feed is made anew by every production, so a saved camera layer finds its camera by the
// device: on the stacks and in the scenes, whether the camera runs before the project opens or after.
TEST(ProjectShow, ACameraLayerShowsItsCameraAgainAfterAReopen)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    const auto feedOf = [](UnifiedProductionManager& manager) {
        const auto& feeds = manager.cameraFeedManager().activeFeeds.get();
        return feeds.empty() ? QUuid() : feeds.front()->id;
    };
    const auto cameraOf = [](const CompositedLayer& layer) {
        return layer.source.cameraFeedID() ? *layer.source.cameraFeedID() : QUuid();
    };
    QString bundle;
    QUuid firstFeed;
    {
        Session first(rig);
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*first.manager, 1));
        firstFeed = feedOf(*first.manager);
        ASSERT_TRUE(
            ok(QCoro::waitFor(first.projects.createNewProject("Cameras", project::ProjectTemplate::blank,
                project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        bundle = first.projects.currentProjectState.get()->projectURL()->toLocalFile();
        const CompositedLayer camera = placed("Camera", LayerSource::camera(firstFeed), 0.2);
        first.manager->layerStackManager().setLayers({camera}, false);
        first.scenes.createScene({camera}, QStringLiteral("With the camera"));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    Session second(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*second.manager, 1));
    const QUuid secondFeed = feedOf(*second.manager);
    ASSERT_NE(secondFeed, firstFeed);
    ASSERT_TRUE(test::spinUntil([&] {
        const auto& stack = second.manager->layerStackManager().layers.get();
        return stack.size() == 1 && cameraOf(stack.front()) == secondFeed;
    }));
    ASSERT_EQ(second.scenes.scenes->size(), 1u);
    EXPECT_EQ(cameraOf(second.scenes.scenes->front().layers.front()), secondFeed);
    EXPECT_FALSE(second.projects.currentProjectState.get()->hasUnsavedChanges.get());
}

TEST(ProjectShow, UnknownEffectKindsAndMissingMediaOpenAsTheyAreAndAreTold)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    QString bundle;
    {
        Session first(rig);
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.createNewProject("Odd", project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        const auto document = first.projects.currentProjectState.get();
        bundle = document->projectURL()->toLocalFile();
        project::ProductionRecords records;
        records.effectChains.append(nlohmann::json::parse(R"({"sourceID":"program_output","chain":{
            "name":"Program Effects","isEnabled":true,"opacity":1,"effects":[
            {"type":"Future Sparkle","isEnabled":true,"parameters":{"glow":0.25}},
            {"type":"Gaussian Blur","isEnabled":true,"parameters":{"radius":7}}]}})"));
        media::MediaFile gone;
        gone.name = QStringLiteral("gone.mov");
        gone.url = QUrl::fromLocalFile(QDir(folder.path()).filePath("gone.mov"));
        records.layers.append([&] {
            auto entry = layerToJson(placed("Gone", LayerSource::media(gone), 0.5));
            entry["stack"] = "program";
            return entry;
        }());
        records.layers.append(nlohmann::json {{"stack", "program"}, {"id", "not a layer"}});
        document->production = records;
        document->markUnsaved();
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    Session second(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    const auto chain = second.manager->effectManager().getProgramEffectChain();
    ASSERT_EQ(chain->effects->size(), 2u);
    EXPECT_EQ(chain->effects->at(0)->name.get(), "Future Sparkle");
    EXPECT_EQ(chain->effects->at(0)->parameters->value("glow").value, 0.25f);
    ASSERT_EQ(second.manager->layerStackManager().layers->size(), 1u);
    EXPECT_EQ(second.manager->layerStackManager().layers->at(0).name, "Gone");

    QStringList told;
    for (const auto& alert : second.alerts)
        told.append(alert.message());
    const QString all = told.join('\n');
    EXPECT_TRUE(all.contains("Future Sparkle")) << all.toStdString();
    EXPECT_TRUE(all.contains("gone.mov")) << all.toStdString();
    EXPECT_TRUE(all.contains("1 layer(s) could not be read")) << all.toStdString();

    // Saved again, the unknown kind is written back as it was read.
    second.manager->layerStackManager().setLayers({}, false);
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.saveCurrentProject())));
    const auto& stored = second.projects.currentProjectState.get()->production->effectChains;
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]["chain"]["effects"][0]["type"], "Future Sparkle");
    EXPECT_EQ(stored[0]["chain"]["effects"][0]["parameters"]["glow"], 0.25);
}

// What a template sets reaches the production as the project becomes current.
TEST(ProjectShow, ATemplatesTransitionReachesTheProduction)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    Session session(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(session.projects.createNewProject("Gig", project::ProjectTemplate::concert,
        project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
    EXPECT_EQ(session.manager->previewProgramManager().autoTransitionDurationSeconds.get(), 0.5);
    EXPECT_FALSE(session.projects.currentProjectState.get()->hasUnsavedChanges.get());
}
