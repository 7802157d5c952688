// The scene outliner: the stage's LED walls, its virtual cameras, set pieces and lights in four
// collapsible sections ("LED Walls", "Virtual Cameras", "Set Pieces", "Lighting") that share one
// selection of ids. It follows the stage's lists. Main thread only; the studio manager and the
// selection outlive it.
#pragma once

#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QUuid>
#include <QWidget>

#include <set>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class OutlinerSection;
class VirtualCameraOutlinerSection;

class SceneOutliner final : public QWidget {
    Q_OBJECT
public:
    SceneOutliner(studio::VirtualStudioManager& studioManager,
        platform::Published<std::set<QUuid>>& selectedObjects, QWidget* parent = nullptr);

private:
    void refresh();

    studio::VirtualStudioManager& m_studioManager;
    OutlinerSection* m_walls;
    VirtualCameraOutlinerSection* m_cameras;
    OutlinerSection* m_setPieces;
    OutlinerSection* m_lights;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
