// The read-only "Properties" card of the right panel: transform and facts of the selected object
// that comes first on the stage, and how many more are selected. Hidden while nothing is
// selected. Main thread only.
#pragma once

#include "Views/VirtualProduction/RebuildingPanel.h"
#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Studio/VirtualStudioManager.h"

namespace tessaroy::views {

// The transform as the card shows it: two decimals, rotation in degrees with one.
QString formattedPosition(const osg::Vec3d& position);
QString formattedRotation(const osg::Vec3d& radians);

class SelectionProperties final : public RebuildingPanel {
public:
    SelectionProperties(studio::VirtualStudioManager& stage, VirtualProductionState& state, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout& column) override;

private:
    void describe(studio::StudioObject& object, QVBoxLayout& content);
    studio::VirtualStudioManager& m_stage;
    VirtualProductionState& m_state;
};

} // namespace tessaroy::views
