/*
 * Keeps the stage's lists and its scene graph in step: what is placed enters a published list and
 * hangs its node under the root, and what is deleted leaves both. Objects are built complete with
 * geometry and name before they join the stage. Wall feeds run in loops held here, one per wall,
 * which share a count of the stage's watchers. Deleting an object ends its feed by the same path
 * as stopping the feed directly.
 */
#include "Studio/VirtualStudioManager.h"

#include "Studio/LEDWallBuilder.h"
#include "Studio/StageSetup.h"
#include "Studio/StudioConsoleText.h"

#include "Platform/Log/Console.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"

#include <algorithm>

namespace tessaroy::studio {

namespace {

// Serves the console report only. It looks at direct children, not deeper, and the match is
// case-sensitive.
bool hasHighlightChild(const platform::SceneNode& node)
{
    const auto children = node.children();
    return std::ranges::any_of(children, [](const auto& child) { return child.name().contains(QLatin1String("highlight")); });
}

} // namespace

VirtualStudioManager::VirtualStudioManager()
    : VirtualStudioManager(platform::SystemHostClock::shared(), platform::QtScheduler::shared())
{
}

VirtualStudioManager::VirtualStudioManager(const platform::HostClock& clock, platform::Scheduler& scheduler)
    : m_clock(clock)
    , m_scheduler(scheduler)
    , m_floorNode(stage::makeFloor())
{
    m_rootNode.addChild(m_floorNode);
    // The grid hangs under the floor node, not the root, so it follows the floor.
    stage::addGrid(m_floorNode);
    m_rootNode.addChild(stage::makeAmbientLight());

    addDefaultCamera();
}

VirtualStudioManager::~VirtualStudioManager() = default;

void VirtualStudioManager::selectCamera(const SharedVirtualCamera& camera)
{
    // A null camera is allowed: the test before the id comparison keeps it from being
    // dereferenced, every listed camera goes inactive and the selection becomes empty.
    for (const auto& each : virtualCameras.get())
        each->isActive = camera && each->id == camera->id;
    selectedCamera = camera;
}

void VirtualStudioManager::addObjectToStage(const SharedStudioObject& object)
{
    // The list is changed in a copy and assigned back whole, so adding an object is one change of
    // the published value.
    auto objects = studioObjects.get();
    objects.push_back(object);
    studioObjects = std::move(objects);
    m_rootNode.addChild(object->node);
}

VirtualStudioManager::SharedStudioObject VirtualStudioManager::addLEDWall(
    const LEDWallAsset& asset, const osg::Vec3d& position)
{
    auto object = std::make_shared<StudioObject>(asset.name, StudioTool::ledWall, position);
    object->catalogEntry = {asset.name};
    // A second handle to the object's own scene node: the group and the name given to it here
    // belong to the object.
    platform::SceneNode node = object->node;
    node.addChild(buildLEDWallGroup(asset.name, asset.width, asset.height));
    node.setName(asset.name + QStringLiteral("_ledwall"));
    object->optimizeLEDWallForVideo();
    addObjectToStage(object);
    // Comes after the wall's group has been added, since the highlight is set up for geometry that
    // already exists.
    object->setupHighlightAfterGeometry();

    platform::console(QStringLiteral("➕ Added Enhanced LED Wall: ") + asset.name + QStringLiteral(" at ") + consoleVectorText(position));
    platform::console(QStringLiteral("   - Size: ") + managerDecimalText(asset.width) + u'x' + managerDecimalText(asset.height) + u'm');
    platform::console("   - With realistic frame and support structure");
    platform::console(QStringLiteral("   - Highlight setup complete: ") + consoleFlag(hasHighlightChild(node)));
    return object;
}

VirtualStudioManager::SharedVirtualCamera VirtualStudioManager::addCamera(
    const CameraAsset& asset, const osg::Vec3d& position)
{
    auto camera = std::make_shared<VirtualCamera>(asset.name, position);
    // Through the property, which sets the lens: the two never disagree.
    camera->focalLength = asset.focalLength;
    auto cameras = virtualCameras.get();
    cameras.push_back(camera);
    virtualCameras = std::move(cameras);
    m_rootNode.addChild(camera->node);
    return camera;
}

VirtualStudioManager::SharedStudioObject VirtualStudioManager::addSetPieceFromAsset(
    const SetPieceAsset& asset, const osg::Vec3d& position)
{
    const osg::Vec3d& size = asset.size;
    // Picks the primitive by kind. Furniture and props leave the switch and get the box after it,
    // with its edges rounded by 0.05.
    auto geometry = [&] {
        switch (asset.subcategory) {
        case SetPieceSubcategory::ledWalls: return platform::SceneGeometry::plane(size.x(), size.y());
        case SetPieceSubcategory::lighting:
            // A quarter of the longest side: a light of 2 by 1 by 0.4 gets 2 / 4 = 0.5.
            return platform::SceneGeometry::sphere(std::max({size.x(), size.y(), size.z()}) / 4);
        case SetPieceSubcategory::furniture:
        case SetPieceSubcategory::props: break;
        }
        return platform::SceneGeometry::box(size.x(), size.y(), size.z(), 0.05);
    }();
    platform::SceneMaterial material;
    material.diffuseColor = asset.color();
    geometry.setFirstMaterial(material);

    auto object = std::make_shared<StudioObject>(asset.name, StudioTool::setPiece, position);
    object->catalogEntry = {asset.name, true};
    platform::SceneNode node = object->node;
    if (asset.subcategory == SetPieceSubcategory::ledWalls) {
        // A wall's screen is a plane about its centre, upright and facing +z: raised by half its
        // height it stands on the floor point, as every piece does, with no turn of its own.
        platform::SceneNode screen;
        screen.setGeometry(geometry);
        // For a height of 3 the centre sits at 1.5, so the lower edge is at 0 on the object's
        // node.
        screen.setPosition({0, size.y() / 2, 0});
        node.addChild(screen);
    } else {
        node.setGeometry(geometry);
    }
    node.setName(asset.name);
    object->setupHighlightAfterGeometry();
    addObjectToStage(object);
    platform::console(QStringLiteral("➕ Added Set Piece from Asset: ") + asset.name + QStringLiteral(" at ") + consoleVectorText(position));
    return object;
}

VirtualStudioManager::SharedStudioObject VirtualStudioManager::getObject(const platform::SceneNode& node) const
{
    // Climbs from the given node to the root and returns at the first node that belongs to an
    // object. A part of an LED wall, for instance, is no object's node itself, but its ancestors
    // lead to the wall's node. Past the root there is no parent, and the loop ends with no object
    // found.
    for (std::optional<platform::SceneNode> n = node; n; n = n->parent()) {
        for (const auto& object : studioObjects.get()) {
            if (object->node == *n)
                return object;
        }
    }
    return nullptr;
}

void VirtualStudioManager::deleteObject(SharedStudioObject object)
{
    platform::console(QStringLiteral("🗑️ Deleting object: ") + object->name.get());
    platform::SceneNode(object->node).removeFromParent();
    // Called for every kind of object; for one without a feed it finds nothing to remove and
    // leaves the object's content alone.
    stopLEDWallFeed(object);

    auto objects = studioObjects.get();
    // Matched by id, not by pointer. The parameter's own share keeps the object alive after it
    // leaves the list, as its type and id are still read below.
    std::erase_if(objects, [&](const auto& each) { return each->id == object->id; });
    studioObjects = std::move(objects);

    if (object->type.get() == StudioTool::camera) {
        // The cameras leave the scene with the list, or they would go on rendering.
        auto cameras = virtualCameras.get();
        // The predicate also detaches the node of each camera it removes. That works because it is
        // called exactly once per element.
        std::erase_if(cameras, [&](const auto& camera) {
            if (camera->id != object->id)
                return false;
            platform::SceneNode(camera->node).removeFromParent();
            return true;
        });
        virtualCameras = std::move(cameras);
    }
    platform::console(QStringLiteral("✅ Object deleted. Remaining objects: ") + QString::number(studioObjects->size()));
}

void VirtualStudioManager::updateObjectTransform(const SharedStudioObject& object, const platform::SceneNode& node)
{
    const auto& objects = studioObjects.get();
    // The object is looked up by id and the one on the stage is written; an id that is not on the
    // stage changes nothing.
    const auto found = std::ranges::find_if(objects, [&](const auto& each) { return each->id == object->id; });
    if (found == objects.end())
        return;
    // Read all first: each write puts the object's whole transform on its node.
    const osg::Vec3d position = node.position();
    // Read after the position had been written, this would return the object's old rotation
    // instead of the node's new one.
    const osg::Vec3d rotation = node.eulerAngles();
    const osg::Vec3d scale = node.scale();
    (*found)->position = position;
    (*found)->rotation = rotation;
    (*found)->scale = scale;
}

std::optional<osg::Vec3d> VirtualStudioManager::worldPosition(double x, double y, const platform::SceneViewpoint& view)
{
    return view.floorPoint(x, y);
}

VirtualStudioManager::StageWatch VirtualStudioManager::watchStage()
{
    // Only the step from 0 to 1 wakes the loops: a second watch raises the count to 2 and tells
    // nobody, and once all are released the next one wakes them again. The count is raised first,
    // so a loop that reads it in lookStarted finds the stage watched.
    if (++*m_watchers == 1) {
        for (const auto& loop : m_feedLoops)
            loop->lookStarted();
    }
    // The pointer is null, yet its deleter still runs when the last copy goes, so copies of one
    // watch count once. A held watch therefore tests as false and must not be checked like an
    // ordinary pointer.
    return StageWatch(nullptr, [watchers = m_watchers](void*) { --*watchers; });
}

void VirtualStudioManager::startLEDWallFeed(const SharedStudioObject& wall, std::shared_ptr<devices::CameraFeed> feed)
{
    // Ends an earlier feed first, so a wall never has two loops. It also erases the wall's device
    // entry, so it must come before the entry is written below.
    stopLEDWallFeed(wall);
    // Known before the wall announces its feed, so whoever reads the set then finds the camera.
    m_wallFeedDevices[wall->id] = feed->deviceInfo.deviceID;
    wall->connectCameraFeed(feed->id);
    wall->optimizeLEDWallForVideo();
    // The feed is moved away here, so its id and device have to be read before this.
    m_feedLoops.push_back(
        std::make_unique<LEDWallFeedLoop>(wall, std::move(feed), m_watchers, m_clock, m_scheduler));
}

void VirtualStudioManager::stopLEDWallFeed(const SharedStudioObject& wall)
{
    m_wallFeedDevices.erase(wall->id);
    // Loops are matched by the wall object itself, the device entry above by its id. The wall's
    // content is cleared only if a loop was really removed.
    const auto removed = std::erase_if(m_feedLoops, [&](const auto& loop) { return loop->wall() == wall; });
    if (removed > 0)
        wall->clearLEDWallCameraFeedContent();
}

// The loop stays owned by the manager: the pointer is good until this wall's feed is stopped or
// replaced. Starting other walls' feeds does not move it, as the list holds pointers.
LEDWallFeedLoop* VirtualStudioManager::feedLoopOf(const SharedStudioObject& wall) const
{
    const auto found = std::ranges::find_if(m_feedLoops, [&](const auto& loop) { return loop->wall() == wall; });
    return found == m_feedLoops.end() ? nullptr : found->get();
}

} // namespace tessaroy::studio
