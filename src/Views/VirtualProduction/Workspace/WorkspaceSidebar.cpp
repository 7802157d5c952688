/*
 * Stacks the set-piece library over the scene outliner in a column of fixed width. The library
 * works on the manager alone, while the outliner is also handed the published selection, which is
 * how it shares the selection with the other areas. After construction the column does nothing
 * itself.
 */
#include "Views/VirtualProduction/Workspace/WorkspaceSidebar.h"

#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"
#include "Views/VirtualProduction/Workspace/WorkspacePanelHeader.h"

#include "Views/StudioEditing/SceneOutliner.h"
#include "Views/StudioEditing/SetPiecePanelView.h"
#include "Views/StudioEditing/StudioEditingStyle.h"
#include "Views/Style/DarkScrollBar.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

WorkspaceSidebar::WorkspaceSidebar(
    studio::VirtualStudioManager& studioManager, StudioWorkspaceState& state, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("workspaceSidebar"));
    setAccessibleName(tr("Library and Outliner"));
    setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* library = new SetPiecePanelView(studioManager);
    // Only the library's height is fixed. In a column 900 high the outliner gets the remaining
    // 500, less the divider, and shrinks first when the window does.
    library->setFixedHeight(libraryHeight);
    paintWorkspaceColumn(*library, 0.1);
    column->addWidget(library);
    column->addWidget(StudioEditingStyle::divider());

    auto* outliner = new QWidget;
    // Named before it is painted, as the style sheet selects the widget by this name.
    outliner->setObjectName(QStringLiteral("workspaceOutliner"));
    paintWorkspaceColumn(*outliner, 0.05);
    auto* outlinerColumn = new QVBoxLayout(outliner);
    outlinerColumn->setContentsMargins(0, 0, 0, 0);
    outlinerColumn->setSpacing(0);
    // No add button of its own: the library above adds set pieces, the viewport's tools the rest.
    outlinerColumn->addWidget(workspacePanelHeader(tr("Scene Outliner")));
    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    scroll->setObjectName(QStringLiteral("workspaceOutlinerScroll"));
    scroll->setAccessibleName(tr("Scene Outliner Sections"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new SceneOutliner(studioManager, state.selectedObjects));
    // The header above is outside the scroll area, so it stays in place while the sections move.
    outlinerColumn->addWidget(scroll, 1);
    column->addWidget(outliner, 1);
}

} // namespace tessaroy::views
