/*
 * Fills a production, saves and closes its project, opens the bundle again and compares what comes
 * back with copies taken before. A Session is one run of the program: its manager holds the live
 * layers, effects and stage, its coordinator holds the open project, and the bridge carries state
 * between the two. A restart is a second Session on the same rig, begun after the first has been
 * destroyed, so only the bundle and the test's own locals link them. Edits are encoded into
 * records in the background, which is why some tests wait for pendingEdits to settle before they
 * read the document. Several tests write the document's records directly, to store input the live
 * production would not produce.
 */
#include "FakeAIEngineer.h"
#include "ProductionTestRig.h"
#include "Support/EventLoop.h"

#include "Effects/EffectManager.h"
#include "Effects/EffectRegistry.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Production/DecodedLayerRecords.h"
#include "Production/LayerJson.h"
#include "Production/LayerStackManager.h"
#include "Production/PreviewProgramManager.h"
#include "Production/ProductionProjectBridge.h"
#include "Production/ScenesManager.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectState.h"
#include "Project/TemplateConfiguration.h"
#include "Studio/StudioBounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::production;

namespace {

// One run of the program: a production, its scenes, a project session and the bridge between them.
// With a template on opening, each project that becomes current is set up with it as the main
// window does, which hears of the change before the bridge.
struct Session {
    // The template handler is connected before the bridge is built, which gives it the first word
    // on a new project. It uses the bridge itself, so it can only do its work for projects that
    // become current after the constructor is done.
    explicit Session(test::ProductionTestRig& rig)
        : manager(rig.build())
    {
        told += projects.currentProjectState.didChange.connect(
            [this](const std::shared_ptr<project::ProjectState>& document) {
                // The template is looked up at each change of project, so a test can set another
                // one between two opens. A null document gets none.
                if (document && templateOnOpening)
                    project::TemplateConfiguration::applyTemplate(*templateOnOpening, *bridge, *document);
            });
        // As the application does: what an open reads is decoded as it is read.
        projects.setProductionPreparer(DecodedLayerRecords::preparer());
        bridge = std::make_unique<ProductionProjectBridge>(*manager, scenes, projects);
        told += projects.alert.connect(
            [this](const project::ProjectAlert& alert) { alerts.push_back(alert); });
    }
    // The bridge goes before any member does, while the alerts and subscriptions still stand. Left
    // to the reverse order of declaration, it would go after both of them.
    ~Session() { bridge.reset(); }

