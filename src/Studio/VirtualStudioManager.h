// The virtual stage of a production: one scene with a floor, its grid, an ambient light and a
// default camera; the placed objects and the cameras in the order they were added, the selected
// camera, and the live feeds shown on LED walls. Owned by the production manager; main thread only.
#pragma once

#include "Studio/LEDWallFeedLoop.h"
#include "Studio/StudioAssets.h"
#include "Studio/StudioObject.h"
#include "Studio/StudioSet.h"
#include "Studio/VirtualCamera.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Signal.h"
#include "Platform/Scene/SceneNode.h"
#include "Platform/Scene/SceneProjection.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tessaroy::studio {

class VirtualStudioManager : public platform::ObservableObject {
public:
    using SharedVirtualCamera = std::shared_ptr<VirtualCamera>;
    using SharedStudioObject = std::shared_ptr<StudioObject>;

    // The walls' feeds paced by the system's host clock and scheduler.
    VirtualStudioManager();
    // Paced by `clock` and `scheduler`, which outlive the stage.
    VirtualStudioManager(const platform::HostClock& clock, platform::Scheduler& scheduler);
    ~VirtualStudioManager();

    platform::Published<std::vector<SharedStudioObject>> studioObjects {this, {}};
    platform::Published<std::vector<SharedVirtualCamera>> virtualCameras {this, {}};
    platform::Published<SharedVirtualCamera> selectedCamera {this, nullptr};
    // The objects of the set being built that are not on the stage yet; 0 once it stands.
    platform::Published<qsizetype> objectsStillToBuild {this, 0};

    // A large set is built this many objects per turn of the event loop, so the window answers.
    static constexpr qsizetype objectsBuiltPerTurn = 25;

    // The scene's root node, parent of every object and camera node.
    const platform::SceneNode& scene() const { return m_rootNode; }

    // Marks only the given camera active (by id) and selects it, also when it is not in the list.
    void selectCamera(const SharedVirtualCamera& camera);

    // Each adding operation returns the object it placed.
    SharedStudioObject addLEDWall(const LEDWallAsset& asset, const osg::Vec3d& position);
    // A virtual camera with the asset's name and focal length; no studio object, selection unchanged.
    SharedVirtualCamera addCamera(const CameraAsset& asset, const osg::Vec3d& position);
    // A set piece as one coloured primitive centred on `position`.
    SharedStudioObject addSetPieceFromAsset(const SetPieceAsset& asset, const osg::Vec3d& position);
    // Objects standing at `position` in a group named after the asset, drawn from primitives.
    SharedStudioObject addSetPiece(const SetPieceAsset& asset, const osg::Vec3d& position);
    SharedStudioObject addLight(const LightAsset& asset, const osg::Vec3d& position);
    SharedStudioObject addStagingEquipment(const StagingAsset& asset, const osg::Vec3d& position);
    // The first catalog entry of the kind; nothing for select.
    void addObject(StudioTool type, const osg::Vec3d& position);

    // Selection is each object's flag; these set it through the object, which shows its outline.
    void selectObject(const SharedStudioObject& object);
    void selectObjects(const std::vector<SharedStudioObject>& objects);
    std::vector<SharedStudioObject> getSelectedObjects() const;
    void clearSelection();
    // Through deleteUnlockedObjects: a locked one stays.
    void deleteSelectedObjects();
    // A console report of every object's node and outline; selects the first object for 3 s.
    void testSelectionSystem();
    // Every outline built anew (hidden); the selection flags stay.
    void resetObjectHighlights();

