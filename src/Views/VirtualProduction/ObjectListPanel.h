// "Scene Objects": every object of the stage in stage order with its kind; a click on a row makes
// it the only selected object, and a row's buttons hide or show, lock or unlock, or delete it.
// Shares the selection with the viewport. Main thread only.
#pragma once

#include "Views/VirtualProduction/RebuildingPanel.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/Published.h"

#include <QUuid>

#include <set>

namespace tessaroy::views {

class ObjectListPanel final : public RebuildingPanel {
public:
    ObjectListPanel(studio::VirtualStudioManager& stage, platform::Published<std::set<QUuid>>& selectedObjects,
        QWidget* parent = nullptr);

    void selectObject(studio::StudioObject& object);
    void toggleVisibility(studio::StudioObject& object);
    void toggleLock(studio::StudioObject& object);
    void deleteObject(const std::shared_ptr<studio::StudioObject>& object);

protected:
    void build(QVBoxLayout& column) override;

private:
    QWidget* row(const std::shared_ptr<studio::StudioObject>& object);

    studio::VirtualStudioManager& m_stage;
    platform::Published<std::set<QUuid>>& m_selectedObjects;
};

} // namespace tessaroy::views
