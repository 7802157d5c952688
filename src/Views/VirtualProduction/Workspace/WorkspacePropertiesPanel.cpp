/*
 * Shows what the selection names and follows it through one method, refresh(). That method runs at
 * construction, when the selection changes and when the manager's list of objects changes. The
 * hint and the selection block are built once and take turns being visible, while the inspector is
 * deleted and made again as the inspected object changes. Deleting is left to the callback the
 * panel was given.
 */
#include "Views/VirtualProduction/Workspace/WorkspacePropertiesPanel.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"
#include "Views/VirtualProduction/Workspace/WorkspacePanelHeader.h"

#include "Views/StudioEditing/ObjectPropertiesView.h"

#include "Platform/Ui/FontRole.h"
#include "Studio/VirtualStudioManager.h"
#include "Views/Style/DarkScrollBar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

namespace {

QWidget* propertiesPanelEmptyState()
{
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("noObjectSelected"));
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 40, 0, 0);
    column->setSpacing(16);
    const QColor secondary = ScreenColors::secondaryText;
    // The symbol is as high as a line of the large title font, so it scales with that font.
    QLabel* symbol = symbolLabel(
        "cube.transparent", secondary, QFontMetrics(platform::font(platform::FontRole::largeTitle)).height());
    QLabel* title = panelText(
        QObject::tr("No Object Selected"), secondary, platform::font(platform::FontRole::headline));
    title->setObjectName(QStringLiteral("noObjectSelectedTitle"));
    QLabel* hint
        = panelText(QObject::tr("Select an object in the viewport or outliner to view its properties"),
            secondary, platform::font(platform::FontRole::caption));
    hint->setWordWrap(true);
    for (QLabel* label : {symbol, title, hint}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    return empty;
}

} // namespace

WorkspacePropertiesPanel::WorkspacePropertiesPanel(studio::VirtualStudioManager& studioManager,
    StudioWorkspaceState& state, std::function<void()> deleteSelectedObjects, QWidget* parent)
    : QWidget(parent)
    , m_studioManager(studioManager)
    , m_state(state)
{
    setObjectName(QStringLiteral("workspacePropertiesPanel"));
    setAccessibleName(tr("Properties"));
    setFixedWidth(columnWidth);
    // Comes after setObjectName, since the style sheet's selector is made from that name.
    paintWorkspaceColumn(*this, 0.05);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(workspacePanelHeader(tr("Properties")));

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    // Of the 300 points of width, 12 on each side leave 276 for the contents, less what a vertical
    // scroll bar takes.
    bodyColumn->setContentsMargins(12, 12, 12, 12);
    bodyColumn->setSpacing(16);
    m_emptyState = propertiesPanelEmptyState();
    bodyColumn->addWidget(m_emptyState);
    // An empty layout that holds the inspector's place between the hint and the selection block,
    // so each new inspector lands in the same spot.
    m_inspectorPlace = new QVBoxLayout;
    m_inspectorPlace->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addLayout(m_inspectorPlace);

    m_selectionBlock = new QWidget;
    auto* block = new QVBoxLayout(m_selectionBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(12);
    QLabel* multiSelection = panelText(
        tr("Multi-Selection"), ScreenColors::secondaryText, platform::font(platform::FontRole::subheadline));
    multiSelection->setObjectName(QStringLiteral("multiSelectionTitle"));
    block->addWidget(multiSelection);
    m_count = panelText(QString(), ScreenColors::secondaryText, platform::font(platform::FontRole::caption));
    m_count->setObjectName(QStringLiteral("selectionCount"));
    block->addWidget(m_count);
    m_deleteAll = new QPushButton(tr("Delete All"));
    m_deleteAll->setObjectName(QStringLiteral("deleteAllButton"));
    m_deleteAll->setAccessibleName(m_deleteAll->text());
    m_deleteAll->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(cssColor(ScreenColors::red)));
    // The callback is moved into the connection and lives as long as it does. The parameter is
    // empty from here on.
    connect(
        m_deleteAll, &QPushButton::clicked, this, [action = std::move(deleteSelectedObjects)] { action(); });
    block->addWidget(m_deleteAll, 0, Qt::AlignLeft);
    bodyColumn->addWidget(m_selectionBlock);
    bodyColumn->addStretch();

    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    scroll->setObjectName(QStringLiteral("workspacePropertiesScroll"));
    scroll->setAccessibleName(tr("Selection Properties"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body is complete, layout included, before the scroll area takes ownership of it. Being
    // resizable, it follows the area's width, and sideways scrolling is off.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Both signals matter: an object can leave the list while the selection still holds its id,
    // and the inspector then has to go although the selection did not change.
    m_subscriptions += state.selectedObjects.didChange.connect(this, [this](const auto&) { refresh(); });
    m_subscriptions
        += studioManager.studioObjects.didChange.connect(this, [this](const auto&) { refresh(); });
    refresh();
}

QString WorkspacePropertiesPanel::countText() const
{
    return m_count->text();
}

// The set is ordered by id, so its first element is the smallest id and not the one selected
// first. The count covers every id, whether or not it names a studio object: with three ids
// selected, the smallest being a camera's, there is no inspector but the text says 3 objects.
void WorkspacePropertiesPanel::refresh()
{
    const std::set<QUuid>& selection = m_state.selectedObjects.get();
    m_emptyState->setVisible(selection.empty());
    m_selectionBlock->setVisible(!selection.empty());
    m_count->setText(tr("%1 objects selected").arg(selection.size()));

    std::shared_ptr<studio::StudioObject> chosen;
    // begin() may only be dereferenced on a set that is not empty. An id without a studio object
    // leaves `chosen` null.
    if (!selection.empty()) {
        const auto& objects = m_studioManager.studioObjects.get();
        const auto found = std::ranges::find_if(
            objects, [&](const auto& object) { return object->id == *selection.begin(); });
        if (found != objects.end())
            chosen = *found;
    }
    // An empty optional stands for no inspector. Going from no selection to a camera alone
    // therefore compares equal, and only the hint, the block and the count change.
    const std::optional<QUuid> chosenId = chosen ? std::optional(chosen->id) : std::nullopt;
    // The inspector is made anew only for another object, so an edit in progress survives.
    if (chosenId == m_inspectedId)
        return;
    m_inspectedId = chosenId;
    // Deleting the widget also takes it out of its layout, and deleting null does nothing, so the
    // place never holds more than one inspector.
    delete m_inspector;
    m_inspector = chosen ? new ObjectPropertiesView(chosen) : nullptr;
    if (m_inspector)
        m_inspectorPlace->addWidget(m_inspector);
}

} // namespace tessaroy::views