    // The object whose node is `node` or its nearest ancestor's; none for the floor, grid, lights
    // and cameras.
    SharedStudioObject getObject(const platform::SceneNode& node) const;
    // Removes the object and its node; an object of kind camera takes the virtual cameras of its
    // id and their nodes with it, an LED wall its feed.
    // By value: the caller may hand an element of `studioObjects`, which this replaces.
    void deleteObject(SharedStudioObject object);
    // A screen's selection; it also names the screen a delete was asked on.
    using Selection = platform::Published<std::set<QUuid>>;
    // What every delete the user asks for goes through: each of `objects` that is not locked is
    // deleted, in their order; a locked one stays, and when any stayed, deletionRefused tells their
    // names with `askedOn`, so that only the screen the operator pressed on says so. Returns the
    // deleted ones. By value, as deleteObject: `objects` may be `studioObjects`.
    std::vector<SharedStudioObject> deleteUnlockedObjects(
        std::vector<SharedStudioObject> objects, const Selection* askedOn);
    platform::Signal<QStringList, const Selection*> deletionRefused;
    // How a screen tells a refusal of `lockedCount` objects.
    static QString deletionRefusalText(qsizetype lockedCount);
    void updateObjectTransform(const SharedStudioObject& object, const platform::SceneNode& node);
    platform::SceneNode node(const SharedStudioObject& object) const { return object->node; }
    void resetView() { selectedCamera = nullptr; }

    // The floor point under a view point; none when the ray runs parallel to the floor or climbs
    // away from it.
    static std::optional<osg::Vec3d> worldPosition(double x, double y, const platform::SceneViewpoint& view);

    // Who looks at the stage: a viewport while shown, a stage camera while a bus renders it. Held for
    // as long as the look lasts; while nobody holds one, walls convert and upload no pictures, and
    // a look starting puts each wall's newest picture up.
    using StageWatch = std::shared_ptr<void>;
    [[nodiscard]] StageWatch watchStage();
    bool isWatched() const { return *m_watchers > 0; }

    // Shows the feed's pictures on the wall until it is disconnected or deleted.
    void startLEDWallFeed(const SharedStudioObject& wall, std::shared_ptr<devices::CameraFeed> feed);
    void stopLEDWallFeed(const SharedStudioObject& wall);
    LEDWallFeedLoop* feedLoopOf(const SharedStudioObject& wall) const;

    // The stage as it was made: every object, camera and wall feed gone, the default camera back;
    // a set still being built stops.
    void resetStage();
    // No object on the stage or still to build, and no camera but the default one it was made with.
    bool isAsMade() const;
    // The objects and cameras as a saved set keeps them (no bus cameras: the stage knows no buses),
    // the objects still to build after those built.
    StudioSet stageSet() const;
    // Resets the stage and builds `set` on it: its cameras and the first objectsBuiltPerTurn
    // objects at once, the rest in later turns of the scheduler (objectsStillToBuild counts them
    // down). Returns the objects whose catalog entry this version does not have, which are left
    // out. A wall's feed starts once its camera is among the running feeds (see reconnectWallFeeds).
    QList<StudioSet::Object> buildSet(const StudioSet& set);
    // Puts every wall whose camera is known but not shown on that camera's running feed.
    void reconnectWallFeeds(const std::vector<std::shared_ptr<devices::CameraFeed>>& runningFeeds);

private:
    void addObjectToStage(const SharedStudioObject& object);
    SharedStudioObject addGroupObject(const QString& name, StudioTool type, const osg::Vec3d& position,
        const platform::SceneNode& group);
    void addDefaultCamera();
    // What places a stored object on the stage; empty when no catalog has its entry.
    using ObjectBuild = std::function<SharedStudioObject()>;
    ObjectBuild buildOf(const StudioSet::Object& stored);
    void buildSomeObjects();

    const platform::HostClock& m_clock;
    platform::Scheduler& m_scheduler;
    platform::SceneNode m_rootNode;
    platform::SceneNode m_floorNode;
    std::vector<std::unique_ptr<LEDWallFeedLoop>> m_feedLoops;
    // Shared with the watches, which may outlive the stage.
    std::shared_ptr<int> m_watchers = std::make_shared<int>(0);
    // The camera device each fed wall shows, by the wall's id: kept while the camera is away.
    std::map<QUuid, std::string> m_wallFeedDevices;
    std::deque<StudioSet::Object> m_objectsToBuild;
    QUuid m_defaultCameraID;
    // Last: it goes first, so no step runs on a stage being torn down.
    platform::TimerHandle m_buildTurn;
};

} // namespace tessaroy::studio
