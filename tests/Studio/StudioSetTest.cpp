// The studio set a project keeps: its record read back as written or refused whole, and a stage
// built again from it in another stage, walls fed once their camera runs.
#include "Studio/StudioSet.h"
#include "Studio/VirtualStudioManager.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::studio;

namespace {

devices::CameraDeviceInfo setCamera(const char* device)
{
    devices::CameraDeviceInfo info;
    info.id = info.deviceID = device;
    info.displayName = "Camera";
    return info;
}

void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, const char* what)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 1e-5) << what << " axis " << axis;
}

// A set with every field off its default.
StudioSet fullSet()
{
    StudioSet set;
    set.objects.append({.kind = StudioTool::ledWall,
        .catalogEntry = {"Broadcast Main (16:9)"},
        .name = "Wall «A»",
        .position = {0.5, 2.25, -5},
        .rotation = {0, 0.3, 0},
        .scale = {1.5, 1, 1},
        .isVisible = false,
        .isLocked = true,
        .content = LEDWallContentType::cameraFeed,
        .feedDeviceID = QStringLiteral("usb-1")});
    set.objects.append({.kind = StudioTool::setPiece,
        .catalogEntry = {"Desk", true},
        .name = "Desk",
        .position = {},
        .rotation = {},
        .scale = {1, 1, 1},
        .isVisible = true,
        .isLocked = false,
        .content = LEDWallContentType::none,
        .feedDeviceID = std::nullopt});
    set.cameras.append({.id = QUuid::createUuid(),
        .name = "Cam 1",
        .position = {1, 2, 3},
        .rotation = {-0.1, 0.2, 0},
        .focalLength = 35,
        .isVisible = false});
    set.programCameraID = set.cameras.front().id;
    return set;
}

} // namespace

