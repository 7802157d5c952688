/*
 * Drives the program stack and the preview stack of one LayerStackManager through adds, moves,
 * removals, pushes and takes, and checks the saved scenes that can replace the program stack.
 * Layers are built with a name and a zIndex, put on a stack with setLayers, whose flag picks
 * preview when true, and read back through observable properties. Selection, editing marks, audio
 * taps and meter readings hang on layer ids, so the tests also follow what becomes of them when a
 * layer leaves a stack. Signal connections count announcements or look at the stack at the moment
 * a property changes.
 */
#include "Production/LayerStackManager.h"
#include "Production/ScenesManager.h"

#include "Video/PlayerAudioTap.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace tessaroy;
using production::CompositedLayer;
using production::LayerStackManager;

namespace {

// The values come out in list order, unsorted, so one comparison checks the count, the order and
// the numbering together.
std::vector<std::int64_t> zIndices(const LayerStackManager::Layers& layers)
{
    std::vector<std::int64_t> values;
    for (const auto& layer : layers)
        values.push_back(layer.zIndex);
    return values;
}

std::vector<QString> names(const LayerStackManager::Layers& layers)
{
    std::vector<QString> values;
    for (const auto& layer : layers)
        values.push_back(layer.name);
    return values;
}

// The id is left as a new layer gets it. Tests count on two calls giving different ids, and on a
// copy of the result sharing its id.
CompositedLayer layerNamed(const QString& name, std::int64_t zIndex = 0)
{
    CompositedLayer layer;
    layer.name = name;
    layer.zIndex = zIndex;
    return layer;
}

} // namespace

TEST(LayerStackManagerTest, AddsStackOnTopOfTheProgramStack)
{
    LayerStackManager stacks;
    stacks.addCameraLayer(QUuid::createUuid(), QStringLiteral("Cam"));
    // An empty stack counts as having its top at 0, so the first layer gets 1.
    EXPECT_EQ(stacks.layers->back().zIndex, 1);
    EXPECT_EQ(stacks.layers->back().centerNorm, LayerStackManager::defaultCameraCenter);
    EXPECT_FALSE(stacks.selectedLayerID.get()) << "the short camera add leaves the selection";

    // The highest zIndex stands first in the list. The expected 6 is therefore 5 + 1; counting
    // from the last layer would give 3, and counting the preview stack's 9 would give 10.
    stacks.setLayers({layerNamed("A", 5), layerNamed("B", 2)}, false);
    stacks.setLayers({layerNamed("P", 9)}, true);
    media::MediaFile file;
    file.name = QStringLiteral("clip.mp4");
    stacks.addMediaLayer(file, {0.82, 0.82});
    const CompositedLayer& added = stacks.layers->back();
    EXPECT_EQ(added.zIndex, 6) << "only the program stack counts";
    EXPECT_EQ(added.name, "clip.mp4");
    EXPECT_EQ(added.sizeNorm, LayerStackManager::defaultMediaSize);
    // Unlike the short camera add above, a media add selects its new layer.
    EXPECT_EQ(stacks.selectedLayerID.get(), added.id);

    // A camera asked for on preview goes on top of the preview stack alone.
    const auto program = stacks.layers.get();
    stacks.addCameraLayer(QUuid::createUuid(), QStringLiteral("Next"), true);
    ASSERT_EQ(stacks.previewLayers->size(), 2u);
    // 9 + 1 from the preview stack; the program stack, whose top is now 6, would have given 7.
    EXPECT_EQ(stacks.previewLayers->back().zIndex, 10);
    EXPECT_EQ(stacks.previewLayers->back().name, QStringLiteral("Next"));
    EXPECT_EQ(stacks.layers.get(), program);
    EXPECT_FALSE(stacks.selectedPreviewLayerID.get());
}

