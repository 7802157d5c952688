/*
 * Turns a view point into a ray through the scene, and what the ray hits into a pick, a change of
 * selection or a place for a new asset. A click runs through pickingHits, pickAt and selectAt; a
 * drop uses placementPoint for the spot and placeAsset for the catalog entry. The selection is a
 * published set of ids, while studio objects also carry a selected flag of their own. The
 * functions that change the selection therefore set the flags first and assign the finished set
 * last. Cameras are selected by id alone.
 */
#include "Views/VirtualProduction/Viewport/ViewportPicking.h"

#include "Studio/Transform/CameraTransformHandle.h"

#include "Platform/Scene/SceneHitTest.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessaroy::views {

namespace {

std::vector<platform::SceneHit> pickingHits(const studio::VirtualStudioManager& stage,
    const platform::SceneViewpoint& view, QPointF point)
{
    // The same pixel at depth 0 and at depth 1 gives the two ends of the ray that is tested
    // against the scene.
    const osg::Vec3d from = view.unproject({point.x(), point.y(), 0});
    const osg::Vec3d to = view.unproject({point.x(), point.y(), 1});
    return platform::hitTest(stage.scene(), from, to);
}

bool pickingLooksThrough(const platform::SceneNode& node)
{
    // Matched as a part of the hit node's own name, with case: "highlight_2" is looked through,
    // "Highlight" is not. Parents are not asked.
    static const std::array ignored {QStringLiteral("selection_outline"), QStringLiteral("transform_gizmo"),
        QStringLiteral("highlight")};
    const QString name = node.name();
    return std::ranges::any_of(ignored, [&](const QString& part) { return name.contains(part); });
}

QString pickingCanonicalID(const studio::StudioAsset& asset)
{
    // QUuid writes lower case, so without toUpper() no id with a letter in it would equal the
    // upper-case text a drag carries.
    return asset.assetID().toString(QUuid::WithoutBraces).toUpper();
}

template<typename Asset>
const Asset* pickingEntryWithID(const std::vector<Asset>& catalog, const QString& assetID)
{
    // The result points into `catalog` itself, so it holds only as long as that vector lives and
    // keeps its elements in place.
    const auto found = std::ranges::find_if(catalog, [&](const Asset& entry) { return pickingCanonicalID(entry) == assetID; });
    return found == catalog.end() ? nullptr : &*found;
}

// The stage camera whose node is `node` or holds it.
std::shared_ptr<studio::VirtualCamera> pickingCameraOf(
    const studio::VirtualStudioManager& stage, const platform::SceneNode& node)
{
    // Starts at the hit node and climbs, because a ray usually strikes some part deep inside a
    // camera's body and not the node the camera holds.
    for (std::optional<platform::SceneNode> at = node; at; at = at->parent()) {
        for (const auto& camera : stage.virtualCameras.get()) {
            if (camera->node == *at)
                return camera;
        }
    }
    return nullptr;
}

// Only the id's object shows as selected.
void pickingSelectOnly(const studio::VirtualStudioManager& stage, ObjectSelection& selection, const QUuid& id)
{
    // When the id is a camera's, no object matches it and every object's flag goes off, which is
    // what selecting only the camera asks for.
    for (const auto& each : stage.studioObjects.get())
        each->setSelected(each->id == id);
    selection = std::set<QUuid> {id};
}

} // namespace

std::optional<QUuid> StagePick::id() const
{
    // Without an object or a camera, as on the floor, there is no id; selectAt relies on this to
    // leave the selection alone.
    if (object)
        return object->id;
    if (camera)
        return camera->id;
    return std::nullopt;
}

std::shared_ptr<studio::StudioObject> objectUnder(
    const studio::VirtualStudioManager& stage, const platform::SceneViewpoint& view, QPointF point)
{
    const auto hits = pickingHits(stage, view, point);
    // Takes the front hit as it is; unlike pickAt it looks through nothing.
    return hits.empty() ? nullptr : stage.getObject(hits.front().node);
}

StagePick pickAt(const studio::VirtualStudioManager& stage, const platform::SceneViewpoint& view, QPointF point)
{
    const auto hits = pickingHits(stage, view, point);
    // The first hit that is not looked through wins: outline, wall, floor gives the wall.
    const auto hit = std::ranges::find_if(hits, [](const auto& each) { return !pickingLooksThrough(each.node); });
    if (hit == hits.end())
        return {};
    // Objects are asked before cameras, so a pick holds at most one of the two. If neither claims
    // the node, the pick still says that something was hit.
    if (auto object = stage.getObject(hit->node))
        return {true, std::move(object), nullptr};
    return {true, nullptr, pickingCameraOf(stage, hit->node)};
}

void selectAt(const studio::VirtualStudioManager& stage, ObjectSelection& selection,
    const platform::SceneViewpoint& view, QPointF point, bool toggle)
{
    const StagePick pick = pickAt(stage, view, point);
    if (!pick.hitSomething) {
        // A miss with Shift or Ctrl held must not throw away a selection gathered click by click.
        if (!toggle)
            deselectAll(stage, selection);
        return;
    }
    const auto id = pick.id();
    if (!id)
        return;
    if (toggle)
        toggleSelected(selection, *id, pick.object.get());
    else
        pickingSelectOnly(stage, selection, *id);
}

