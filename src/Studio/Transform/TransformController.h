// The modal move, rotate and scale of the studio objects selected on the virtual production screen
// or in the studio workspace's viewport: started by a key, a click-and-drag or the cursor's
// distance, locked to a world axis (with a glowing gizmo along it), nudged in fixed steps, and
// ended by confirming (the new transforms stay) or cancelling (every object gets back the
// transform it had at the start). A running transform is always recomputed from the start values,
// never accumulated. Locked objects are left out of every transform, and `refusal` says which
// stayed and why. One per screen, shared with its viewport and heads-up display; main thread only.
// The screen's key handlers call the virtual operations, so a test may put a recording fake in
// their place.
#pragma once

#include "Studio/StudioObject.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Scene/SceneNode.h"

#include <QPointF>
#include <QString>
#include <QUuid>

#include <osg/observer_ptr>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::studio {

class TransformController : public platform::ObservableObject {
public:
    enum class TransformMode { move, rotate, scale };
    enum class TransformAxis { free, x, y, z };
    enum class NudgeDirection { up, down, left, right, forward, backward };
    // Where a free move takes the pointer's vertical travel: up (the studio screen's view) or
    // away across the floor, so the object keeps its height.
    enum class FreeMovePlane { upright, floor };

    // The live readout of the first object under transform.
    struct TransformValues {
        osg::Vec3d position;
        osg::Vec3d rotation; // radians
        osg::Vec3d scale {1, 1, 1};
        osg::Vec3d delta; // position minus its start position
        std::optional<float> snapAngle; // degrees, while a snapped rotation is applied
        bool operator==(const TransformValues&) const = default;
    };

    using Objects = std::vector<std::shared_ptr<StudioObject>>;

    static QString rawValue(TransformMode mode); // "move", "rotate", "scale"
    static QString instruction(TransformMode mode);
    static QString label(TransformAxis axis); // "Free", "X-Axis", ...
    static osg::Vec4 color(TransformAxis axis); // white, red, green, blue
    static QString description(NudgeDirection direction); // "up", ...

    // Rotation snaps in 15 degree steps; moves snap to the 1 m floor grid, scales to tenths.
    static constexpr float snapAngleIncrement = 15.0f * 3.14159265358979f / 180.0f;
    static constexpr double moveSnapStep = 1.0;
    static constexpr double scaleSnapStep = 0.1;
    static constexpr double minimumDragDistance = 5; // points

    // `isShiftHeld` reads the keyboard's modifier state at each cursor update (default: the
    // application's); tests give their own.
    explicit TransformController(std::function<bool()> isShiftHeld = {});
    ~TransformController() override;

    void setFreeMovePlane(FreeMovePlane plane) { m_freeMovePlane = plane; }

    platform::Published<bool> isActive {this, false};
    platform::Published<TransformMode> mode {this, TransformMode::move};
    platform::Published<TransformAxis> axis {this, TransformAxis::free};
    platform::Published<TransformValues> currentValues {this, TransformValues {}};
    // The objects of the running or last transform (locked ones left out); kept after it ends.
    platform::Published<Objects> selectedObjects {this, {}};
    platform::Published<bool> isDragging {this, false};
    platform::Published<bool> isSnapMode {this, false};
    platform::Published<bool> isDistanceScaling {this, false};
    // Why the last start left objects out (they are locked), for the screen to show; none when
    // every object given was taken.
    platform::Published<std::optional<QString>> refusal {this, std::nullopt};

    // Keyboard-driven core. `scene` is the stage's root node, held weakly, where gizmos go.
    virtual void startTransform(
        TransformMode mode, const Objects& objects, QPointF startPoint, const platform::SceneNode& scene);
    virtual void updateTransformWithMouse(QPointF mousePos);
    virtual void setAxis(TransformAxis axis);
    virtual void confirmTransform();
    virtual void cancelTransform();
    virtual void nudgeObjects(NudgeDirection direction, float amount = 0.1f);

    // Click-and-drag: with an axis locked, a press on an object under transform arms a drag that
    // starts beyond 5 points and is confirmed on release. True when the press armed it.
    virtual bool handleMouseDown(QPointF at, const std::shared_ptr<StudioObject>& on);
    virtual void handleMouseDrag(QPointF to);
    virtual void handleMouseUp();
    bool isMouseTransformActive() const;
    // A transform the host starts at the pointer, keeping the axis, with stronger factors.
    virtual void startMouseTransform(
        TransformMode mode, const Objects& objects, QPointF mousePosition, const platform::SceneNode& scene);
    virtual void updateMouseTransform(QPointF mousePosition);
    // A drag of the selection: as startMouseTransform's move, but a free one goes across the floor
    // whatever the free-move plane, so the objects keep their height, and shows the floor's axes.
    void startFloorDrag(const Objects& objects, QPointF mousePosition, const platform::SceneNode& scene);

    // Scale by the cursor's distance from the selection's centre on screen over that distance at
    // the start, never below 0.1: it starts at 1, grows away from the centre and shrinks towards
    // it, in any direction.
    virtual void startDistanceBasedScaling(
        const Objects& objects, QPointF startPoint, QPointF centreOnScreen, const platform::SceneNode& scene);
    virtual void updateDistanceBasedScaling(QPointF currentMousePos);
    virtual void confirmDistanceScaling();
    virtual void cancelDistanceScaling();

    // The gizmo root nodes now in the scene, object by object: one per object while an axis is
    // locked, the X and Z axes' during a free floor drag.
    const std::vector<platform::SceneNode>& axisGizmoNodes() const { return m_axisGizmoNodes; }

private:
    Objects takeUnlocked(const Objects& objects);
    // Takes the unlocked objects and their start values; false when none is left.
    bool begin(TransformMode mode, const Objects& objects, QPointF startPoint,
        const platform::SceneNode& scene, std::optional<TransformAxis> axis);
    void storeStartValues();
    void clearStoredValues();
    void updateCurrentValues();
    void updateSnapMode();
    void applyMove(double dX, double dY);
    void applyRotation(float angle, const QString& snapReport);
    void applyScale(double factor);
    void updateAxisGizmos();
    platform::SceneNode createAxisGizmo(const StudioObject& object, TransformAxis axis) const;
    void clearAxisGizmos();
    void updateGizmoPositions();

    std::function<bool()> m_isShiftHeld;
    FreeMovePlane m_freeMovePlane = FreeMovePlane::upright;
    // The running transform's: the free-move plane, or the floor for a drag.
    FreeMovePlane m_activeMovePlane = FreeMovePlane::upright;
    // Each object's transform at the start, by id; a distance scaling stores scales only.
    std::map<QUuid, osg::Vec3d> m_originalPositions;
    std::map<QUuid, osg::Vec3d> m_originalRotations;
    std::map<QUuid, osg::Vec3d> m_originalScales;
    QPointF m_startMousePos;
    QPointF m_lastMousePos;
    QPointF m_scaleCentre;
    double m_scaleReferenceDistance = 0;
    QPointF m_dragStartPoint;
    std::vector<platform::SceneNode> m_axisGizmoNodes;
    osg::observer_ptr<osg::MatrixTransform> m_scene;
};

} // namespace tessaroy::studio