// However many layers the stacks hold, an add appends on top and selects as it always does, and an
// appending push puts every preview layer on top of program.
TEST(LayerStackManagerTest, AddsAppendWhateverTheStacksHold)
{
    const std::size_t many = 5000;
    LayerStackManager stacks;
    // The vector is filled with copies of a single layer, so the 5000 entries share one id and one
    // zIndex. An add must still find the top, 3, and give 4.
    stacks.setLayers(std::vector<CompositedLayer>(many, layerNamed("Program", 3)), false);
    stacks.setLayers(std::vector<CompositedLayer>(many, layerNamed("Preview")), true);

    // The overload that takes a centre and a size selects the layer it adds; the one that takes
    // only a name, or a name and the preview flag, does not.
    stacks.addCameraLayer(QUuid::createUuid(), QStringLiteral("Camera"), {0.5, 0.5}, {0.2, 0.2});
    EXPECT_EQ(stacks.layers->back().name, QStringLiteral("Camera"));
    EXPECT_EQ(stacks.layers->back().zIndex, 4);
    EXPECT_EQ(stacks.selectedLayerID.get(), stacks.layers->back().id);
    stacks.addMediaLayer(media::MediaFile {}, {0.5, 0.5});
    EXPECT_EQ(stacks.layers->back().zIndex, 5);
    EXPECT_EQ(stacks.selectedLayerID.get(), stacks.layers->back().id);
    stacks.addCameraLayer(QUuid::createUuid(), QStringLiteral("Next"), true);
    EXPECT_EQ(stacks.previewLayers->back().name, QStringLiteral("Next"));

    stacks.pushPreviewToProgram(false);
    // Program holds 5000 + 2 added layers and preview 5000 + 1, so the push must drop none,
    // although the preview copies share an id: 10003.
    ASSERT_EQ(stacks.layers->size(), 2 * many + 3);
    EXPECT_EQ(stacks.layers->back().name, QStringLiteral("Next"));
    // Program's top was 5 and each of the 5001 pushed layers takes the next number, so the last
    // one gets 5006.
    EXPECT_EQ(stacks.layers->back().zIndex, 5 + std::int64_t(many) + 1);
}

TEST(LayerStackManagerTest, MoveReordersRenumbersAndRefusesOutsidePositions)
{
    struct Case {
        std::set<int> from;
        // An insertion point counted before the moved layers are taken out. Moving {0} to 2 in A,
        // B, C puts A in front of C, giving B, A, C; the list's size, 3, is valid and means the
        // end.
        int to;
        std::vector<QString> order;
    };
    const Case cases[] = {
        {{0}, 2, {"B", "A", "C"}},
        {{2}, 0, {"C", "A", "B"}},
        {{0, 1}, 3, {"C", "A", "B"}},
    };
    for (const auto& each : cases) {
        LayerStackManager stacks;
        // The zIndices fall along the list, so the expected 0, 1, 2 can only come from renumbering
        // by the new positions.
        stacks.setLayers({layerNamed("A", 7), layerNamed("B", 3), layerNamed("C", 1)}, false);
        ASSERT_TRUE(stacks.moveLayer(each.from, each.to));
        EXPECT_EQ(names(stacks.layers), each.order);
        EXPECT_EQ(zIndices(stacks.layers), (std::vector<std::int64_t> {0, 1, 2}));
    }
    LayerStackManager stacks;
    stacks.setLayers({layerNamed("A", 7), layerNamed("B", 3)}, false);
    int announcements = 0;
    auto counting = stacks.objectWillChange.connect([&] { ++announcements; });
    // With two layers the last valid source is 1, while the last valid target is 2, the end. The
    // three calls go past the source's upper end, the target's upper end and the source's lower
    // end.
    EXPECT_EQ(stacks.moveLayer({2}, 0).error(), production::LayerStackError::positionOutOfRange);
    EXPECT_FALSE(stacks.moveLayer({0}, 3));
    EXPECT_FALSE(stacks.moveLayer({-1}, 0));
    EXPECT_EQ(names(stacks.layers), (std::vector<QString> {"A", "B"}));
    EXPECT_EQ(announcements, 0);
}

