/*
 * Stacks a header line over one child view, a grid or a list, that receives the same projects and
 * callbacks. Everything is decided in the constructor and no member is kept, so a different list
 * or view mode takes a new section.
 */
#include "Views/Hub/ProjectSection.h"

#include "Views/Hub/HubLabel.h"
#include "Views/Hub/ProjectGrid.h"
#include "Views/Hub/ProjectList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessaroy::views {

ProjectSection::ProjectSection(const QString& title, const QList<project::RecentProject>& projects,
    ProjectHubModel::ViewMode viewMode, const ProjectCallbacks& callbacks, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    QLabel* titleLabel
        = HubLabel::make(title, platform::FontRole::title2, HubLabel::Colour::primary, QFont::DemiBold);
    titleLabel->setObjectName(QStringLiteral("projectSectionTitle"));
    // With wrapping and the stretch below, a long title breaks onto more lines while the badge
    // stays at the right.
    titleLabel->setWordWrap(true);
    header->addWidget(titleLabel, 1);
    QLabel* count = HubLabel::badge(tr("%1 projects").arg(projects.size()), platform::FontRole::caption);
    count->setObjectName(QStringLiteral("projectCountBadge"));
    header->addWidget(count);
    column->addLayout(header);
    // Any mode other than grid falls through to the list.
    if (viewMode == ProjectHubModel::ViewMode::grid)
        column->addWidget(new ProjectGrid(projects, callbacks));
    else
        column->addWidget(new ProjectList(projects, callbacks));
}

} // namespace tessaroy::views
