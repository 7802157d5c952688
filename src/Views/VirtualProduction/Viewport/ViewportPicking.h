// What a click, a context click or a drop in the studio viewport does to the stage, from a view
// point through the scene layer's hit tests: no GL is needed, so all of it runs headless.
#pragma once

#include "Studio/StudioAssets.h"
#include "Studio/StudioTool.h"
#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/Published.h"
#include "Platform/Scene/SceneProjection.h"

#include <QPointF>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace tessaroy::views {

using ObjectSelection = platform::Published<std::set<QUuid>>;

// What lies nearest under a view point, outlines, gizmos and highlights looked through: nothing,
// a part of the stage that belongs to no object (the floor, the grid), an object, or a stage
// camera's body (which no picture of the set shows, but the viewports do).
struct StagePick {
    bool hitSomething = false;
    std::shared_ptr<studio::StudioObject> object;
    std::shared_ptr<studio::VirtualCamera> camera;
    // The picked object's or camera's id, as the selection holds it.
    std::optional<QUuid> id() const;
};
StagePick pickAt(const studio::VirtualStudioManager& stage, const platform::SceneViewpoint& view, QPointF point);

// The studio object whose geometry lies nearest under the point; none for the floor or nothing.
std::shared_ptr<studio::StudioObject> objectUnder(
    const studio::VirtualStudioManager& stage, const platform::SceneViewpoint& view, QPointF point);

// With `toggle` (Shift or Ctrl held) the object or camera under the point joins or leaves the
// selection; otherwise it becomes the only one. Outlines, gizmos and highlights are looked
// through. A click on nothing clears the selection unless toggling; a click on the floor changes
// nothing.
void selectAt(const studio::VirtualStudioManager& stage, ObjectSelection& selection,
    const platform::SceneViewpoint& view, QPointF point, bool toggle);
void selectOnly(const studio::VirtualStudioManager& stage, ObjectSelection& selection, studio::StudioObject& object);
// The id joins the selection or leaves it; `object`, when the id is one, shows which.
void toggleSelected(ObjectSelection& selection, const QUuid& id, studio::StudioObject* object);
void selectAll(const studio::VirtualStudioManager& stage, ObjectSelection& selection);
// The stage's objects whose ids are selected, in stage order.
std::vector<std::shared_ptr<studio::StudioObject>> selectedObjectsOf(
    const studio::VirtualStudioManager& stage, const std::set<QUuid>& selection);
// What a transform of the selection moves: its objects, then a handle for each selected camera.
std::vector<std::shared_ptr<studio::StudioObject>> transformTargetsOf(
    const studio::VirtualStudioManager& stage, const std::set<QUuid>& selection);
void deselectAll(const studio::VirtualStudioManager& stage, ObjectSelection& selection);

// x and z to the nearest multiple of the grid, halves away from zero; y kept.
osg::Vec3d snapToGridPosition(const osg::Vec3d& point, double gridSize);
// The floor point under the view point, on the grid when snapping.
std::optional<osg::Vec3d> placementPoint(
    const platform::SceneViewpoint& view, QPointF point, bool snapToGrid, double gridSize);

// The set piece whose id reads exactly `assetID` (upper case, as a drag carries it).
const studio::SetPieceAsset* setPieceWithID(const QString& assetID);
// The catalog entry whose id reads exactly `assetID`; false when none does.
bool placeAsset(studio::VirtualStudioManager& stage, const QString& assetID, const osg::Vec3d& position);

} // namespace tessaroy::views