TEST(LayerStackManagerTest, RemoveDropsEveryLayerWithTheIdAndItsAudio)
{
    LayerStackManager stacks;
    // One layer value goes on both stacks, so both hold the same id and only the flag given to
    // removeLayer tells them apart.
    CompositedLayer shared = layerNamed("Shared", 1);
    stacks.setLayers({shared, layerNamed("Other", 2)}, false);
    stacks.setLayers({shared}, true);
    stacks.selectLayer(shared.id, false);
    stacks.beginEditingLayer(shared.id);
    stacks.registerPiPAudioTap(shared.id, std::make_shared<video::PlayerAudioTap>());
    stacks.updatePiPAudioMeter(shared.id, 2.5f, -1.0f);
    // A reading is stored as it is given: neither 2.5 nor -1 is clamped.
    EXPECT_EQ(stacks.pipAudioMeters->at(shared.id), (LayerStackManager::AudioMeter {2.5f, -1.0f}));

    stacks.removeLayer(shared.id, true);
    EXPECT_TRUE(stacks.previewLayers->empty());
    EXPECT_EQ(stacks.layers->size(), 2u) << "the program layer with the same id stays";
    EXPECT_EQ(stacks.selectedLayerID.get(), shared.id);
    // Taps and readings are kept by id, not by stack, so removing the preview copy drops them even
    // though the program layer remains.
    EXPECT_FALSE(stacks.pipAudioTap(shared.id));
    EXPECT_FALSE(stacks.pipAudioMeters->contains(shared.id));

    stacks.removeLayer(shared.id);
    EXPECT_EQ(names(stacks.layers), (std::vector<QString> {"Other"}));
    EXPECT_FALSE(stacks.selectedLayerID.get());
    // Removal clears the selection of the removed layer but leaves the editing mark, which still
    // names an id no longer on the program stack.
    EXPECT_EQ(stacks.editingLayerID.get(), shared.id);
}

TEST(LayerStackManagerTest, PushKeepsOneIdPerLayerAndDropsTheAudioOfDroppedLayers)
{
    LayerStackManager stacks;
    const CompositedLayer preview = layerNamed("P", 4);
    stacks.setLayers({preview}, true);
    stacks.pushPreviewToProgram(false);
    // An appending push leaves the preview stack as it was, so the same layer arrives a second
    // time.
    stacks.pushPreviewToProgram(false);
    ASSERT_EQ(stacks.layers->size(), 2u);
    // Appended layers are numbered from program's top, here 0, and lose the zIndex 4 they had on
    // preview.
    EXPECT_EQ(zIndices(stacks.layers), (std::vector<std::int64_t> {1, 2}));
    EXPECT_EQ(stacks.layers->at(0).id, preview.id);
    EXPECT_NE(stacks.layers->at(1).id, preview.id) << "a second copy gets an id of its own";

    const QUuid dropped = stacks.layers->at(1).id;
    stacks.registerPiPAudioTap(dropped, std::make_shared<video::PlayerAudioTap>());
    stacks.updatePiPAudioMeter(dropped, 0.5f, 0.7f);
    stacks.registerPiPAudioTap(preview.id, std::make_shared<video::PlayerAudioTap>());
    stacks.selectLayer(dropped, false);
    stacks.pushPreviewToProgram(true);
    // A replacing push copies the preview stack as it stands, ids and zIndex 4 included, with no
    // renumbering.
    EXPECT_EQ(stacks.layers.get(), stacks.previewLayers.get());
    EXPECT_FALSE(stacks.pipAudioTap(dropped));
    EXPECT_FALSE(stacks.pipAudioMeters->contains(dropped));
    EXPECT_TRUE(stacks.pipAudioTap(preview.id)) << "a layer still on program keeps its tap";
    EXPECT_FALSE(stacks.selectedLayerID.get());

    stacks.setLayers({}, true);
    // Pushing an empty preview with replacement empties program, whereas take() with an empty
    // preview leaves program alone.
    stacks.pushPreviewToProgram(true);
    EXPECT_TRUE(stacks.layers->empty());
}

