// The virtual production screen's keys: one ordered list of handlers, asked in turn for a press
// of their key until one takes it. Single keys start, lock, nudge, confirm and cancel transforms
// of the selection, choose a tool, show or hide the object browser, delete the selection and run
// the stage's diagnostics; each acknowledges itself through the feedback message. Keys that act
// on a selection do nothing without one and say so. A delete of locked objects the stage refuses,
// by whatever path, is told there too. Main thread only.
#pragma once

#include "Views/VirtualProduction/KeyboardFeedbackController.h"
#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QKeyEvent>

#include <functional>
#include <memory>
#include <vector>

namespace tessaroy::views {

class VirtualProductionKeys {
public:
    using Objects = studio::TransformController::Objects;
    // Where a stage point shows, in the coordinates of the pointer positions the keys are given.
    using ScreenProjection = std::function<QPointF(const osg::Vec3d& stagePoint)>;

    VirtualProductionKeys(studio::VirtualStudioManager& stage, VirtualProductionState& state,
        studio::TransformController& transform, KeyboardFeedbackController& feedback,
        ScreenProjection toScreen);

    // True when a handler took the press; the others go on to the window.
    bool handle(const QKeyEvent& press);

    // The stage's objects whose ids are selected, in stage order.
    Objects selectedStudioObjects() const;
    // What G, R, S, the axis keys and the arrows move: those objects, then the selected cameras.
    Objects transformTargets() const;

    // Distance scaling follows the pointer (screen coordinates) while it runs.
    void pointerMoved(QPointF point);

private:
    struct Handler {
        // A letter is matched by the text it types (so Shift+G is no G); other keys by key code.
        QString text;
        int key;
        std::function<bool(const QKeyEvent&)> act;
    };

    void registerHandlers();
    void add(const QString& letter, std::function<void()> act);
    void add(int key, std::function<bool(const QKeyEvent&)> act);
    void startMode(studio::TransformController::TransformMode mode);
    void startDistanceScaling();
    void setTransformAxis(studio::TransformController::TransformAxis axis);
    bool nudge(studio::TransformController::NudgeDirection direction);
    void deleteSelection();
    bool showRefusal();
    void show(const QString& message, const QColor& color) { m_feedback.showFeedback(message, color); }

    studio::VirtualStudioManager& m_stage;
    VirtualProductionState& m_state;
    studio::TransformController& m_transform;
    KeyboardFeedbackController& m_feedback;
    ScreenProjection m_toScreen;
    std::vector<Handler> m_handlers;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