    // The bridge is built on the manager, the scenes and the coordinator, so these three are
    // declared before it and destroyed after it.
    std::unique_ptr<UnifiedProductionManager> manager;
    ScenesManager scenes;
    project::ProjectCoordinator projects;
    std::unique_ptr<ProductionProjectBridge> bridge;
    std::vector<project::ProjectAlert> alerts;
    std::optional<project::ProjectTemplate> templateOnOpening;
    // Declared last and so destroyed first: the connected lambdas reach the other members through
    // this session.
    platform::SubscriptionBag told;
};

// Sets values that are easy to tell apart, so that a field lost on the way through the records
// shows up when whole layers are compared.
CompositedLayer placed(QString name, LayerSource source, double x)
{
    CompositedLayer layer;
    layer.name = std::move(name);
    layer.source = std::move(source);
    layer.centerNorm = {x, 0.3};
    layer.sizeNorm = {0.2, 0.15};
    layer.rotationDegrees = 12.5f;
    layer.opacity = 0.7f;
    // The depth follows from the place: x of 0.1, 0.2, 0.3 and 0.4 gives 1, 2, 3 and 4, and 0.5
    // gives 5.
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
    // Letters beyond ASCII, a line break and quotation marks have to pass through the JSON text
    // unchanged.
    title.text = QStringLiteral("Breaking «news»\n\"quoted\"");
    title.fontSize = 31;
    title.color = {0.1, 0.2, 0.3, 0.4};
    title.alignment = TitleOverlay::Alignment::trailing;
    title.autoFit = false;
    // The id is made up here, so no running feed has it. Such a layer must keep the id it was
    // saved with.
    CompositedLayer keyed = placed("Keyed", LayerSource::camera(QUuid::createUuid()), 0.4);
    keyed.chromaKey.enabled = true;
    keyed.chromaKey.keyR = 0.1f;
    keyed.chromaKey.strength = 0.9f;
    keyed.chromaKey.matteShift = -2;
    keyed.chromaKey.viewMatte = true;
    CompositedLayer hidden = placed("Title", LayerSource::title(title), 0.3);
    // A layer that is switched off has to be stored as well, and come back still off.
    hidden.isEnabled = false;
    return {placed("Camera", LayerSource::camera(QUuid::createUuid()), 0.1),
        placed("Media", LayerSource::media(file), 0.2), hidden, keyed};
}

// An effect reduced to plain values. The effects of two sessions are different objects, so chains
// are compared through these, with the floats compared exactly.
struct StoredEffect {
    QString kind;
    bool isEnabled;
    QMap<QString, float> values;
    bool operator==(const StoredEffect&) const = default;
};

std::vector<StoredEffect> storedEffects(const effects::EffectChain& chain)
{
    // Keeps the order of the chain, so comparing two results also compares the order of their
    // effects.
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

// The first session sets everything up and is then destroyed; the second opens the bundle and is
// compared with the locals. The locals are therefore copies, not references into the first
// manager.
TEST(ProjectShow, LayersScenesEffectChainsAndTheTransitionSurviveSaveCloseAndARestart)
{
    QTemporaryDir folder;
    const QString mediaPath = QDir(folder.path()).filePath("clip.mp4");
    QFile media(mediaPath);
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    // The file only has to exist, since a missing one would raise an alert and the test ends by
    // expecting none. The duration of 4.5 seconds checked later comes from the record, not from
    // this content.
    media.write("not really a movie");
    media.close();

    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    const std::vector<CompositedLayer> program = everyLayerKind(mediaPath);
    // Index 2 is the switched-off title. It comes from a call of its own, so the preview stack
    // does not simply repeat a layer of the program stack.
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
        // Created without a name, so whatever name the scenes manager gives it has to survive as
        // well.
        first.scenes.createScene({program[1]});
        // A copy, taken while the session lives, with the ids and creation times the manager
        // assigned.
        scenes = first.scenes.scenes.get();

        // Every kind there is, each parameter off its default, one switched off.
        effects::EffectManager& effectManager = first.manager->effectManager();
        for (const QString& kind : effects::EffectRegistry::shared().displayNames())
            effectManager.addEffectToProgram(kind);
        const effects::SharedEffectChain chain = effectManager.getProgramEffectChain();
        ASSERT_FALSE(chain->effects->empty());
        for (const auto& effect : chain->effects.get()) {
            // Walks a copy of the table, because setParameterValue changes the effect's own table
            // during the loop.
            const effects::EffectParameterTable table = effect->parameters;
            for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
                const float span = entry->range.upperBound - entry->range.lowerBound;
                // A little over a third into the range: 0 to 2 gives 0.741. The expected values
                // are read back from the effects afterwards, so an effect that adjusts what it is
                // given does not upset the comparison.
                effect->setParameterValue(entry.key(), entry->range.lowerBound + span * 0.37f + 0.001f);
            }
        }
        chain->effects->back()->isEnabled = false;
        chain->opacity = 0.6f;
        // Moves the first effect behind the last, so the saved order is no longer the order in
        // which the effects were added. A load that rebuilt the chain in registry order would
        // fail.
        chain->moveEffect({0}, qsizetype(chain->effects->size()));
        // Taken after the last change to the program chain; anything set later would be missing
        // from the expected values.
        programEffects = storedEffects(*chain);
        // A chain of a source other than program or preview, to show that the whole table of
        // chains is kept.
        effectManager.addEffectToChain(QStringLiteral("Gaussian Blur"), QStringLiteral("camera-A"));
        // 2.25 has an exact binary form, so the comparisons after the reopen can ask for equality.
        first.manager->previewProgramManager().autoTransitionDurationSeconds = 2.25;

        EXPECT_TRUE(first.projects.currentProjectState.get()->hasUnsavedChanges.get());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    // Everything here is new: manager, scenes, coordinator and bridge. What the checks below find
    // can only have come from the bundle.
    Session second(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    const LayerStackManager& layers = second.manager->layerStackManager();
    EXPECT_EQ(layers.layers.get(), program);
    EXPECT_EQ(layers.previewLayers.get(), preview);
    ASSERT_EQ(second.scenes.scenes->size(), scenes.size());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(second.scenes.scenes->at(i).id, scenes[i].id);
        EXPECT_EQ(second.scenes.scenes->at(i).name, scenes[i].name);
        // Compared in whole seconds, so a fraction of a second lost in the stored time does not
        // count as a difference.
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
    // Neither the program's effects nor the camera's may turn up in the preview chain.
    EXPECT_TRUE(effectManager.getPreviewEffectChain()->effects->empty());
    EXPECT_EQ(second.manager->previewProgramManager().autoTransitionDurationSeconds.get(), 2.25);
    // The duration is held twice, by the switcher and by the document's routing, and the two must
    // agree after an open.
    EXPECT_EQ(
        second.projects.currentProjectState.get()->routing->previewProgramMapping.transitionDuration, 2.25);
    EXPECT_TRUE(second.alerts.empty());
    // Applying what was saved is no edit.
    EXPECT_FALSE(second.projects.currentProjectState.get()->hasUnsavedChanges.get());
}

// Choosing a chain to edit changes nothing the project keeps: the layers are not encoded again for it.
// A preset applied puts another chain in the table, which is kept.
TEST(ProjectShow, ASelectedChainIsNoEditAndAnAppliedPresetIs)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    Session session(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(session.projects.createNewProject("Gig", project::ProjectTemplate::blank,
        project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
    const std::shared_ptr<project::ProjectState> document = session.projects.currentProjectState.get();
    effects::EffectManager& effectManager = session.manager->effectManager();

    // Both chains already exist, so only the selection changes, first to one and then to the
    // other.
    effectManager.selectedChain = effectManager.getPreviewEffectChain();
    effectManager.selectedChain = effectManager.getProgramEffectChain();
    // Read without waiting: no encoding may even have been started, which is a stronger claim than
    // a flag that stays down.
    EXPECT_FALSE(document->pendingEdits.any());
    EXPECT_FALSE(document->hasUnsavedChanges.get());

    ASSERT_FALSE(effectManager.presetChains->empty());
    effectManager.applyPreset(
        *effectManager.presetChains->front(), QString::fromLatin1(effects::EffectManager::programSourceID));
    // The edit is pending at once, but the unsaved flag is read only after the records have
    // settled.
    EXPECT_TRUE(document->pendingEdits.any());
    ASSERT_TRUE(QCoro::waitFor(document->pendingEdits.settled()));
    EXPECT_TRUE(document->hasUnsavedChanges.get());
}

// A scene of more layers than the stacks once held, recalled onto program, is saved with all of them
// and opens again with them, and recalling it there still gives them all.
TEST(ProjectShow, ASceneOfManyLayersRecalledSavesAndReopens)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    std::vector<CompositedLayer> many;
    // Titles need neither a camera nor a file, so the number of layers is the only thing out of
    // the ordinary here.
    for (int index = 0; index < 1000; ++index) {
        TitleOverlay title;
        title.text = QStringLiteral("Lower third %1").arg(index);
        many.push_back(placed(QStringLiteral("Layer %1").arg(index), LayerSource::title(title), 0.5));
    }
    QString bundle;
    {
        Session first(rig);
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.createNewProject("Many", project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        bundle = first.projects.currentProjectState.get()->projectURL()->toLocalFile();
        first.scenes.createScene(many, QStringLiteral("Crowd"));
        // Recalling the scene fills the program stack, so the thousand layers are saved twice: in
        // the scene and in the stack.
        first.scenes.applyScene(first.scenes.scenes->front(), first.manager->layerStackManager());
        ASSERT_EQ(first.manager->layerStackManager().layers->size(), many.size());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    Session second(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    LayerStackManager& layers = second.manager->layerStackManager();
    EXPECT_EQ(layers.layers->size(), many.size());
    ASSERT_EQ(second.scenes.scenes->size(), 1u);
    EXPECT_EQ(second.scenes.scenes->front().layers.size(), many.size());
    // The open has already filled the stack. It is emptied first, so that the count below can only
    // come from recalling the scene.
    layers.setLayers({}, false);
    second.scenes.applyScene(second.scenes.scenes->front(), layers);
    EXPECT_EQ(layers.layers->size(), many.size());
    EXPECT_TRUE(second.alerts.empty());
}

// The layers decoded as the bundle was read are the ones the production takes; decoded from other
// records, they are passed over and the document's own are decoded.
TEST(ProjectShow, TheLayersDecodedAsTheBundleWasReadAreTakenOnlyWhenMadeOfItsRecords)
{
    test::ProductionTestRig rig;
    Session session(rig);
    // Builds records holding a single program layer with the given name. The stack entry is added
    // by hand, because layerToJson is given only the layer and not the stack it belongs to.
    const auto recordsOf = [](const QString& name) {
        project::ProductionRecords records;
        nlohmann::json entry = layerToJson(placed(name, LayerSource::title({}), 0.5));
        entry["stack"] = "program";
        records.layers.append(entry);
        return records;
    };
    // Both rounds use the same session, so the second document is opened while the first is still
    // current and has to replace its layer.
    for (const bool madeOfItsRecords : {true, false}) {
        const project::ProductionRecords own = recordsOf(QStringLiteral("Own"));
        // Built in memory with its records, without a bundle, so the test decides which decoded
        // layers go with it.
        auto document
            = std::make_shared<project::ProjectState>(project::ProjectManifest(QStringLiteral("Show")),
                project::ProjectTimeline {}, project::ProjectRouting {}, project::ProjectMixer {},
                project::ProjectEffects {}, QList<project::ProjectMediaReference> {}, own);
        auto prepared
            = DecodedLayerRecords::decode(madeOfItsRecords ? own : recordsOf(QStringLiteral("Other")));
        ASSERT_TRUE(prepared);
        ASSERT_EQ(prepared->programLayers.size(), 1u);
        // Told apart from what the document's records decode to.
        prepared->programLayers[0].name += QStringLiteral(" as read");
        // Has to be set before the document is opened, since the production takes its layers
        // during that call.
        document->setPreparedProduction(prepared);

        session.projects.openProject(document);

        const auto& layers = session.manager->layerStackManager().layers.get();
        ASSERT_EQ(layers.size(), 1u);
        // In the first round the decoded layer is taken, with its changed name. In the second the
        // decoded one is called \"Other as read\", and the document's own record must win with
        // plain \"Own\".
        EXPECT_EQ(layers[0].name, madeOfItsRecords ? QStringLiteral("Own as read") : QStringLiteral("Own"));
    }
}

// Edits following each other faster than their records are encoded: each counts as unsaved at once,
// and the save writes the last of them, which is what opens again.
TEST(ProjectShow, EditsMadeWhileTheirRecordsAreEncodedSaveTheLatest)
{
    // Makes four edits in a row without waiting for the encoding in between, then saves at once.
    // The second session tells which of them reached the bundle.
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    const auto titles = [](const QString& name, int count) {
        std::vector<CompositedLayer> layers;
        for (int index = 0; index < count; ++index) {
            TitleOverlay title;
            title.text = QStringLiteral("%1 %2").arg(name).arg(index);
            layers.push_back(placed(title.text, LayerSource::title(title), 0.5));
        }
        return layers;
    };
    const std::vector<CompositedLayer> latest = titles(QStringLiteral("Latest"), 3);
    QString bundle;
    {
        Session first(rig);
        ASSERT_TRUE(
            ok(QCoro::waitFor(first.projects.createNewProject("Quick", project::ProjectTemplate::blank,
                project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        const auto document = first.projects.currentProjectState.get();
        bundle = document->projectURL()->toLocalFile();
        LayerStackManager& layers = first.manager->layerStackManager();
        // Five thousand layers give the encoder enough work that the next edits can arrive before
        // it is done.
        layers.setLayers(titles(QStringLiteral("First"), 5000), false);
        // Asked right after the edit, before the records need be ready. This is the question that
        // also covers edits still being encoded.
        EXPECT_TRUE(document->mayHoldUnsavedEdits());
        layers.setLayers(titles(QStringLiteral("Second"), 5000), false);
        // A scene made between two stack edits. The later stack replaces the earlier ones, but the
        // scene must not be lost with them.
        first.scenes.createScene(titles(QStringLiteral("Scene"), 2), QStringLiteral("Kept"));
        layers.setLayers(latest, false);
        // No wait for pendingEdits comes first: the save itself has to take in what is still being
        // encoded.
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        EXPECT_FALSE(document->mayHoldUnsavedEdits());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    Session second(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    // Three layers are expected. Either of the earlier stacks would show up as five thousand.
    EXPECT_EQ(second.manager->layerStackManager().layers.get(), latest);
    ASSERT_EQ(second.scenes.scenes->size(), 1u);
    EXPECT_EQ(second.scenes.scenes->front().name, "Kept");
    EXPECT_FALSE(second.projects.currentProjectState.get()->hasUnsavedChanges.get());
}

// A camera's feed is made anew by every production, so a saved camera layer finds its camera by the
// device: on the stacks and in the scenes, whether the camera runs before the project opens or after.
TEST(ProjectShow, ACameraLayerShowsItsCameraAgainAfterAReopen)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    // Gives a null id when no feed runs. The callers make sure of a running feed first, so a null
    // id is not taken for a match.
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
        // The layer needs the id of a live feed, so the camera must be running before the layer is
        // made.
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
    // Asked for only after the project is open, so the saved layer may have to wait for its
    // camera.
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*second.manager, 1));
    const QUuid secondFeed = feedOf(*second.manager);
    // Without this check the test could pass by simply keeping the old id.
    ASSERT_NE(secondFeed, firstFeed);
    // The layer is joined to the new feed when that feed appears, which may take some turns of the
    // event loop, so the stack is polled.
    ASSERT_TRUE(test::spinUntil([&] {
        const auto& stack = second.manager->layerStackManager().layers.get();
        return stack.size() == 1 && cameraOf(stack.front()) == secondFeed;
    }));
    ASSERT_EQ(second.scenes.scenes->size(), 1u);
    // Read without a wait of its own: once the stack has found the camera, the scene must have
    // found it too.
    EXPECT_EQ(cameraOf(second.scenes.scenes->front().layers.front()), secondFeed);
    // Putting the new feed's id into the layers changes the live state but must not count as an
    // edit by the user.
    EXPECT_FALSE(second.projects.currentProjectState.get()->hasUnsavedChanges.get());
}

// Stores an effect of a kind nobody knows, a media layer whose file does not exist and a layer
// entry that cannot be read. The open must keep the first two, leave out the third and tell of all
// three; a later save must not lose the unknown effect.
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
        // Written as JSON text, because no effect of an unknown kind can be made from the
        // registry. 0.25 is exact as float and as double, so it can be compared for equality on
        // both sides.
        records.effectChains.append(nlohmann::json::parse(R"({"sourceID":"program_output","chain":{
            "name":"Program Effects","isEnabled":true,"opacity":1,"effects":[
            {"type":"Future Sparkle","isEnabled":true,"parameters":{"glow":0.25}},
            {"type":"Gaussian Blur","isEnabled":true,"parameters":{"radius":7}}]}})"));
        media::MediaFile gone;
        gone.name = QStringLiteral("gone.mov");
        // The path lies in the test's folder, but no file is ever created there.
        gone.url = QUrl::fromLocalFile(QDir(folder.path()).filePath("gone.mov"));
        records.layers.append([&] {
            auto entry = layerToJson(placed("Gone", LayerSource::media(gone), 0.5));
            entry["stack"] = "program";
            return entry;
        }());
        // Has neither a source nor a usable id. It is the one layer counted in the message checked
        // below.
        records.layers.append(nlohmann::json {{"stack", "program"}, {"id", "not a layer"}});
        document->production = records;
        // Only the document is changed here, not the live production, so it is marked by hand as
        // having something to store.
        document->markUnsaved();
        // No save comes before this: the close has to write the changed records, or the second
        // session would find none of them.
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    Session second(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    const auto chain = second.manager->effectManager().getProgramEffectChain();
    ASSERT_EQ(chain->effects->size(), 2u);
    EXPECT_EQ(chain->effects->at(0)->name.get(), "Future Sparkle");
    EXPECT_EQ(chain->effects->at(0)->parameters->value("glow").value, 0.25f);
    // The layer of the missing file stays, so the user can still see what belongs there. Only the
    // unreadable entry is gone.
    ASSERT_EQ(second.manager->layerStackManager().layers->size(), 1u);
    EXPECT_EQ(second.manager->layerStackManager().layers->at(0).name, "Gone");

    QStringList told;
    for (const auto& alert : second.alerts)
        told.append(alert.message());
    // Joined into one text, so the test does not depend on how the messages are spread over the
    // alerts.
    const QString all = told.join('\n');
    EXPECT_TRUE(all.contains("Future Sparkle")) << all.toStdString();
    EXPECT_TRUE(all.contains("gone.mov")) << all.toStdString();
    EXPECT_TRUE(all.contains("1 layer(s) could not be read")) << all.toStdString();

    // Saved again, the unknown kind is written back as it was read.
    second.manager->layerStackManager().setLayers({}, false);
    // Emptying the stack was the edit, so this save has something to write. It does not touch the
    // effect chains, whose records must still hold the unknown kind.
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
    // The session's templateOnOpening is left empty, so the duration checked below comes from
    // creating the project with this template and not from the handler in Session.
    ASSERT_TRUE(ok(QCoro::waitFor(session.projects.createNewProject("Gig", project::ProjectTemplate::concert,
        project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
    EXPECT_EQ(session.manager->previewProgramManager().autoTransitionDurationSeconds.get(), 0.5);
    // Values set by the template are the starting point of a new project, not changes to it.
    EXPECT_FALSE(session.projects.currentProjectState.get()->hasUnsavedChanges.get());
}

namespace {

// What of a stage an operator sees: each object by kind, catalog entry and node transform with the
// camera its wall shows, and each camera by id with its pose and lens.
struct StageView {
    // Holds values instead of pointers, so a view can still be compared after its project has been
    // closed and its objects are gone.
    struct Object {
        studio::StudioTool kind;
        studio::StudioCatalogEntry entry;
        osg::Vec3d position, rotation, scale;
        // The device, not the feed's id: a new run gives the same camera a new feed id. Empty for
        // an object that shows no feed.
        std::string feedDevice;
    };
    struct Camera {
        QUuid id;
        osg::Vec3d position, rotation;
        double focalLength;
    };
    std::vector<Object> objects;
    std::vector<Camera> cameras;
    std::optional<QUuid> programCamera;
};

StageView viewOf(UnifiedProductionManager& manager)
{
    StageView view;
    const studio::VirtualStudioManager& stage = manager.studioManager();
    for (const auto& object : stage.studioObjects.get()) {
        // Null when the object shows no camera, which leaves the device empty in the view.
        const studio::LEDWallFeedLoop* loop = stage.feedLoopOf(object);
        // Place, rotation and scale are read from the node, so a comparison also notices an object
        // whose fields were restored but whose node was not.
        view.objects.push_back(
            {object->type, object->catalogEntry, object->node.position(), object->node.eulerAngles(),
                object->node.scale(), loop ? loop->feed()->deviceInfo.deviceID : std::string()});
    }
    for (const auto& camera : stage.virtualCameras.get())
        view.cameras.push_back(
            {camera->id, camera->node.position(), camera->node.eulerAngles(), camera->focalLength});
    // Gives null for any other kind of source, and the view then has no program camera.
    if (const auto* camera = manager.previewProgramManager().programSource->asVirtualCamera())
        view.programCamera = camera->camera->id;
    return view;
}

// Each axis may be off by at most 1e-5, an absolute tolerance rather than one relative to the size
// of the value.
void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, const std::string& what)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 1e-5) << what << ", axis " << axis;
}

// Objects and cameras are compared by index, so their order has to survive too. A failed ASSERT
// leaves only this helper, not the calling test, but the test still counts as failed.
void expectSameStage(const StageView& actual, const StageView& expected, const std::string& when)
{
    ASSERT_EQ(actual.objects.size(), expected.objects.size()) << when;
    for (std::size_t index = 0; index < expected.objects.size(); ++index) {
        // The names are bound by position and must follow the order in which StageView::Object
        // declares its members.
        const auto& [kind, entry, position, rotation, scale, feed] = expected.objects[index];
        const std::string what = when + ", object " + std::to_string(index);
        EXPECT_EQ(actual.objects[index].kind, kind) << what;
        EXPECT_EQ(actual.objects[index].entry, entry) << what;
        expectNear(actual.objects[index].position, position, what + " position");
        expectNear(actual.objects[index].rotation, rotation, what + " rotation");
        expectNear(actual.objects[index].scale, scale, what + " scale");
        EXPECT_EQ(actual.objects[index].feedDevice, feed) << what;
    }
    ASSERT_EQ(actual.cameras.size(), expected.cameras.size()) << when;
    for (std::size_t index = 0; index < expected.cameras.size(); ++index) {
        const std::string what = when + ", camera " + std::to_string(index);
        // Cameras keep their ids through a save, unlike feeds, and programCamera relies on that.
        EXPECT_EQ(actual.cameras[index].id, expected.cameras[index].id) << what;
        expectNear(actual.cameras[index].position, expected.cameras[index].position, what + " position");
        expectNear(actual.cameras[index].rotation, expected.cameras[index].rotation, what + " rotation");
        EXPECT_EQ(actual.cameras[index].focalLength, expected.cameras[index].focalLength) << what;
    }
    EXPECT_EQ(actual.programCamera, expected.programCamera) << when;
}

// The first wall in stage order, or null when the stage has none.
std::shared_ptr<studio::StudioObject> firstWall(UnifiedProductionManager& manager)
{
    for (const auto& object : manager.studioManager().studioObjects.get())
        if (object->type.get() == studio::StudioTool::ledWall)
            return object;
    return nullptr;
}

// The news template's stage, two objects more, a camera moved and on program, a wall showing the camera.
void dressTheNewsStage(UnifiedProductionManager& manager)
{
    // Needs a stage with at least two virtual cameras and one wall, and a camera feed that is
    // already running. Otherwise at(1) throws, or the feed list has no first entry to take.
    studio::VirtualStudioManager& stage = manager.studioManager();
    const auto light = stage.addLight(studio::LightAsset::predefinedLights()[1], {2, 4.5, -1});
    light->rotation = osg::Vec3d(-0.5, 0.25, 0);
    const auto block = stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces()[2], {-3, 0, 1.5});
    block->scale = osg::Vec3d(1.5, 0.75, 2);
    const auto camera = stage.virtualCameras->at(1);
    camera->position = osg::Vec3d(-2.5, 1.75, 4.125);
    camera->rotation = osg::Vec3d(-0.125, -0.4, 0);
    camera->focalLength = 85;
    // Called after the position, rotation and lens are set, because viewOf reads the camera's
    // place from its node.
    camera->updateTransform();
    manager.previewProgramManager().loadToProgram(ContentSource::virtualCamera(camera));
    // Last: what the feed writes into the project is what is saved.
    stage.startLEDWallFeed(firstWall(manager), manager.cameraFeedManager().activeFeeds->front());
}

} // namespace

// A set of values no inspector allows opens within the stage's bounds, and the operator is told
// which objects were brought in.
TEST(ProjectShow, AStudioSetBeyondTheStagesBoundsOpensWithinThemAndSaysSo)
{
    // Three sessions: one saves an ordinary set, one puts extreme numbers into its records, and
    // the last opens the result. The extremes go in through the records, so they reach the stage
    // by way of an open.
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    QString bundle;
    {
        Session first(rig);
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.createNewProject("Far", project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        bundle = first.projects.currentProjectState.get()->projectURL()->toLocalFile();
        studio::VirtualStudioManager& stage = first.manager->studioManager();
        // The objects are named because the alert is expected to tell by name which of them were
        // brought in.
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls()[0], {0, 2, -5})->name
            = QStringLiteral("Giant");
        stage.addLight(studio::LightAsset::predefinedLights()[0], {0, 5, 0})->name = QStringLiteral("Key");
        stage.virtualCameras->front()->name = QStringLiteral("Pinhole");
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }
    {
        Session damaging(rig);
        ASSERT_TRUE(ok(QCoro::waitFor(damaging.projects.openProject(QUrl::fromLocalFile(bundle)))));
        project::ProductionRecords records = damaging.projects.currentProjectState.get()->production;
        // Too large on two axes and too small on the third, so both ends of the scale's range are
        // met in one object: it should open as largest, smallest, largest.
        records.studio["objects"][0]["scale"] = {1e308, 0, 1e308};
        // Beyond the limit in both directions. The zero in the middle is within it and must stay
        // as it is.
        records.studio["objects"][0]["position"] = {1e300, 0, -1e300};
        records.studio["cameras"][0]["focalLength"] = 1e-300;
        // The records were changed in a copy, so they have to be put back into the document before
        // it is marked and closed.
        damaging.projects.currentProjectState.get()->production = records;
        damaging.projects.currentProjectState.get()->markUnsaved();
        ASSERT_TRUE(ok(QCoro::waitFor(damaging.projects.closeCurrentProject())));
    }
    Session opening(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(opening.projects.openProject(QUrl::fromLocalFile(bundle)))));
    const studio::VirtualStudioManager& stage = opening.manager->studioManager();
    using Bounds = studio::StudioBounds;
    ASSERT_EQ(stage.studioObjects->size(), 2u);
    const auto& giant = *stage.studioObjects->front();
    EXPECT_EQ(
        giant.scale.get(), osg::Vec3d(Bounds::largestScale, Bounds::smallestScale, Bounds::largestScale));
    EXPECT_EQ(giant.position.get(), osg::Vec3d(Bounds::positionLimit, 0, -Bounds::positionLimit));
    // The corrected scale must reach the node as well, not just the object's field.
    expectNear(giant.node.scale(), giant.scale.get(), "the giant's node");
    EXPECT_EQ(stage.studioObjects->back()->position.get(), osg::Vec3d(0, 5, 0))
        << "the light within the bounds";
    ASSERT_EQ(stage.virtualCameras->size(), 1u);
    EXPECT_EQ(stage.virtualCameras->front()->focalLength.get(), Bounds::shortestFocalLength);
    // One alert covers the whole set. It names the wall and the camera, but not the light, which
    // needed no correction.
    ASSERT_EQ(opening.alerts.size(), 1u);
    const QString told = opening.alerts.front().message();
    EXPECT_TRUE(told.contains("Giant") && told.contains("Pinhole") && !told.contains("Key"))
        << told.toStdString();
}

// A large set opens a few objects per turn of the loop, its cameras on their buses at once, and
// opening it is no edit.
TEST(ProjectShow, ALargeStudioSetIsBuiltInStepsAfterTheOpen)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    const qsizetype perTurn = studio::VirtualStudioManager::objectsBuiltPerTurn;
    // Makes three steps: a full one during the open, another full one and a last one with a single
    // object.
    const qsizetype count = 2 * perTurn + 1;
    QString bundle;
    QUuid programCamera;
    {
        Session first(rig);
        ASSERT_TRUE(
            ok(QCoro::waitFor(first.projects.createNewProject("Large", project::ProjectTemplate::blank,
                project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        bundle = first.projects.currentProjectState.get()->projectURL()->toLocalFile();
        studio::VirtualStudioManager& stage = first.manager->studioManager();
        // The x position is the index, so the last object can later be recognised as the last one
        // built.
        for (qsizetype index = 0; index < count; ++index)
            stage.addLight(studio::LightAsset::predefinedLights()[0], {double(index), 5, 0});
        programCamera = stage.virtualCameras->front()->id;
        first.manager->previewProgramManager().loadToProgram(
            ContentSource::virtualCamera(stage.virtualCameras->front()));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }
    Session opening(rig);
    ASSERT_TRUE(ok(QCoro::waitFor(opening.projects.openProject(QUrl::fromLocalFile(bundle)))));
    const studio::VirtualStudioManager& stage = opening.manager->studioManager();
    // Right after the open only the first step has been built; the other perTurn + 1 objects are
    // still to come.
    EXPECT_EQ(stage.studioObjects->size(), std::size_t(perTurn));
    // The camera is already on program although the set is unfinished, so the picture does not
    // wait for the objects.
    EXPECT_EQ(viewOf(*opening.manager).programCamera, programCamera);
    // Advancing by nothing runs what is due at this very moment of the manual clock. The steps
    // that remain are all finished by this one call.
    rig.devices.clock.advance(std::chrono::nanoseconds(0));
    ASSERT_EQ(stage.studioObjects->size(), std::size_t(count));
    // The last light stands at x = count - 1, so the objects were built in the order they were
    // saved.
    EXPECT_EQ(stage.studioObjects->back()->position.get(), osg::Vec3d(double(count - 1), 5, 0));
    // Objects added by the later steps come after the open has returned, and must not be taken for
    // edits either.
    EXPECT_FALSE(opening.projects.currentProjectState.get()->hasUnsavedChanges.get());
    EXPECT_TRUE(opening.alerts.empty());
}

// The set as the operator left it comes back after a save and a close, in the same run and in a
// new one whose feeds, objects and nodes are all new.
TEST(ProjectShow, TheStudioSetSurvivesSaveCloseReopenAndARestart)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    QString bundle;
    StageView dressed;
    {
        Session first(rig);
        // Set before the project is created, so that the handler in Session dresses the stage as
        // the project becomes current.
        first.templateOnOpening = project::ProjectTemplate::news;
        // dressTheNewsStage takes the first active feed, so one has to be running by then.
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*first.manager, 1));
        ASSERT_TRUE(
            ok(QCoro::waitFor(first.projects.createNewProject("Evening", project::ProjectTemplate::news,
                project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        bundle = first.projects.currentProjectState.get()->projectURL()->toLocalFile();
        ASSERT_EQ(first.manager->studioManager().virtualCameras->size(), 3u)
            << "the default and the template's two";
        dressTheNewsStage(*first.manager);
        dressed = viewOf(*first.manager);
        // Two objects from the template and the two added by dressTheNewsStage. The wall comes
        // first and shows camera A.
        ASSERT_EQ(dressed.objects.size(), 4u);
        ASSERT_EQ(dressed.objects[0].feedDevice, "A");
        ASSERT_TRUE(dressed.programCamera);
        ASSERT_TRUE(QCoro::waitFor(first.projects.currentProjectState.get()->pendingEdits.settled()));
        EXPECT_TRUE(first.projects.currentProjectState.get()->hasUnsavedChanges.get());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        EXPECT_TRUE(QFile::exists(QDir(bundle).filePath("studio.json")));

        // Held across the close, so the feed loop can be asked for afterwards. The wall object
        // still exists then, but must have no feed any more.
        const auto wall = firstWall(*first.manager);
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
        const studio::VirtualStudioManager& stage = first.manager->studioManager();
        EXPECT_TRUE(stage.studioObjects->empty()) << "a closed project leaves no stage";
        EXPECT_EQ(stage.feedLoopOf(wall), nullptr);
        EXPECT_TRUE(first.manager->previewProgramManager().programSource->isNone());

        // templateOnOpening is still set, so the template is applied to the reopened document too.
        // The stage must nevertheless equal the dressed one: the saved set wins over the template.
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.openProject(QUrl::fromLocalFile(bundle)))));
        expectSameStage(viewOf(*first.manager), dressed, "reopened");
        EXPECT_TRUE(first.alerts.empty());
        EXPECT_FALSE(first.projects.currentProjectState.get()->hasUnsavedChanges.get());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    Session second(rig);
    second.templateOnOpening = project::ProjectTemplate::news;
    // Opened before the camera is known to run, so the wall may come back without its feed and get
    // it later.
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*second.manager, 1));
    // The feed is joined to the wall on some later turn of the loop. Comparing before that could
    // find an empty device where \"A\" is expected.
    ASSERT_TRUE(test::spinUntil([&] {
        return second.manager->studioManager().feedLoopOf(firstWall(*second.manager));
    })) << "the wall shows its camera once it runs";
    expectSameStage(viewOf(*second.manager), dressed, "restarted");
    EXPECT_TRUE(second.alerts.empty());
    EXPECT_FALSE(second.projects.currentProjectState.get()->hasUnsavedChanges.get());
}

// The director's switch belongs to the project: saved when it changes, and put back when the
// project opens, in the same run or after a restart. A project that left it off turns it off.
TEST(ProjectShow, TheDirectorRunsAfterAReopenAsTheProjectLeftIt)
{
    // Goes through three openings in one run, with the switch on, off and on again, and then
    // through one in a new run with another engineer.
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    const auto create = [&](Session& session, const QString& title) {
        return ok(QCoro::waitFor(session.projects.createNewProject(title, project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path()))));
    };
    QString bundle;
    {
        Session first(rig);
        const auto engineer = std::make_shared<test::FakeAIEngineer>();
        PreviewProgramManager& switcher = first.manager->previewProgramManager();
        // The engineer has to be in place before a project becomes current, since opening one may
        // switch it on or off.
        switcher.aiEngineer = engineer;
        ASSERT_TRUE(create(first, QStringLiteral("Directed")));
        const auto document = first.projects.currentProjectState.get();
        bundle = document->projectURL()->toLocalFile();
        EXPECT_FALSE(document->production->directorEnabled) << "a new project starts with it off";
        QCoro::waitFor(switcher.setAIEngineerEnabled(true));
        // The switch reaches the document's records through the same background encoding as other
        // edits, so they must settle before they are read.
        ASSERT_TRUE(QCoro::waitFor(document->pendingEdits.settled()));
        EXPECT_TRUE(document->production->directorEnabled);
        EXPECT_TRUE(document->hasUnsavedChanges.get());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));

        // The second project never had the switch on. Creating it must turn off what the first one
        // left running.
        ASSERT_TRUE(create(first, QStringLiteral("Plain")));
        EXPECT_FALSE(switcher.aiEngineerEnabled.get());
        EXPECT_FALSE(engineer->state.isEnabled.get());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));

        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.openProject(QUrl::fromLocalFile(bundle)))));
        EXPECT_TRUE(switcher.aiEngineerEnabled.get());
        EXPECT_TRUE(engineer->state.isEnabled.get());
        // One start for switching it on by hand and one for the reopen. The plain project in
        // between adds none.
        EXPECT_EQ(engineer->starts, 2);
        EXPECT_FALSE(first.projects.currentProjectState.get()->hasUnsavedChanges.get());
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }

    Session second(rig);
    const auto engineer = std::make_shared<test::FakeAIEngineer>();
    second.manager->previewProgramManager().aiEngineer = engineer;
    ASSERT_TRUE(ok(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle)))));
    EXPECT_TRUE(second.manager->previewProgramManager().aiEngineerEnabled.get());
    EXPECT_TRUE(engineer->state.isEnabled.get());
    EXPECT_FALSE(second.projects.currentProjectState.get()->hasUnsavedChanges.get());
    EXPECT_TRUE(second.alerts.empty());
}