void toggleSelected(ObjectSelection& selection, const QUuid& id, studio::StudioObject* object)
{
    // Edited as a copy and assigned once, so observers see one change. With {a, b} and id b, erase
    // returns 1, the set becomes {a} and the object's flag goes off; a second call puts b back.
    std::set<QUuid> ids = selection.get();
    const bool wasSelected = ids.erase(id) > 0;
    if (!wasSelected)
        ids.insert(id);
    if (object)
        object->setSelected(!wasSelected);
    selection = std::move(ids);
}

void selectOnly(const studio::VirtualStudioManager& stage, ObjectSelection& selection, studio::StudioObject& object)
{
    pickingSelectOnly(stage, selection, object.id);
}

void selectAll(const studio::VirtualStudioManager& stage, ObjectSelection& selection)
{
    // Built from the objects alone, so cameras selected before drop out.
    std::set<QUuid> ids;
    for (const auto& each : stage.studioObjects.get()) {
        each->setSelected(true);
        ids.insert(each->id);
    }
    selection = std::move(ids);
}

std::vector<std::shared_ptr<studio::StudioObject>> selectedObjectsOf(
    const studio::VirtualStudioManager& stage, const std::set<QUuid>& selection)
{
    std::vector<std::shared_ptr<studio::StudioObject>> selected;
    // Walks the stage, not the set: ids of cameras or of objects no longer on the stage simply
    // find no match.
    std::ranges::copy_if(stage.studioObjects.get(), std::back_inserter(selected),
        [&](const auto& object) { return selection.contains(object->id); });
    return selected;
}

std::vector<std::shared_ptr<studio::StudioObject>> transformTargetsOf(
    const studio::VirtualStudioManager& stage, const std::set<QUuid>& selection)
{
    auto targets = selectedObjectsOf(stage, selection);
    for (const auto& camera : stage.virtualCameras.get()) {
        // A handle stands in for the camera, so callers can transform objects and cameras through
        // one list.
        if (selection.contains(camera->id))
            targets.push_back(studio::CameraTransformHandle::make(camera));
    }
    return targets;
}

void deselectAll(const studio::VirtualStudioManager& stage, ObjectSelection& selection)
{
    for (const auto& each : stage.studioObjects.get())
        each->setSelected(false);
    selection = std::set<QUuid> {};
}

// With a grid of 0.5, x = 1.3 becomes 2.6 steps, rounds to 3 and gives 1.5; x = -0.25 rounds from
// -0.5 to -1 and gives -0.5. gridSize must not be zero, since it divides; placementPoint sees to
// that.
osg::Vec3d snapToGridPosition(const osg::Vec3d& point, double gridSize)
{
    // std::round takes halves away from zero.
    const auto snapped = [&](double value) { return static_cast<float>(std::round(value / gridSize) * gridSize); };
    return {snapped(point.x()), static_cast<float>(point.y()), snapped(point.z())};
}

std::optional<osg::Vec3d> placementPoint(
    const platform::SceneViewpoint& view, QPointF point, bool snapToGrid, double gridSize)
{
    // No point when the ray runs parallel to the floor or away from it: nothing is placed then,
    // instead of an object at infinity.
    const auto floor = view.floorPoint(point.x(), point.y());
    // A grid size of zero or less counts as no snapping, which also keeps the division in
    // snapToGridPosition valid.
    if (!floor || !snapToGrid || gridSize <= 0)
        return floor;
    return snapToGridPosition(*floor, gridSize);
}

const studio::SetPieceAsset* setPieceWithID(const QString& assetID)
{
    return pickingEntryWithID(studio::SetPieceAsset::predefinedPieces(), assetID);
}

bool placeAsset(studio::VirtualStudioManager& stage, const QString& assetID, const osg::Vec3d& position)
{
    // The catalogs are asked in a fixed order and the first match ends the search, so one call
    // adds at most one thing. The position is used as given; any snapping has to be done before.
    if (const auto* wall = pickingEntryWithID(studio::LEDWallAsset::predefinedWalls(), assetID)) {
        stage.addLEDWall(*wall, position);
        return true;
    }
    if (const auto* camera = pickingEntryWithID(studio::CameraAsset::predefinedCameras(), assetID)) {
        stage.addCamera(*camera, position);
        return true;
    }
    if (const auto* light = pickingEntryWithID(studio::LightAsset::predefinedLights(), assetID)) {
        stage.addLight(*light, position);
        return true;
    }
    if (const auto* piece = setPieceWithID(assetID)) {
        stage.addSetPiece(*piece, position);
        return true;
    }
    if (const auto* staging = pickingEntryWithID(studio::StagingAsset::predefinedStaging(), assetID)) {
        stage.addStagingEquipment(*staging, position);
        return true;
    }
    return false;
}

} // namespace tessaroy::views