TEST(LayerStackManagerTest, LayersReplacedByASceneOrAProjectLeaveNoTapOrReadingBehind)
{
    const CompositedLayer kept = layerNamed("Kept", 1);
    const CompositedLayer gone = layerNamed("Gone", 2);
    const CompositedLayer waiting = layerNamed("Waiting", 3);
    production::ScenesManager scenes;
    // The scene stores the layer with its id, so applying it later brings back the same id and the
    // tap registered for it must survive.
    scenes.createScene({kept, layerNamed("Scene layer", 4)}, QStringLiteral("Scene"));
    struct Case {
        const char* name;
        std::function<void(LayerStackManager&)> replace;
        // The ids still on either stack after the replacement. Setting program alone must spare
        // the tap of the layer waiting on preview.
        std::set<QUuid> remaining;
    };
    for (const Case& row : {
             Case {"a scene",
                 [&](LayerStackManager& stacks) { scenes.applyScene(scenes.scenes->at(0), stacks); },
                 {kept.id, waiting.id}},
             Case {"a project's program stack",
                 [&](LayerStackManager& stacks) { stacks.setLayers({kept}, false); }, {kept.id, waiting.id}},
             Case {"a project's two stacks",
                 [&](LayerStackManager& stacks) {
                     stacks.setLayers({kept}, false);
                     // Only this second call takes the waiting layer off its last stack, and its
                     // tap and reading go with it.
                     stacks.setLayers({}, true);
                 },
                 {kept.id}},
         }) {
        SCOPED_TRACE(row.name);
        LayerStackManager stacks;
        stacks.setLayers({kept, gone}, false);
        stacks.setLayers({waiting}, true);
        for (const CompositedLayer& layer : {kept, gone, waiting}) {
            stacks.registerPiPAudioTap(layer.id, std::make_shared<video::PlayerAudioTap>());
            stacks.updatePiPAudioMeter(layer.id, 0.5f, 0.6f);
        }
        row.replace(stacks);
        for (const CompositedLayer& layer : {kept, gone, waiting}) {
            const bool remains = row.remaining.contains(layer.id);
            EXPECT_EQ(bool(stacks.pipAudioTap(layer.id)), remains) << layer.name.toStdString();
            EXPECT_EQ(stacks.pipAudioMeters->contains(layer.id), remains) << layer.name.toStdString();
        }
    }
}

TEST(LayerStackManagerTest, TakeKeepsProgramLayersOnAirUnlessAPreparedStackReplacesThem)
{
    LayerStackManager stacks;
    const CompositedLayer title = layerNamed("Title", 1);
    const CompositedLayer pip = layerNamed("PiP", 2);
    stacks.setLayers({title, pip}, false);
    stacks.selectLayer(pip.id, false);
    stacks.beginEditingLayer(title.id);
    stacks.registerPiPAudioTap(pip.id, std::make_shared<video::PlayerAudioTap>());

    // No prepared stack: nothing moves, the edit goes on.
    EXPECT_TRUE(stacks.takeKeepsProgramLayers());
    stacks.take();
    EXPECT_EQ(names(stacks.layers), (std::vector<QString> {"Title", "PiP"}));
    EXPECT_TRUE(stacks.previewLayers->empty());
    EXPECT_EQ(stacks.selectedLayerID.get(), pip.id);
    EXPECT_EQ(stacks.editingLayerID.get(), title.id);

    // A prepared stack goes on air with its selection and is used up; the layers it replaces leave the
    // air with their taps.
    const CompositedLayer lowerThird = layerNamed("Lower third", 5);
    stacks.setLayers({lowerThird}, true);
    stacks.selectLayer(lowerThird.id, true);
    stacks.beginEditingLayer(lowerThird.id, true);
    // The answer depends on the preview stack, so it has to be asked before take() empties that
    // stack.
    EXPECT_FALSE(stacks.takeKeepsProgramLayers());
    int announcements = 0;
    auto counting = stacks.objectWillChange.connect([&] { ++announcements; });
    stacks.take();
    EXPECT_EQ(stacks.layers.get(), (LayerStackManager::Layers {lowerThird}));
    EXPECT_TRUE(stacks.previewLayers->empty());
    EXPECT_EQ(stacks.selectedLayerID.get(), lowerThird.id);
    EXPECT_FALSE(stacks.selectedPreviewLayerID.get());
    // Neither edit is carried over: the mark on the replaced title goes, and the one on the
    // prepared layer does not become a program edit.
    EXPECT_FALSE(stacks.editingLayerID.get());
    EXPECT_FALSE(stacks.editingPreviewLayerID.get());
    EXPECT_FALSE(stacks.pipAudioTap(pip.id));
    EXPECT_GE(announcements, 1);

    // Every later take keeps it on air: nothing swaps back.
    for (int take = 0; take < 3; ++take) {
        stacks.take();
        EXPECT_EQ(stacks.layers.get(), (LayerStackManager::Layers {lowerThird}));
        EXPECT_TRUE(stacks.previewLayers->empty());
    }
}

