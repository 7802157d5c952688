// "Scene Objects": every object of the stage in stage order with its kind, under a fixed header in
// a scroll area of its own, on a card of its own; a click on a row, whatever keys are held, makes it
// the only selected object, and a row's buttons, shown while it is hovered or selected, hide or
// show, lock or unlock, or delete it. Shares the selection with the viewport, where several are
// chosen; a change of the selection alone eases the rows it concerns rather than building the list
// anew. Main thread only.
#pragma once

#include "Views/VirtualProduction/RebuildingPanel.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/Published.h"

#include <QPointer>
#include <QUuid>

#include <map>
#include <set>

class QScrollArea;

namespace tessaroy::views {

class ObjectListRow;

class ObjectListPanel final : public RebuildingPanel {
    Q_OBJECT
public:
    // A long stage scrolls inside the list, so the panels below it stay in reach.
    static constexpr int maximumRowsHeight = 320;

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
    QScrollArea* rowsArea();
    void keepScrolledPlace(QScrollArea& scroll);
    void followSelection();

    studio::VirtualStudioManager& m_stage;
    platform::Published<std::set<QUuid>>& m_selectedObjects;
    QPointer<QScrollArea> m_rowsArea;
    std::map<QUuid, QPointer<ObjectListRow>> m_rows;
    int m_rowsScrolled = 0;
};

} // namespace tessaroy::views
