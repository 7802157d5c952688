/*
 * Makes one card per project, in list order, and leaves columns and positions to the adaptive
 * layout.
 */
#include "Views/Hub/ProjectGrid.h"

#include "Views/Hub/AdaptiveGridLayout.h"
#include "Views/Hub/ProjectCard.h"

namespace tessaroy::views {

ProjectGrid::ProjectGrid(
    const QList<project::RecentProject>& projects, const ProjectCallbacks& callbacks, QWidget* parent)
    : QWidget(parent)
    , m_layout(new AdaptiveGridLayout(minimumColumnWidth, spacing, spacing, this))
{
    setObjectName(QStringLiteral("projectGrid"));
    // The entry and the callbacks are copied into each card, so the caller's list need not outlive
    // the grid.
    for (const project::RecentProject& entry : projects)
        m_layout->addWidget(new ProjectCard(entry, callbacks));
}

int ProjectGrid::columnCount() const
{
    return m_layout->columnCount();
}

} // namespace tessaroy::views
