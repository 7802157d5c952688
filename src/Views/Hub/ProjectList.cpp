/*
 * Creates one row per entry, in the order given, and only at construction, so a changed list needs
 * a new widget.
 */
#include "Views/Hub/ProjectList.h"

#include "Views/Hub/ProjectRow.h"

#include <QVBoxLayout>

namespace tessaroy::views {

ProjectList::ProjectList(
    const QList<project::RecentProject>& projects, const ProjectCallbacks& callbacks, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("projectList"));
    // Naming the object limits the style to this frame, not its rows.
    setStyleSheet(QStringLiteral("QFrame#projectList { background: palette(base); border-radius: 8px; }"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);
    for (const project::RecentProject& entry : projects)
        rows->addWidget(new ProjectRow(entry, callbacks));
}

} // namespace tessaroy::views