// Another project opened while one is open shows only its own set, and the first comes back whole.
TEST(ProjectShow, OpeningAnotherProjectLeavesOnlyItsStage)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    Session session(rig);
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*session.manager, 1));
    // Creates a project and returns its bundle as a URL. The template is set for the session too,
    // so the handler applies the same one when the project becomes current.
    const auto create = [&](const char* title, project::ProjectTemplate projectTemplate) {
        session.templateOnOpening = projectTemplate;
        EXPECT_TRUE(ok(QCoro::waitFor(session.projects.createNewProject(title, projectTemplate,
            project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        return QUrl::fromLocalFile(session.projects.currentProjectState.get()->projectURL()->toLocalFile());
    };
    const QUrl talk = create("Talk", project::ProjectTemplate::talkShow);
    const StageView talkStage = viewOf(*session.manager);
    ASSERT_EQ(talkStage.objects.size(), 3u);

    const QUrl news = create("News", project::ProjectTemplate::news);
    dressTheNewsStage(*session.manager);
    const StageView newsStage = viewOf(*session.manager);
    // A weak pointer, because a shared one would itself keep the wall alive and hide whether the
    // stage had let go of it.
    const std::weak_ptr<studio::StudioObject> newsWall = firstWall(*session.manager);
    // Stored now, so that the last part of the test can compare the reopened news stage with the
    // view taken above.
    ASSERT_TRUE(ok(QCoro::waitFor(session.projects.saveCurrentProject())));

    session.templateOnOpening = project::ProjectTemplate::talkShow;
    ASSERT_TRUE(ok(QCoro::waitFor(session.projects.openProject(talk))));
    StageView opened = viewOf(*session.manager);
    // The cameras are left out of this comparison and only counted below. The expected program
    // camera is empty: the news project's camera must have left program along with its set.
    expectSameStage(
        {opened.objects, {}, opened.programCamera}, {talkStage.objects, {}, {}}, "the other project");
    EXPECT_EQ(opened.cameras.size(), talkStage.cameras.size());
    EXPECT_TRUE(newsWall.expired()) << "the first project's wall and its feed are gone";

    session.templateOnOpening = project::ProjectTemplate::news;
    ASSERT_TRUE(ok(QCoro::waitFor(session.projects.openProject(news))));
    // Includes the moved camera on program and the feed on the wall, so nothing was lost while the
    // other project was open.
    expectSameStage(viewOf(*session.manager), newsStage, "the first project again");
    EXPECT_TRUE(session.alerts.empty());
}

// A set file torn or not a set costs the set alone: the layers come back and the user is told.
TEST(ProjectShow, ADamagedStudioRecordKeepsTheRestOfTheProjectAndSaysSo)
{
    // One bundle is damaged in three ways, one after the other. After each, a fresh session must
    // open it with its layers intact, an empty stage and a message that mentions the studio.
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    QString bundle;
    const std::vector<CompositedLayer> layers {placed("Title", LayerSource::title({}), 0.3)};
    {
        Session first(rig);
        ASSERT_TRUE(
            ok(QCoro::waitFor(first.projects.createNewProject("Damaged", project::ProjectTemplate::blank,
                project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path())))));
        bundle = first.projects.currentProjectState.get()->projectURL()->toLocalFile();
        first.manager->layerStackManager().setLayers(layers, false);
        first.manager->studioManager().addLEDWall(studio::LEDWallAsset::predefinedWalls()[0], {0, 2, -5});
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.saveCurrentProject())));
        ASSERT_TRUE(ok(QCoro::waitFor(first.projects.closeCurrentProject())));
    }
    QFile studio(QDir(bundle).filePath("studio.json"));
    ASSERT_TRUE(studio.open(QIODevice::ReadWrite));
    // Keeps the intact set, since the file itself is overwritten by the cases that follow.
    const QByteArray whole = studio.readAll();
    // Opens the project, lets the caller change the set in its records and closes it again, which
    // writes the result into the bundle.
    const auto storeSet = [&](Session& session, const std::function<void(nlohmann::json&)>& change) {
        ASSERT_TRUE(ok(QCoro::waitFor(session.projects.openProject(QUrl::fromLocalFile(bundle)))));
        project::ProductionRecords records = session.projects.currentProjectState.get()->production;
        change(records.studio);
        session.projects.currentProjectState.get()->production = records;
        session.projects.currentProjectState.get()->markUnsaved();
        ASSERT_TRUE(ok(QCoro::waitFor(session.projects.closeCurrentProject())));
    };
    // The order matters: each case starts from the bundle as the one before left it. The torn file
    // is cut directly on disk, while the other two are written by a session.
    const std::pair<const char*, std::function<void(Session&)>> damages[] = {
        {"a file torn in half", [&](Session&) { studio.resize(whole.size() / 2); }},
        {"a saved set of no stage",
            [&](Session& session) {
                storeSet(session, [](auto& set) {
                    // Valid JSON with a version, but the objects are a text where a list belongs,
                    // so it parses and still is not a set.
                    set = nlohmann::json {{"version", 1}, {"objects", "none"}};
                });
            }},
        {"twenty thousand walls",
            [&](Session& session) {
                storeSet(session, [&](auto& set) {
                    // Starts from the intact text, because the records of the open project no
                    // longer hold a proper set at this point.
                    set = nlohmann::json::parse(whole.toStdString());
                    // A copy, not a reference: the array it comes from is replaced in the next
                    // statement.
                    const nlohmann::json wall = set["objects"][0];
                    set["objects"] = nlohmann::json::array();
                    // Every entry is a well-formed wall, so it is the number alone that is wrong.
                    // The set is expected to be refused as a whole, not cut down to a size that
                    // fits.
                    for (int index = 0; index < 20'000; ++index)
                        set["objects"].push_back(wall);
                });
            }},
    };
    for (const auto& [damage, apply] : damages) {
        {
            // This session ends before the next one begins, so the one that is checked knows
            // nothing but the bundle.
            Session damaging(rig);
            apply(damaging);
        }
        Session opening(rig);
        ASSERT_TRUE(ok(QCoro::waitFor(opening.projects.openProject(QUrl::fromLocalFile(bundle))))) << damage;
        EXPECT_EQ(opening.manager->layerStackManager().layers.get(), layers) << damage;
        EXPECT_TRUE(opening.manager->studioManager().studioObjects->empty()) << damage;
        QStringList told;
        for (const auto& alert : opening.alerts)
            told.append(alert.message());
        EXPECT_TRUE(told.join('\n').contains("studio", Qt::CaseInsensitive))
            << damage << ": " << told.join('\n').toStdString();
        // Closed without saving, so this session writes nothing back and the next case finds the
        // bundle as the damage left it.
        QCoro::waitFor(opening.projects.closeCurrentProjectWithoutSaving());
    }
}
