/*
 * Saves the stage as a StudioSet and builds it again from one. buildSet clears the stage, queues
 * the entries that the catalogs can supply and makes the cameras, while buildSomeObjects works off
 * the queue in batches, one per turn of the event loop. The queue, m_objectsToBuild, is shared
 * state: stageSet saves what still waits in it, isAsMade takes it into account and resetStage
 * empties it. Feed devices are remembered by object id until reconnectWallFeeds finds a running
 * feed for them.
 */
#include "Studio/VirtualStudioManager.h"

#include <algorithm>

namespace tessaroy::studio {

namespace {

// Names must match exactly, case included, and the first match wins. The pointer leads into the
// catalog itself, and buildOf keeps it in its closures, so the catalog must outlive them.
template<class Asset>
const Asset* catalogEntryNamed(const std::vector<Asset>& catalog, const QString& name)
{
    const auto found = std::ranges::find(catalog, name, &Asset::name);
    return found == catalog.end() ? nullptr : &*found;
}

// Writes only what differs: every write moves the node, and a builder may have turned the node
// itself (a flat piece) where the object's own value stayed.
template<class T>
void restore(platform::Published<T>& property, const T& stored)
{
    if (property.get() != stored)
        property = stored;
}

} // namespace

void VirtualStudioManager::addDefaultCamera()
{
    auto camera = std::make_shared<VirtualCamera>(QStringLiteral("Default Cam"), osg::Vec3d(0, 2, 5));
    m_defaultCameraID = camera->id;
    // Replaces the list without detaching the nodes of earlier cameras; resetStage does that
    // before calling here.
    virtualCameras = {camera};
    m_rootNode.addChild(camera->node);
    selectedCamera = camera;
}

// Cameras are compared by id alone, so moving or renaming the default camera does not change the
// answer. An empty camera list passes as well. Objects still waiting to be built count as a
// change.
bool VirtualStudioManager::isAsMade() const
{
    const auto& cameras = virtualCameras.get();
    const bool onlyDefaultCamera
        = std::ranges::all_of(cameras, [&](const auto& camera) { return camera->id == m_defaultCameraID; });
    return studioObjects->empty() && m_objectsToBuild.empty() && onlyDefaultCamera;
}

void VirtualStudioManager::resetStage()
{
    // Cancelled first, so a turn scheduled for the old set cannot work on the queue of the next
    // one.
    m_buildTurn.cancel();
    m_objectsToBuild.clear();
    restore(objectsStillToBuild, qsizetype(0));
    m_feedLoops.clear();
    m_wallFeedDevices.clear();
    // Nodes are taken out of the scene while the list still leads to them; the list is emptied
    // afterwards.
    for (const auto& object : studioObjects.get())
        platform::SceneNode(object->node).removeFromParent();
    studioObjects = std::vector<SharedStudioObject>();
    for (const auto& camera : virtualCameras.get())
        platform::SceneNode(camera->node).removeFromParent();
    selectedCamera = nullptr;
    addDefaultCamera();
}

StudioSet VirtualStudioManager::stageSet() const
{
    StudioSet set;
    for (const auto& object : studioObjects.get()) {
        StudioSet::Object stored {.kind = object->type,
            .catalogEntry = object->catalogEntry,
            .name = object->name,
            .position = object->position,
            .rotation = object->rotation,
            .scale = object->scale,
            .isVisible = object->isVisible,
            .isLocked = object->isLocked,
            .content = object->ledWallContentType,
            .feedDeviceID = std::nullopt};
        // A device is stored for LED walls only, and only if one is remembered; otherwise the
        // field stays nullopt.
        const auto device = m_wallFeedDevices.find(object->id);
        if (object->type.get() == StudioTool::ledWall && device != m_wallFeedDevices.end())
            stored.feedDeviceID = QString::fromStdString(device->second);
        set.objects.append(std::move(stored));
    }
    // Saving in the middle of a build keeps the entries not yet on the stage. With 4 of 10 built,
    // the set gets those 4 followed by the 6 waiting.
    for (const StudioSet::Object& coming : m_objectsToBuild)
        set.objects.append(coming);
    for (const auto& camera : virtualCameras.get())
        set.cameras.append({.id = camera->id,
            .name = camera->name,
            .position = camera->position,
            .rotation = camera->rotation,
            .focalLength = camera->focalLength,
            .isVisible = camera->isVisible});
    return set;
}

// Returns a closure that builds the object when called, or an empty one when the catalog has no
// such entry or the kind is select or camera. buildSet can therefore test an entry without
// building it.
VirtualStudioManager::ObjectBuild VirtualStudioManager::buildOf(const StudioSet::Object& stored)
{
    const QString& entry = stored.catalogEntry.name;
    const osg::Vec3d position = stored.position;
    switch (stored.kind) {
    case StudioTool::ledWall:
        if (const auto* asset = catalogEntryNamed(LEDWallAsset::predefinedWalls(), entry))
            return [this, asset, position] { return addLEDWall(*asset, position); };
        break;
    case StudioTool::setPiece:
        if (const auto* asset = catalogEntryNamed(SetPieceAsset::predefinedPieces(), entry)) {
            // The same asset can be built in two ways, so the stored flag decides which add method
            // is used.
            if (stored.catalogEntry.isSimpleShape)
                return [this, asset, position] { return addSetPieceFromAsset(*asset, position); };
            return [this, asset, position] { return addSetPiece(*asset, position); };
        }
        break;
    case StudioTool::light:
        if (const auto* asset = catalogEntryNamed(LightAsset::predefinedLights(), entry))
            return [this, asset, position] { return addLight(*asset, position); };
        break;
    case StudioTool::staging:
        if (const auto* asset = catalogEntryNamed(StagingAsset::predefinedStaging(), entry))
            return [this, asset, position] { return addStagingEquipment(*asset, position); };
        break;
    case StudioTool::select:
    case StudioTool::camera:
        break;
    }
    return {};
}

// Returns the entries that could not be matched to a catalog. Objects may still be missing from
// the stage at that point, as only the first batch is built before the return.
QList<StudioSet::Object> VirtualStudioManager::buildSet(const StudioSet& set)
{
    resetStage();
    QList<StudioSet::Object> leftOut;
    for (const StudioSet::Object& stored : set.objects) {
        if (buildOf(stored))
            m_objectsToBuild.push_back(stored);
        else
            leftOut.append(stored);
    }
    buildSomeObjects();
    // Takes out the default camera that resetStage has just added; the cameras of the set replace
    // it.
    for (const auto& camera : virtualCameras.get())
        platform::SceneNode(camera->node).removeFromParent();
    std::vector<SharedVirtualCamera> cameras;
    for (const StudioSet::Camera& stored : set.cameras) {
        auto camera = std::make_shared<VirtualCamera>(stored.name, stored.position, stored.id);
        restore(camera->rotation, stored.rotation);
        restore(camera->focalLength, stored.focalLength);
        restore(camera->isVisible, stored.isVisible);
        camera->updateTransform();
        m_rootNode.addChild(camera->node);
        cameras.push_back(std::move(camera));
    }
    // Cleared before the list changes, so the selection does not point to a camera that has left
    // it. A set without cameras ends with none selected.
    selectedCamera = nullptr;
    virtualCameras = cameras;
    if (!cameras.empty())
        selectedCamera = cameras.front();
    return leftOut;
}

void VirtualStudioManager::buildSomeObjects()
{
    for (qsizetype built = 0; built < objectsBuiltPerTurn && !m_objectsToBuild.empty(); ++built) {
        // Taken off the queue before it is built, so the entry is not both waiting and on the
        // stage, where stageSet would save it twice.
        const StudioSet::Object stored = std::move(m_objectsToBuild.front());
        m_objectsToBuild.pop_front();
        // buildSet queued only entries with a non-empty build, so the result can be called without
        // a check.
        const SharedStudioObject object = buildOf(stored)();
        restore(object->name, stored.name);
        restore(object->rotation, stored.rotation);
        restore(object->scale, stored.scale);
        restore(object->isVisible, stored.isVisible);
        restore(object->isLocked, stored.isLocked);
        restore(object->ledWallContentType, stored.content);
        // Filed under the new object's id, since a stored object carries none.
        if (stored.feedDeviceID)
            m_wallFeedDevices[object->id] = stored.feedDeviceID->toStdString();
    }
    restore(objectsStillToBuild, qsizetype(m_objectsToBuild.size()));
    // A later turn of the loop, so the window draws and answers between steps.
    if (!m_objectsToBuild.empty())
        m_buildTurn = m_scheduler.scheduleOnce(std::chrono::nanoseconds(0), [this] { buildSomeObjects(); });
}

// Can be called repeatedly. A wall or device that is not found is skipped and its entry stays in
// the table, so a later call can still connect it.
void VirtualStudioManager::reconnectWallFeeds(
    const std::vector<std::shared_ptr<devices::CameraFeed>>& runningFeeds)
{
    // A copy: starting a feed writes the table.
    const auto walls = m_wallFeedDevices;
    for (const auto& [wallID, device] : walls) {
        const auto& objects = studioObjects.get();
        const auto wall = std::ranges::find(objects, wallID, [](const auto& object) { return object->id; });
        const auto feed = std::ranges::find_if(
            runningFeeds, [&](const auto& each) { return each && each->deviceInfo.deviceID == device; });
        if (wall == objects.end() || feed == runningFeeds.end())
            continue;
        // A wall already showing this very feed is left running instead of being restarted.
        if (const LEDWallFeedLoop* loop = feedLoopOf(*wall); loop && loop->feed() == *feed)
            continue;
        startLEDWallFeed(*wall, *feed);
    }
}

} // namespace tessaroy::studio