TEST(StudioSetTest, ASetReadsBackAsWrittenAndABadOneIsRefusedWhole)
{
    const StudioSet set = fullSet();
    const auto back = StudioSet::fromJson(nlohmann::json::parse(set.toJson().dump()));
    ASSERT_TRUE(back) << back.error().description().toStdString();
    EXPECT_EQ(*back, set);

    const std::string camera = set.cameras.front().id.toString(QUuid::WithoutBraces).toStdString();
    const std::pair<const char*, std::function<void(nlohmann::json&)>> damages[] = {
        {"a newer version", [](auto& json) { json["version"] = 2; }},
        {"no objects", [](auto& json) { json.erase("objects"); }},
        {"an unknown kind", [](auto& json) { json["objects"][1]["kind"] = "tree"; }},
        {"a feed on a desk", [](auto& json) { json["objects"][1]["feedDeviceID"] = "usb-1"; }},
        {"a short vector",
            [](auto& json) {
                json["objects"][0]["position"] = {1, 2};
            }},
        {"a word for a number", [](auto& json) { json["objects"][0]["scale"][0] = "big"; }},
        {"a lens of no length", [](auto& json) { json["cameras"][0]["focalLength"] = 0; }},
        {"the same camera twice", [](auto& json) { json["cameras"].push_back(json["cameras"][0]); }},
        {"a bus camera off the stage",
            [](auto& json) {
                json["previewCameraID"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            }},
    };
    for (const auto& [damage, apply] : damages) {
        nlohmann::json json = set.toJson();
        apply(json);
        EXPECT_FALSE(StudioSet::fromJson(json)) << damage;
    }
}

TEST(StudioSetTest, AStageIsBuiltAgainFromItsSetWithItsWallsFed)
{
    auto feed = std::make_shared<devices::CameraFeed>(setCamera("usb-1"));
    VirtualStudioManager first;
    const auto wall = first.addLEDWall(LEDWallAsset::predefinedWalls()[0], {0, 2, -5});
    const auto desk = first.addSetPiece(SetPieceAsset::predefinedPieces()[0], {1, 0, -3});
    first.addSetPieceFromAsset(SetPieceAsset::predefinedPieces()[1], {-2, 0, 1});
    const auto light = first.addLight(LightAsset::predefinedLights()[0], {0, 5, 0});
    const auto staging = first.addStagingEquipment(StagingAsset::predefinedStaging()[0], {3, 0, 3});
    desk->rotation = osg::Vec3d(0, 1.25, 0);
    desk->scale = osg::Vec3d(2, 1, 0.5);
    light->name = QStringLiteral("Key");
    staging->isLocked = true;
    first.virtualCameras->front()->position = osg::Vec3d(4, 1.5, 6);
    first.virtualCameras->front()->rotation = osg::Vec3d(-0.2, 0.7, 0);
    first.virtualCameras->front()->focalLength = 85;
    first.startLEDWallFeed(wall, feed);
    const StudioSet set = first.stageSet();
    ASSERT_EQ(set.objects.size(), 5);
    EXPECT_EQ(set.objects[0].feedDeviceID, QStringLiteral("usb-1"));

    VirtualStudioManager second;
    second.addLEDWall(LEDWallAsset::predefinedWalls()[1], {9, 9, 9});
    EXPECT_TRUE(second.buildSet(set).isEmpty());
    EXPECT_EQ(second.stageSet(), set);
    const auto& objects = second.studioObjects.get();
    ASSERT_EQ(objects.size(), 5u) << "what the stage held before is gone";
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const auto& original = first.studioObjects->at(index);
        EXPECT_EQ(objects[index]->type.get(), original->type.get());
        EXPECT_EQ(objects[index]->catalogEntry, original->catalogEntry);
        expectNear(objects[index]->node.position(), original->node.position(), "node position");
        expectNear(objects[index]->node.eulerAngles(), original->node.eulerAngles(), "node rotation");
        expectNear(objects[index]->node.scale(), original->node.scale(), "node scale");
    }
    EXPECT_TRUE(objects[2]->catalogEntry.isSimpleShape);
    ASSERT_EQ(second.virtualCameras->size(), 1u);
    const auto& camera = second.virtualCameras->front();
    EXPECT_EQ(camera->id, first.virtualCameras->front()->id);
    expectNear(camera->node.position(), {4, 1.5, 6}, "camera position");
    expectNear(camera->node.eulerAngles(), {-0.2, 0.7, 0}, "camera rotation");
    EXPECT_EQ(camera->focalLength.get(), 85);

    // The wall waits for its camera, then shows it.
    EXPECT_EQ(second.feedLoopOf(objects[0]), nullptr);
    second.reconnectWallFeeds({std::make_shared<devices::CameraFeed>(setCamera("usb-2"))});
    EXPECT_EQ(second.feedLoopOf(objects[0]), nullptr);
    second.reconnectWallFeeds({feed});
    ASSERT_NE(second.feedLoopOf(objects[0]), nullptr);
    EXPECT_EQ(objects[0]->connectedCameraFeedID.get(), feed->id);
    EXPECT_EQ(second.stageSet(), set) << "a fed wall keeps its camera";
}

TEST(StudioSetTest, AnObjectNoCatalogBuildsIsLeftOutAndAResetStageIsANewOne)
{
    StudioSet set = fullSet();
    set.objects[1].catalogEntry.name = QStringLiteral("Hovercraft");
    set.objects.append(set.objects[0]);
    set.objects.back().kind = StudioTool::camera;
    set.objects.back().feedDeviceID = std::nullopt;
    ASSERT_TRUE(StudioSet::fromJson(set.toJson())) << "a kind no catalog builds is still a set";
    VirtualStudioManager stage;
    const auto leftOut = stage.buildSet(set);
    ASSERT_EQ(leftOut, (QList {set.objects[1], set.objects[2]}));
    ASSERT_EQ(stage.studioObjects->size(), 1u);
    EXPECT_EQ(stage.virtualCameras->front()->id, set.cameras.front().id);

    stage.startLEDWallFeed(
        stage.studioObjects->front(), std::make_shared<devices::CameraFeed>(setCamera("usb-1")));
    const auto wall = stage.studioObjects->front();
    stage.resetStage();
    EXPECT_TRUE(stage.studioObjects->empty());
    EXPECT_EQ(stage.feedLoopOf(wall), nullptr);
    EXPECT_FALSE(wall->node.parent()) << "the wall left the scene";
    ASSERT_EQ(stage.virtualCameras->size(), 1u);
    EXPECT_EQ(stage.virtualCameras->front()->name.get(), QStringLiteral("Default Cam"));
    EXPECT_EQ(stage.selectedCamera.get(), stage.virtualCameras->front());
}