TEST(ScenesManagerTest, NamesCopiesAndSelection)
{
    production::ScenesManager scenes;
    LayerStackManager stacks;
    stacks.addCameraLayer(QUuid::createUuid(), QStringLiteral("Cam"), {0.5, 0.5}, {0.25, 0.25});
    for (int i = 0; i < 3; ++i)
        scenes.createScene(stacks.layers.get());
    EXPECT_EQ(scenes.scenes->at(2).name, "Scene 3");
    EXPECT_EQ(scenes.selectedSceneID.get(), scenes.scenes->at(2).id);

    // This leaves Scene 2 and Scene 3, so the next default name is 2 + 1, a second "Scene 3".
    // Names can repeat; only ids tell scenes apart.
    scenes.deleteScene(scenes.scenes->front().id);
    scenes.createScene({});
    EXPECT_EQ(scenes.scenes->back().name, "Scene 3") << "the default name counts the scenes present";
    // The default name is for a call without a name; an empty one that is passed is kept.
    scenes.createScene({}, QString());
    EXPECT_EQ(scenes.scenes->back().name, "");

    // A copy, not a reference, since the list grows and shrinks below while its id is still
    // needed.
    const auto saved = scenes.scenes->front();
    scenes.duplicateScene(saved.id);
    scenes.duplicateScene(scenes.scenes->back().id);
    EXPECT_EQ(scenes.scenes->back().name, "Scene 2 Copy Copy");
    EXPECT_NE(scenes.scenes->back().id, saved.id);
    scenes.renameScene(QUuid::createUuid(), QStringLiteral("nobody"));
    scenes.renameScene(saved.id, QStringLiteral("Interview"));
    EXPECT_EQ(scenes.scenes->front().name, "Interview");

    auto edited = stacks.layers->front();
    edited.opacity = 0.5f;
    stacks.update(edited);
    EXPECT_EQ(scenes.scenes->front().layers.front().opacity, 1.0f) << "a saved scene keeps its own copy";
    stacks.addCameraLayer(QUuid::createUuid(), QStringLiteral("Second cam"), {0.5, 0.5}, {0.25, 0.25});
    // The selected layer is also in the scene, so the selection has to be cleared by applying the
    // scene, not because its id has gone.
    stacks.selectLayer(edited.id, false);
    int announcements = 0;
    auto counting = stacks.objectWillChange.connect([&] { ++announcements; });
    // What follows the selection walks the stack: the scene's, not the longer one it replaces.
    std::size_t stackAtDeselection = 0;
    auto deselecting = stacks.selectedLayerID.didChange.connect(
        [&](const auto&) { stackAtDeselection = stacks.layers->size(); });
    scenes.applyScene(scenes.scenes->front(), stacks);
    // The count starts at 0, so this also fails if the selection never announces a change. A value
    // of 2 would mean the selection was cleared before the layers were replaced.
    EXPECT_EQ(stackAtDeselection, 1u);
    EXPECT_EQ(stacks.layers->front().opacity, 1.0f);
    EXPECT_EQ(stacks.layers->front().id, edited.id);
    EXPECT_FALSE(stacks.selectedLayerID.get());
    // An exact count: a change that makes applyScene announce more or less often must update it.
    EXPECT_EQ(announcements, 3);

    const QUuid selected = scenes.selectedSceneID.get().value();
    scenes.deleteScene(saved.id);
    EXPECT_EQ(scenes.selectedSceneID.get(), selected);
    scenes.deleteScene(selected);
    // Deleting the selected scene leaves none selected, though others remain; the selection does
    // not move to a neighbour.
    EXPECT_FALSE(scenes.selectedSceneID.get());
}
