/*
 * Shows the workspace's state as text and icons. Every subscription to the state or to the object
 * list leads to refresh(), which writes all the values anew from their sources, so the labels hold
 * nothing that has to be kept in step. The refusal message stands apart: a signal from the manager
 * shows it and a timer hides it.
 */
#include "Views/VirtualProduction/Workspace/WorkspaceStatusBar.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Studio/VirtualStudioManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// An alpha of 178 out of 255 is about 70 percent.
const QColor statusBarDimWhite {255, 255, 255, 178};

QLabel* statusBarCaption()
{
    return panelText(QString(), statusBarDimWhite, platform::font(platform::FontRole::caption));
}

} // namespace

WorkspaceStatusBar::WorkspaceStatusBar(
    studio::VirtualStudioManager& studioManager, StudioWorkspaceState& state, QWidget* parent)
    : QWidget(parent)
    , m_studioManager(studioManager)
    , m_state(state)
{
    setObjectName(QStringLiteral("workspaceStatusBar"));
    setAccessibleName(tr("Status"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);

    auto* left = new QHBoxLayout;
    left->setSpacing(12);
    m_objects = statusBarCaption();
    m_objects->setObjectName(QStringLiteral("objectCount"));
    m_selected = panelText(QString(), ScreenColors::blue, platform::font(platform::FontRole::caption));
    m_tool = statusBarCaption();
    m_refusal = panelText(QString(), ScreenColors::orange, platform::font(platform::FontRole::caption));
    m_refusal->setObjectName(QStringLiteral("deletionRefusal"));
    m_refusal->hide();
    // Single shot, so each refusal is hidden once, two seconds after the last start.
    m_refusalTimer.setSingleShot(true);
    m_refusalTimer.setInterval(std::chrono::milliseconds(2000));
    connect(&m_refusalTimer, &QTimer::timeout, m_refusal, &QLabel::hide);
    for (QLabel* label : {m_objects, m_selected, m_tool, m_refusal})
        left->addWidget(label);
    row->addLayout(left);
    // This stretch and the one after the hints share the spare width equally. The hints sit midway
    // between the two groups, which is the middle of the bar only when the groups are equally
    // wide.
    row->addStretch();

    auto* hints = new QVBoxLayout;
    hints->setSpacing(2);
    QLabel* orbit = panelText(tr("💡 Click & drag to orbit camera • Drag set pieces from left panel to place"),
        QColor(255, 255, 255, 204), 10);
    QLabel* keys = panelText(
        tr("G=Move • R=Rotate • S=Scale • Enter=Confirm • Esc=Cancel"), QColor(255, 255, 255, 153), 10);
    for (QLabel* hint : {orbit, keys}) {
        hint->setAlignment(Qt::AlignCenter);
        hints->addWidget(hint);
    }
    row->addLayout(hints);
    row->addStretch();

    auto* right = new QHBoxLayout;
    right->setSpacing(8);
    m_gridSymbol = new QLabel;
    m_grid = statusBarCaption();
    m_view = statusBarCaption();
    m_viewSymbol = new QLabel;
    for (QLabel* label : {m_gridSymbol, m_grid, m_view, m_viewSymbol})
        right->addWidget(label);
    row->addLayout(right);

    // The signals carry different types, a set, a float or a bool, so the parameter is generic and
    // its value is not used.
    const auto refreshing = [this](const auto&) { refresh(); };
    m_subscriptions += studioManager.studioObjects.didChange.connect(this, refreshing);
    m_subscriptions += state.selectedObjects.didChange.connect(this, refreshing);
    m_subscriptions += state.selectedTool.didChange.connect(this, refreshing);
    m_subscriptions += state.snapToGrid.didChange.connect(this, refreshing);
    m_subscriptions += state.gridSize.didChange.connect(this, refreshing);
    m_subscriptions += state.viewMode.didChange.connect(this, refreshing);
    m_subscriptions += studioManager.deletionRefused.connect(this,
        [this, &state](
            const QStringList& lockedNames, const studio::VirtualStudioManager::Selection* askedOn) {
            // Compares addresses, not contents: the manager reports refusals for whichever
            // selection was asked on, and another one holding the same ids is still not this
            // workspace's. A null pointer does not match either.
            if (askedOn != &state.selectedObjects)
                return;
            m_refusal->setText(
                studio::VirtualStudioManager::deletionRefusalText(lockedNames.size()).trimmed());
            m_refusal->show();
            // Starting a running timer begins its interval again, so a second refusal after 1.5
            // seconds stays for its own full two seconds.
            m_refusalTimer.start();
        });
    refresh();
}

QStringList WorkspaceStatusBar::texts() const
{
    QStringList shown;
    // isHidden() is true for a label that was hidden itself, so the result does not depend on the
    // bar being on screen, as it would with isVisible(). The test is needed because the refusal
    // keeps its old text after the timer hides it.
    for (const QLabel* label : findChildren<QLabel*>())
        if (!label->text().isEmpty() && !label->isHidden())
            shown.append(label->text());
    return shown;
}

// The object count covers studio objects only, while the selection can hold camera ids too. One
// object selected together with one camera reads "Objects: 1" and "Selected: 2".
void WorkspaceStatusBar::refresh()
{
    const std::size_t selected = m_state.selectedObjects.get().size();
    m_objects->setText(tr("Objects: %1").arg(m_studioManager.studioObjects.get().size()));
    m_selected->setText(tr("Selected: %1").arg(selected));
    m_selected->setVisible(selected > 0);
    m_tool->setText(tr("Tool: %1").arg(studioToolTypeName(m_state.selectedTool.get())));
    StudioEditingStyle::setSymbol(m_gridSymbol, "grid", 14);
    StudioEditingStyle::setTextColor(
        m_gridSymbol, m_state.snapToGrid.get() ? ScreenColors::blue : ScreenColors::secondaryText);
    m_gridSymbol->setAccessibleName(m_state.snapToGrid.get() ? tr("Snapping on") : tr("Snapping off"));
    // One decimal place, so the starting size of 0.5 reads "Grid: 0.5m".
    m_grid->setText(tr("Grid: %1m").arg(QString::number(m_state.gridSize.get(), 'f', 1)));
    const ViewMode mode = m_state.viewMode.get();
    m_view->setText(tr("View: %1").arg(viewModeName(mode)));
    StudioEditingStyle::setSymbol(m_viewSymbol, viewModeIcon(mode), 11);
}

void WorkspaceStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The half-pixel inset puts the edges on pixel centres, from 0.5 to 399.5 for a bar 400 wide,
    // so an outline one pixel wide fills whole pixels and is not cut off at the border.
    StudioToolsStyle::paintRoundedBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8,
        QColor(0, 0, 0, 178), QColor(255, 255, 255, 26));
}

} // namespace tessaroy::views
