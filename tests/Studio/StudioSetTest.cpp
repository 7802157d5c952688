// The studio set a project keeps: its record read back as written or refused whole, held to the
// stage's bounds, and a stage built again from it in another stage, walls fed once their camera
// runs, a large set a few objects per turn of the loop.
#include "Studio/StudioSet.h"
#include "Studio/StudioBounds.h"
#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::studio;

namespace {

// Gives both identifiers the same text, so a wall that remembers "usb-1" can be matched with a
// feed made from this camera.
devices::CameraDeviceInfo setCamera(const char* device)
{
    devices::CameraDeviceInfo info;
    info.id = info.deviceID = device;
    info.displayName = "Camera";
    return info;
}

// Compares each axis with a small tolerance, since a pose read back from a scene node may differ
// from the one written by rounding.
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
    // The second object is the plain counterpart to the fed wall: no feed and an entry marked as a
    // simple shape. The tests below damage it by its index, so the order of the two matters.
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
    // The program camera has to be one of the set's own cameras, or reading the set back is
    // refused.
    set.programCameraID = set.cameras.front().id;
    return set;
}

} // namespace

TEST(StudioSetTest, ASetReadsBackAsWrittenAndABadOneIsRefusedWhole)
{
    const StudioSet set = fullSet();
    // Going through dump and parse sends the values through real text, so a number or a character
    // that text would not carry exactly breaks the equality below.
    const auto back = StudioSet::fromJson(nlohmann::json::parse(set.toJson().dump()));
    ASSERT_TRUE(back) << back.error().description().toStdString();
    EXPECT_EQ(*back, set);

    const std::string camera = set.cameras.front().id.toString(QUuid::WithoutBraces).toStdString();
    // Each entry does a single kind of damage to an otherwise valid set, so a refusal can be put
    // down to that damage alone.
    const std::pair<const char*, std::function<void(nlohmann::json&)>> damages[] = {
        {"a newer version", [](auto& json) { json["version"] = 2; }},
        {"no objects", [](auto& json) { json.erase("objects"); }},
        {"an unknown kind", [](auto& json) { json["objects"][1]["kind"] = "tree"; }},
        {"a feed on a desk", [](auto& json) { json["objects"][1]["feedDeviceID"] = "usb-1"; }},
        {"a short vector",
            [](auto& json) {
                // The JSON library turns this braced list into an array of two numbers, one short
                // of the three a position needs.
                json["objects"][0]["position"] = {1, 2};
            }},
        {"a word for a number", [](auto& json) { json["objects"][0]["scale"][0] = "big"; }},
        {"a lens of no length", [](auto& json) { json["cameras"][0]["focalLength"] = 0; }},
        {"the same camera twice", [](auto& json) { json["cameras"].push_back(json["cameras"][0]); }},
        {"a bus camera off the stage",
            [](auto& json) {
                // The id is a well-formed UUID, so what gets the set refused is that no camera in
                // it bears that id.
                json["previewCameraID"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            }},
    };
    for (const auto& [damage, apply] : damages) {
        // Written afresh on each pass so that one damage does not carry over into the next.
        nlohmann::json json = set.toJson();
        apply(json);
        EXPECT_FALSE(StudioSet::fromJson(json)) << damage;
    }
}

TEST(StudioSetTest, ASetOfMoreThanAStageHoldsIsRefusedNamingTheLimit)
{
    const StudioSet set = fullSet();
    const auto withObjects = [&](qsizetype count) {
        nlohmann::json json = set.toJson();
        // This must be a copy: the next line replaces the array the wall came from, and a
        // reference into it would dangle.
        const nlohmann::json wall = json["objects"][0];
        json["objects"] = nlohmann::json::array();
        for (qsizetype index = 0; index < count; ++index)
            json["objects"].push_back(wall);
        return json;
    };
    // Objects and cameras count against one shared limit. The full set has one camera, so there is
    // room for the limit less one object, and one wall more is refused.
    const qsizetype room = StudioBounds::largestItemCount - set.cameras.size();
    EXPECT_TRUE(StudioSet::fromJson(withObjects(room))) << "objects and cameras up to the limit";
    const auto full = StudioSet::fromJson(withObjects(room + 1));
    ASSERT_FALSE(full);
    // The message has to state the limit in plain digits, so that whoever reads the refusal learns
    // how much a stage may hold.
    EXPECT_TRUE(full.error().description().contains(QString::number(StudioBounds::largestItemCount)))
        << full.error().description().toStdString();
    EXPECT_FALSE(StudioSet::fromJson(withObjects(20'000))) << "twenty thousand walls";
}

TEST(StudioSetTest, PositionsScalesAndLensesBeyondTheBoundsAreBroughtWithinThem)
{
    using Bounds = StudioBounds;
    // One value pushed out of range, the check for where it must end up, and whether the item
    // touched is the camera or the first object, which decides the name expected in the report.
    struct Case {
        const char* damage;
        std::function<void(StudioSet&)> apply;
        std::function<bool(const StudioSet&)> isWithin;
        bool onCamera;
    };
    const Case cases[] = {
        {"a scale of 1e308",
            [](auto& set) {
                // The y axis stays at 1 in both the damage and the check, which shows that axes
                // are limited one by one and the scale is not shrunk as a whole.
                set.objects[0].scale = {1e308, 1, 1e308};
            },
            [](const auto& set) {
                return set.objects[0].scale == osg::Vec3d(Bounds::largestScale, 1, Bounds::largestScale);
            },
            false},
        {"a scale of 0",
            [](auto& set) {
                // A negative scale goes to the smallest allowed value as zero does; its size is
                // not kept by dropping the sign.
                set.objects[0].scale = {0, -2, 1};
            },
            [](const auto& set) {
                return set.objects[0].scale == osg::Vec3d(Bounds::smallestScale, Bounds::smallestScale, 1);
            },
            false},
        {"a position of 1e300",
            [](auto& set) {
                set.objects[0].position = {1e300, 2, -1e300};
            },
            [](const auto& set) {
                return set.objects[0].position
                    == osg::Vec3d(Bounds::positionLimit, 2, -Bounds::positionLimit);
            },
            false},
        {"a camera far away",
            [](auto& set) {
                set.cameras[0].position = {0, -1e300, 0};
            },
            [](const auto& set) {
                return set.cameras[0].position == osg::Vec3d(0, -Bounds::positionLimit, 0);
            },
            true},
        {"a lens of 1e-300 mm", [](auto& set) { set.cameras[0].focalLength = 1e-300; },
            [](const auto& set) { return set.cameras[0].focalLength == Bounds::shortestFocalLength; }, true},
        {"a lens of 1e308 mm", [](auto& set) { set.cameras[0].focalLength = 1e308; },
            [](const auto& set) { return set.cameras[0].focalLength == Bounds::longestFocalLength; }, true},
    };
    for (const Case& each : cases) {
        StudioSet set = fullSet();
        each.apply(set);
        // Reading accepts finite values however large and leaves them as they are; bringing them
        // within bounds is a separate call. A focal length of 0 is refused while reading, yet
        // 1e-300 passes and is raised here.
        auto read = StudioSet::fromJson(nlohmann::json::parse(set.toJson().dump()));
        ASSERT_TRUE(read) << each.damage << " is a set still";
        // The returned list names the items that were changed. An item appears once even when two
        // of its axes were out of range, as in the first case.
        const QStringList brought = read->bringWithinBounds();
        EXPECT_TRUE(each.isWithin(*read)) << each.damage;
        EXPECT_EQ(brought, QStringList {each.onCamera ? set.cameras[0].name : set.objects[0].name})
            << each.damage;
    }
    const StudioSet within = fullSet();
    StudioSet kept = within;
    EXPECT_TRUE(kept.bringWithinBounds().isEmpty());
    EXPECT_EQ(kept, within) << "a set within the bounds stays as it is";
}

TEST(StudioSetTest, AStageIsBuiltAgainFromItsSetWithItsWallsFed)
{
    // The feed is shared between both stages: the first shows it at once, the second gets it only
    // after its set is built.
    auto feed = std::make_shared<devices::CameraFeed>(setCamera("usb-1"));
    VirtualStudioManager first;
    const auto wall = first.addLEDWall(LEDWallAsset::predefinedWalls()[0], {0, 2, -5});
    const auto desk = first.addSetPiece(SetPieceAsset::predefinedPieces()[0], {1, 0, -3});
    // Added by the other route, which marks the catalog entry as a simple shape. That mark has to
    // survive the set, or the second stage would build the piece the wrong way.
    first.addSetPieceFromAsset(SetPieceAsset::predefinedPieces()[1], {-2, 0, 1});
    const auto light = first.addLight(LightAsset::predefinedLights()[0], {0, 5, 0});
    const auto staging = first.addStagingEquipment(StagingAsset::predefinedStaging()[0], {3, 0, 3});
    desk->rotation = osg::Vec3d(0, 1.25, 0);
    desk->scale = osg::Vec3d(2, 1, 0.5);
    light->name = QStringLiteral("Key");
    staging->isLocked = true;
    // No camera was added: a new manager already has one, and its pose is changed here so that a
    // default one in the second stage would be noticed.
    first.virtualCameras->front()->position = osg::Vec3d(4, 1.5, 6);
    first.virtualCameras->front()->rotation = osg::Vec3d(-0.2, 0.7, 0);
    first.virtualCameras->front()->focalLength = 85;
    first.startLEDWallFeed(wall, feed);
    const StudioSet set = first.stageSet();
    ASSERT_EQ(set.objects.size(), 5);
    // The set stores the device's identifier, which is what a later feed from the same camera can
    // be matched by.
    EXPECT_EQ(set.objects[0].feedDeviceID, QStringLiteral("usb-1"));

    VirtualStudioManager second;
    // A wall from another entry at another place stands in the way, so that building the set has
    // to clear the stage and not add to it.
    second.addLEDWall(LEDWallAsset::predefinedWalls()[1], {9, 9, 9});
    EXPECT_TRUE(second.buildSet(set).isEmpty());
    EXPECT_EQ(second.stageSet(), set);
    const auto& objects = second.studioObjects.get();
    ASSERT_EQ(objects.size(), 5u) << "what the stage held before is gone";
    for (std::size_t index = 0; index < objects.size(); ++index) {
        // The scene nodes are compared besides the stored values, since a stage could hold the
        // right numbers and still show its objects elsewhere.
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
    // Cameras keep their ids across the rebuild, because the set refers to its program and preview
    // cameras by id.
    EXPECT_EQ(camera->id, first.virtualCameras->front()->id);
    expectNear(camera->node.position(), {4, 1.5, 6}, "camera position");
    expectNear(camera->node.eulerAngles(), {-0.2, 0.7, 0}, "camera rotation");
    EXPECT_EQ(camera->focalLength.get(), 85);

    // The wall waits for its camera, then shows it.
    EXPECT_EQ(second.feedLoopOf(objects[0]), nullptr);
    // A feed from another device must leave the wall waiting; it does not take whatever camera is
    // offered.
    second.reconnectWallFeeds({std::make_shared<devices::CameraFeed>(setCamera("usb-2"))});
    EXPECT_EQ(second.feedLoopOf(objects[0]), nullptr);
    second.reconnectWallFeeds({feed});
    ASSERT_NE(second.feedLoopOf(objects[0]), nullptr);
    EXPECT_EQ(objects[0]->connectedCameraFeedID.get(), feed->id);
    // The set was equal before the feed ran as well, so a waiting wall reports the same device as
    // a fed one and saving early does not lose it.
    EXPECT_EQ(second.stageSet(), set) << "a fed wall keeps its camera";
}

TEST(StudioSetTest, AnObjectNoCatalogBuildsIsLeftOutAndAResetStageIsANewOne)
{
    StudioSet set = fullSet();
    set.objects[1].catalogEntry.name = QStringLiteral("Hovercraft");
    // The third object is a wall relabelled as a camera, a known kind that is not built from an
    // object entry. Its feed is cleared because a feed on something other than a wall would get
    // the whole set refused.
    set.objects.append(set.objects[0]);
    set.objects.back().kind = StudioTool::camera;
    set.objects.back().feedDeviceID = std::nullopt;
    ASSERT_TRUE(StudioSet::fromJson(set.toJson())) << "a kind no catalog builds is still a set";
    VirtualStudioManager stage;
    const auto leftOut = stage.buildSet(set);
    // The build goes on past what it cannot make and returns those objects in the set's order, so
    // the caller can say what is absent.
    ASSERT_EQ(leftOut, (QList {set.objects[1], set.objects[2]}));
    ASSERT_EQ(stage.studioObjects->size(), 1u);
    EXPECT_EQ(stage.virtualCameras->front()->id, set.cameras.front().id);

    stage.startLEDWallFeed(
        stage.studioObjects->front(), std::make_shared<devices::CameraFeed>(setCamera("usb-1")));
    // This copy of the pointer keeps the wall alive after the stage lets go of it, so its feed and
    // its node can still be looked at.
    const auto wall = stage.studioObjects->front();
    stage.resetStage();
    EXPECT_TRUE(stage.studioObjects->empty());
    EXPECT_EQ(stage.feedLoopOf(wall), nullptr);
    EXPECT_FALSE(wall->node.parent()) << "the wall left the scene";
    ASSERT_EQ(stage.virtualCameras->size(), 1u);
    EXPECT_EQ(stage.virtualCameras->front()->name.get(), QStringLiteral("Default Cam"));
    // The selection must move to the new default camera; otherwise it would go on pointing at one
    // that is no longer on the stage.
    EXPECT_EQ(stage.selectedCamera.get(), stage.virtualCameras->front());
}

TEST(StudioSetTest, ALargeSetIsBuiltAFewObjectsPerTurnAndReadsBackWholeMeanwhile)
{
    const qsizetype perTurn = VirtualStudioManager::objectsBuiltPerTurn;
    StudioSet set = fullSet();
    StudioSet::Object desk = set.objects[1];
    // The entry's name is taken from the catalog itself, so that each desk can be built and none
    // is left out of the counts below.
    desk.catalogEntry = {SetPieceAsset::predefinedPieces()[0].name, true};
    set.objects.removeLast();
    // The desks fill the set up to three full turns and seven more; the wall appended after them
    // makes eight for the last turn.
    while (set.objects.size() < 3 * perTurn + 7) {
        set.objects.append(desk);
        set.objects.back().name = QStringLiteral("Desk %1").arg(set.objects.size());
    }
    set.objects.append(set.objects.front()); // a fed wall among the last
    set.previewCameraID = set.programCameraID = std::nullopt;

    platform::ManualClock clock;
    VirtualStudioManager stage(clock, clock);
    // Notes how many objects stand each time the remaining count changes. This also fixes the
    // order: the objects of a turn are on the stage before the count is announced.
    std::vector<std::size_t> builtAfterEachTurn;
    // Declared after the stage and the list its callback uses, so it is destroyed first and the
    // callback cannot run on either once they are gone.
    platform::SubscriptionBag turns;
    turns += stage.objectsStillToBuild.didChange.connect(
        [&](const auto&) { builtAfterEachTurn.push_back(stage.studioObjects->size()); });
    EXPECT_TRUE(stage.buildSet(set).isEmpty());
    EXPECT_EQ(stage.studioObjects->size(), std::size_t(perTurn)) << "one turn's worth at once";
    EXPECT_EQ(stage.objectsStillToBuild.get(), set.objects.size() - perTurn);
    EXPECT_EQ(stage.virtualCameras->front()->id, set.cameras.front().id) << "the cameras stand at once";
    EXPECT_EQ(stage.stageSet(), set) << "a set half built is saved whole";

    // No time has to pass: advancing by zero runs the turns that are due, including each one
    // queued by the turn before it, until the build is done.
    clock.advance(std::chrono::nanoseconds(0));
    // If a turn built 10 objects, the set would hold 38 and the counts would read 10, 20, 30 and
    // 38. The first is noted during buildSet itself, the other three while the clock is advanced.
    const std::vector<std::size_t> expected {std::size_t(perTurn), std::size_t(2 * perTurn),
        std::size_t(3 * perTurn), std::size_t(set.objects.size())};
    EXPECT_EQ(builtAfterEachTurn, expected);
    EXPECT_EQ(stage.objectsStillToBuild.get(), 0);
    EXPECT_EQ(stage.stageSet(), set);
    stage.reconnectWallFeeds({std::make_shared<devices::CameraFeed>(setCamera("usb-1"))});
    EXPECT_NE(stage.feedLoopOf(stage.studioObjects->back()), nullptr) << "a wall built last is fed too";

    // A stage reset halfway stops the build.
    stage.buildSet(set);
    // The reset has to drop the first turn's objects, the ones still waiting and the queued turn.
    // A turn left behind would put objects on the emptied stage, and waiting ones would still show
    // up in the saved set.
    stage.resetStage();
    clock.advance(std::chrono::nanoseconds(0));
    EXPECT_TRUE(stage.studioObjects->empty());
    EXPECT_TRUE(stage.stageSet().objects.isEmpty());
    EXPECT_EQ(clock.pendingTimerCount(), 0u);
}
