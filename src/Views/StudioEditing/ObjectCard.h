// One entry of the "Studio Objects" browser: a tile with the entry's symbol in its colour and its
// name. A click flashes the card and adds the entry to the stage at a random spot (x from -2 to 2,
// on the floor, z = -5); a drag carries the entry's id to a 3D viewport, and clicks are ignored
// for 0.5 s after a drag starts. Main thread only; the studio manager and scheduler outlive it.
#pragma once

#include "Views/StudioEditing/StudioAssetCard.h"

#include <osg/Vec3d>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class ObjectCard final : public StudioAssetCard {
    Q_OBJECT
public:
    ObjectCard(const studio::StudioAsset& asset, studio::VirtualStudioManager& studioManager,
        platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~ObjectCard() override;

    bool isPressed() const { return m_pressed; }
    QSize sizeHint() const override { return {100, 124}; }

    // Adds `asset` to the stage at `position` by its kind: walls, lights, set pieces and staging
    // through the manager; a camera as a virtual camera (inactive, not a studio object).
    static void addToStage(studio::VirtualStudioManager& studioManager, const studio::StudioAsset& asset,
        const osg::Vec3d& position);

protected:
    void dragStarted() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void addObjectToScene();

    studio::VirtualStudioManager& m_studioManager;
    platform::Scheduler& m_scheduler;
    bool m_pressed = false;
    platform::TimerHandle m_pressReset;
};

} // namespace tessaroy::views
