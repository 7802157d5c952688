/*
 * Builds the editor's areas around a single m_state and joins them with callbacks, so the areas
 * never call one another directly. Toolbar, panel and key actions come back to the view's own
 * methods, which pass the manager and the published selection on to helper functions. Plain Tab is
 * caught on two paths, from the viewport's filter and from the view's own event handler, and both
 * lead to keyPressEvent. The command palette floats over the layout and is placed by hand.
 */
#include "Views/VirtualProduction/Workspace/StudioWorkspaceView.h"

#include "Views/VirtualProduction/AlternateViewport/Enhanced3DViewport.h"
#include "Views/VirtualProduction/Workspace/CommandPaletteView.h"
#include "Views/VirtualProduction/Workspace/OutlinerRequests.h"
#include "Views/VirtualProduction/Workspace/StudioSelectionOperations.h"
#include "Views/VirtualProduction/Workspace/StudioTemplateLoader.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceKeys.h"
#include "Views/VirtualProduction/Workspace/WorkspacePropertiesPanel.h"
#include "Views/VirtualProduction/Workspace/WorkspaceSidebar.h"
#include "Views/VirtualProduction/Workspace/WorkspaceStatusBar.h"
#include "Views/VirtualProduction/Workspace/WorkspaceToolbar.h"
#include "Views/VirtualProduction/Workspace/WorkspaceViewportArea.h"

#include "Studio/StudioObject.h"
#include "Views/Style/DarkScrollBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Returns a scroll area that owns the strip and is exactly as high as the strip, plus the scroll
// bar while there is something to scroll. With a strip 40 high and a bar 12 high, it is 40 when
// everything fits and 52 once the range's maximum rises above zero.
QScrollArea* workspaceStripScrollingSideways(QWidget* strip)
{
    // On a screen narrower than the whole strip it scrolls, rather than pushing the properties off
    // the window; the strip keeps its height and the scroll bar, when there is one, goes under it.
    auto* area = new QScrollArea;
    DarkScrollBar::applyTo(area);
    area->setObjectName(QStringLiteral("workspaceToolbarScroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(strip);
    const auto fit = [area, strip](int, int maximum) {
        const int bar = maximum > 0 ? area->horizontalScrollBar()->sizeHint().height() : 0;
        area->setFixedHeight(strip->height() + bar);
    };
    QObject::connect(area->horizontalScrollBar(), &QScrollBar::rangeChanged, area, fit);
    // The signal comes only when the range changes, so a strip that fits from the start would
    // otherwise never set the height.
    fit(0, 0);
    return area;
}

} // namespace

StudioWorkspaceView::StudioWorkspaceView(studio::VirtualStudioManager& studioManager, QWidget* parent)
    : QWidget(parent)
    , m_studioManager(studioManager)
{
    setObjectName(QStringLiteral("studioWorkspace"));
    setAccessibleName(tr("Studio Workspace"));
    setWindowTitle(tr("Studio Workspace"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // The loader is handed the canUndoTemplate flag itself rather than the whole state.
    m_templates = std::make_unique<StudioTemplateLoader>(*this, studioManager, m_state.canUndoTemplate);
    m_sidebar = new WorkspaceSidebar(studioManager, m_state);
    m_toolbar = new WorkspaceToolbar(m_state,
        {.loadTemplate = [this](const QString& name) { loadStudioTemplate(name); },
            .undoTemplate = [this] { undoTemplate(); },
            .selectAll = [this] { selectAll(); },
            .deleteSelected = [this] { deleteSelectedObjects(); },
            .duplicateSelected = [this] { duplicateSelected(); }});
    m_viewport = new Enhanced3DViewport(studioManager, m_state);
    // Tab would move the focus out of the viewport before the workspace could take it.
    m_viewport->installEventFilter(this);
    m_viewportArea = new WorkspaceViewportArea(m_viewport, new WorkspaceStatusBar(studioManager, m_state));
    m_outlinerRequests = std::make_unique<OutlinerRequests>(
        *this, studioManager, m_state.selectedObjects, [this](const studio::StudioObject& object) {
            // The position is read when the request arrives, not when the callback is made. The
            // frame is asked for after the rig has been pointed at the object.
            m_viewport->rig().focus(object.position.get());
            m_viewport->requestFrame();
        });
    m_propertiesPanel = new WorkspacePropertiesPanel(studioManager, m_state, [this] { deleteSelectedObjects(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    auto* centre = new QVBoxLayout;
    centre->setSpacing(0);
    centre->addWidget(workspaceStripScrollingSideways(m_toolbar));
    centre->addWidget(m_viewportArea, 1);
    // The side columns have fixed widths, so the centre takes all the rest. In a window 1440 wide
    // with both columns shown it gets 1440 - 280 - 300 = 860, and hiding a column gives its width
    // to the centre.
    row->addLayout(centre, 1);
    row->addWidget(m_propertiesPanel);

    // Both flags are read back from the state and the argument is ignored, so one handler serves
    // both signals. The direct call below applies the starting values, and its argument means
    // nothing.
    const auto showColumns = [this](bool) {
        m_sidebar->setVisible(m_state.showingOutliner.get());
        m_propertiesPanel->setVisible(m_state.showingProperties.get());
    };
    m_subscriptions += m_state.showingOutliner.didChange.connect(this, showColumns);
    m_subscriptions += m_state.showingProperties.didChange.connect(this, showColumns);
    showColumns(true);

    // A QShortcut is matched for the whole window by default, not just while this widget itself
    // has the focus.
    auto* palette = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(palette, &QShortcut::activated, this, [this] { toggleCommandPalette(); });
}

// Defaulted here, where the classes held by unique_ptr are complete; the header only declares
// them.
StudioWorkspaceView::~StudioWorkspaceView() = default;

CommandPaletteView* StudioWorkspaceView::commandPalette() const
{
    return m_palette;
}

void StudioWorkspaceView::deleteSelectedObjects()
{
    deleteSelectedStudioObjects(m_studioManager, m_state.selectedObjects);
}

void StudioWorkspaceView::selectAll()
{
    selectAllStudioObjects(m_studioManager, m_state.selectedObjects);
}

void StudioWorkspaceView::duplicateSelected()
{
    duplicateSelectedStudioObjects(m_studioManager, m_state.selectedObjects);
}

void StudioWorkspaceView::loadStudioTemplate(const QString& name)
{
    m_templates->request(name);
}

void StudioWorkspaceView::undoTemplate()
{
    m_templates->undo();
}

// The guarded pointer is the open or closed state: deleting the palette clears it, so the next
// call opens a new one. The focus then returns to the workspace so that its keys work again. The
// search text is a member of the workspace and so outlasts each palette.
void StudioWorkspaceView::toggleCommandPalette()
{
    if (m_palette) {
        delete m_palette;
        setFocus();
        return;
    }
    // Made anew each time, so its selected and hovered rows start afresh.
    m_palette = new CommandPaletteView(
        m_studioManager, m_paletteSearchText, m_state.selectedTool, m_state.selectedObjects,
        [this](const QString& name) { loadStudioTemplate(name); }, this);
    placePalette();
    m_palette->show();
    m_palette->raise();
    m_palette->searchField()->setFocus();
}

// No layout holds the palette, so this runs when it opens and again at each resize; with no
// palette open it does nothing.
void StudioWorkspaceView::placePalette()
{
    if (!m_palette)
        return;
    // At a window height of 900 the palette gets 500. At 500 it gets 380, which leaves 60 above
    // and 60 below, and at 120 or less it gets 0 rather than a negative height.
    const int height = std::min(500, std::max(0, this->height() - 120));
    m_palette->setGeometry((width() - m_palette->width()) / 2, 60, m_palette->width(), height);
}

namespace {

// The type is tested before the cast, since other events are not key events. Shift+Tab arrives as
// Key_Backtab and Ctrl+Tab carries a modifier, so both keep Qt's usual handling.
bool workspaceIsPlainTab(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
}

} // namespace

// QWidget::event tries to move the focus on Tab before it calls keyPressEvent, so overriding
// keyPressEvent alone would not be enough.
bool StudioWorkspaceView::event(QEvent* event)
{
    // Tab chooses the select tool here instead of moving the focus on.
    if (workspaceIsPlainTab(event)) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

bool StudioWorkspaceView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && workspaceIsPlainTab(event)) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // Stops the event here, so the viewport does not handle the same Tab as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Gets keys typed to the workspace itself, the Tabs sent on from event() and eventFilter(), and
// keys that a focused child ignored, which Qt passes up to the parent. What
// applyStudioWorkspaceKey does not take is left to QWidget.
void StudioWorkspaceView::keyPressEvent(QKeyEvent* event)
{
    if (applyStudioWorkspaceKey(event->key(), event->modifiers(), m_state, [this] { deleteSelectedObjects(); }))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void StudioWorkspaceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePalette();
}

} // namespace tessaroy::views
