/*
 * Builds the virtual production screen as layers over a full-size 3D view and keeps them in step
 * with shared state. Keys, buttons and menu notifications change published values in m_state, and
 * the subscriptions made in the constructor answer by showing, sliding or rebuilding widgets. The
 * inspector, the object browser and the camera feed modal come and go through the follow methods,
 * which compare what is wanted with what exists and can be called again without harm. layOut()
 * sets the geometry and then the stacking order, so a change of the side panels or the drawer ends
 * with a call to it.
 */
#include "Views/VirtualProduction/VirtualProductionScreen.h"

#include "Views/Controls/DropShadow.h"
#include "Views/Controls/ViewMotion.h"
#include "Views/StudioEditing/TransformPropertiesView.h"
#include "Views/StudioEditing/VirtualCameraPropertiesView.h"
#include "Views/StudioEditing/VirtualProductionCommands.h"
#include "Views/VirtualProduction/CommandPalette.h"
#include "Views/VirtualProduction/KeyboardFeedbackOverlay.h"
#include "Views/VirtualProduction/LEDWallCameraFeedModal.h"
#include "Views/VirtualProduction/LEDWallStatusPanel.h"
#include "Views/VirtualProduction/LeftPanel.h"
#include "Views/VirtualProduction/ObjectListPanel.h"
#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/SelectionProperties.h"
#include "Views/VirtualProduction/StudioTools/DraggableObjectMenu.h"
#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"
#include "Views/VirtualProduction/StudioTools/StudioToolbar.h"
#include "Views/VirtualProduction/Viewport/Viewport3DCompass.h"
#include "Views/VirtualProduction/Viewport/Viewport3DView.h"
#include "Views/VirtualProduction/VirtualProductionKeys.h"
#include "Views/VirtualProduction/Workspace/OutlinerRequests.h"

#include "Views/Diagnostics/CameraDiagnosticsWindow.h"
#include "Views/Shell/PerformanceOverlay.h"
#include "Views/StudioEditing/ObjectCard.h"
#include "Views/Style/TahoeDesign.h"

#include "Production/UnifiedProductionManager.h"
#include "Studio/Transform/TransformController.h"

#include "Platform/Log/Console.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace tessaroy::views {

namespace {

// Used for the frame, for the free area and for the placement of the panel, which have to agree or
// the toolbar and the drawer would leave a gap or slide under it.
constexpr int screenRightPanelWidth = 320;
constexpr int screenPanelTopMargin = 12;
// Under a side panel, and under the properties card within the right one.
const TahoeDesign::ShadowStyle screenPanelShadow {TahoeDesign::withOpacity(Qt::black, 0.1), 10, 0, 4};
// The performance readout's distance from the screen's top and trailing edges.
constexpr int screenReadoutInset = int(TahoeDesign::Spacing::lg);

// Draws 32 random bits and divides by their largest value, so the unit runs from 0 to 1 with both
// ends possible. For -5 to 5, a unit of 0 gives -5, 0.5 gives 0 and 1 gives 5.
float screenUniform(double low, double high)
{
    // Bounds included, as the add's spots are specified.
    const double unit
        = QRandomGenerator::global()->generate() / static_cast<double>(std::numeric_limits<quint32>::max());
    return static_cast<float>(low + unit * (high - low));
}

void screenCastShadow(QWidget* panel)
{
    // A widget holds one graphics effect at a time, and setting a new one deletes the old. This
    // call therefore also ends a fade that slidePanel put on the panel.
    panel->setGraphicsEffect(dropShadow(screenPanelShadow, panel));
}

// A panel's block: its heading over its panel, 12 apart.
QWidget* screenPanelBlock(QWidget* header, QWidget* panel)
{
    // Made without a parent: the block takes over header and panel through its layout, and is
    // itself taken over by the column it is added to.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(12);
    column->addWidget(panel);
    return block;
}

// A task nobody keeps; it runs to its end whatever happens to the screen.
void screenRun(QCoro::Task<void> task)
{
    QCoro::connect(std::move(task), qApp, [] {});
}

void screenReportDevices(const devices::CameraFeedManager& feeds)
{
    const auto& devices = feeds.availableDevices();
    platform::console(
        QStringLiteral(" Virtual Production: Found %1 camera devices available for LED wall connections")
            .arg(devices.size()));
    for (const auto& device : devices)
        platform::console(
            QStringLiteral("  Available: %1 (%2)")
                .arg(QString::fromStdString(device.displayName), QString::fromStdString(device.deviceID)));
}

// A search that is not published leaves the panel as it was, so the button would seem to find
// nothing: the refresh publishes what it finds.
QCoro::Task<void> screenDiscoverCameras(devices::CameraFeedManager& feeds)
{
    platform::console(" Virtual Production: Discovering available cameras...");
    // The function pauses here and goes on when the search ends. `feeds` is a reference held
    // across that pause, so the manager has to outlive the search; the screen does not.
    co_await feeds.forceRefreshDevices();
    screenReportDevices(feeds);
}

} // namespace

// The order of the steps counts. The layers are created first, then the subscriptions that show or
// move them, and only then do followObjectBrowser() and layOut() run, which touch nearly all of
// them.
VirtualProductionScreen::VirtualProductionScreen(
    production::UnifiedProductionManager& production, VirtualProductionParts parts, QWidget* parent)
    : QWidget(parent)
    , m_production(production)
    , m_parts(std::move(parts))
    , m_transformController(std::make_unique<studio::TransformController>())
{
    setObjectName(QStringLiteral("virtualProductionView"));
    setAccessibleName(tr("Virtual Production"));
    // Key presses reach keyPressEvent only while the screen has the focus, so it accepts focus
    // from Tab and from a click.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, but transforms started by a key
    // follow the free pointer.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    studio::VirtualStudioManager& stage = production.studioManager();
    devices::CameraFeedManager& feeds = production.cameraFeedManager();
    // The projection reads m_viewport when it is called, not now, so the keys can be made before
    // the viewport.
    m_keys = std::make_unique<VirtualProductionKeys>(
        stage, m_state, *m_transformController, m_keyboardFeedback, [this](const osg::Vec3d& stagePoint) {
            // In eye space the view looks along negative z: a point at z = -3 lies in front, one
            // at z = 2 behind. Projecting the latter would give a misleading place on screen,
            // hence the test before the result is used.
            const platform::SceneViewpoint view = m_viewport->viewpoint();
            // A point behind the eye shows nowhere; the middle of the view stands in for it.
            const bool inFront = (stagePoint * view.view).z() < 0;
            const osg::Vec3d shown = view.project(stagePoint);
            const QPointF onView
                = inFront ? QPointF(shown.x(), shown.y()) : QPointF(view.width / 2, view.height / 2);
            // Turned from the viewport's coordinates into the screen's, which are also those of
            // the pointer positions. Distance scaling compares the two.
            return QPointF(m_viewport->mapTo(this, onView));
        });

    m_viewport = new Viewport3DView(stage, m_state, *m_transformController, this);
    m_outlinerRequests = std::make_unique<OutlinerRequests>(
        *this, stage, m_state.selectedObjects, [this](const studio::StudioObject& object) {
            m_viewport->rig().focus(object.position.get());
            m_viewport->requestFrame();
        });
    // The viewport reports positions in its own coordinates. Mapped to the screen's, they match
    // what mouseMoveEvent passes on.
    connect(m_viewport, &Viewport3DView::pointerMoved, this,
        [this](QPointF point) { m_keys->pointerMoved(m_viewport->mapTo(this, point.toPoint())); });
    m_compass = new Viewport3DCompass(m_state, this);
    m_toolbar = new StudioToolbar(
        m_state.selectedTool, m_state.showingAddMenu, m_state.showingDraggableMenu,
        [this](studio::StudioTool tool, const studio::StudioAsset& asset) { handleAddObject(tool, asset); },
        this);
    m_assetDrawer = new DraggableObjectMenu(m_state.draggableMenuExpanded, this);
    m_assetDrawer->setVisible(m_state.showingDraggableMenu);

    // The debug reports show in windows of their own, over the show's devices.
    const auto report = [&production](CameraDiagnosticsKind kind) {
        // The outer function fixes the kind of report, the inner one runs at the click. The
        // production manager is held by reference and must outlive the panel.
        return [&production, kind] { openCameraDiagnosticsWindow(kind, production); };
    };
    LeftPanel::Actions actions {
        .discoverCameras = [&feeds] { screenRun(screenDiscoverCameras(feeds)); },
        .debugCameras = report(CameraDiagnosticsKind::cameraDetection),
        .testCameraAccess = report(CameraDiagnosticsKind::cameraAccessTest),
        .testLEDWallMaterials = [this] { testLEDWallMaterials(); },
        .runFullDiagnostic = report(CameraDiagnosticsKind::fullDiagnostic),
        .openDiagnosticsWindow
        = [&production](CameraDiagnosticsKind kind) { openCameraDiagnosticsWindow(kind, production); },
    };
    auto* leftContent = new QWidget;
    auto* leftColumn = new QVBoxLayout(leftContent);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(new LeftPanel(stage, m_state, feeds, std::move(actions)));
    // Two ways to have no library: no maker was supplied, or the maker returned null. Either
    // leaves the column without it. The outliner below is treated alike.
    if (QWidget* library = m_parts.makeAssetLibrary ? m_parts.makeAssetLibrary(stage) : nullptr)
        leftColumn->addWidget(library);
    if (QWidget* outliner
        = m_parts.makeOutliner ? m_parts.makeOutliner(stage, m_state.selectedObjects) : nullptr)
        leftColumn->addWidget(outliner);
    m_leftPanel
        = panelFrame(sectionHeader("wrench.and.screwdriver.fill", tr("Studio Tools"), ScreenColors::blue),
            leftContent, "leftPanelFrame", LeftPanel::panelWidth);
    m_rightPanel = panelFrame(nullptr, rightPanelContent(), "rightPanelFrame", screenRightPanelWidth);
    if (m_parts.makeTransformOverlay) {
        // The count covers studio objects; selected cameras are not in it.
        m_transformOverlay = m_parts.makeTransformOverlay(*m_transformController,
            [this] { return static_cast<int>(m_keys->selectedStudioObjects().size()); });
        if (m_transformOverlay)
            m_transformOverlay->setParent(this);
    }
    m_feedbackOverlay = new KeyboardFeedbackOverlay(m_keyboardFeedback, this);
    m_commandPalette = new CommandPalette(m_state, this);
    m_commandPalette->hide();
    m_performanceOverlay = m_parts.makePerformanceMonitor
        ? new PerformanceOverlay(m_parts.makePerformanceMonitor(), this)
        : new PerformanceOverlay(this);
    // It takes its own size as it opens and closes; the screen keeps it in the corner.
    m_performanceOverlay->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The readout changes size by itself, which causes no resizeEvent of the screen. The filter
    // notices it, and eventFilter puts the readout back in its corner.
    m_performanceOverlay->installEventFilter(this);

    // The tool column and the drawer keep to the 3D view the side panels leave.
    const auto show = [this](QWidget* widget) {
        return [this, widget](bool shown) {
            widget->setVisible(shown);
            layOut();
        };
    };
    // The side panels slide instead of being switched, and a panel going away stays visible until
    // its animation is over.
    m_subscriptions += m_state.showingLeftPanel.didChange.connect(
        this, [this](bool shown) { slidePanel(m_leftPanel, true, shown); });
    m_subscriptions += m_state.showingRightPanel.didChange.connect(
        this, [this](bool shown) { slidePanel(m_rightPanel, false, shown); });
    m_subscriptions += m_state.showingDraggableMenu.didChange.connect(this, show(m_assetDrawer));
    m_subscriptions += m_state.showingCommandPalette.didChange.connect(this, [this](bool shown) {
        m_commandPalette->setVisible(shown);
        if (shown) {
            m_commandPalette->raise();
            fadeIn(m_commandPalette);
        }
    });
    m_subscriptions
        += m_state.showingObjectBrowser.didChange.connect(this, [this](bool) { followObjectBrowser(); });
    // The modal depends on the flag and on the wall, so a change of either leads to the same
    // method, which reads both afresh.
    m_subscriptions
        += m_state.showingCameraFeedModal.didChange.connect(this, [this](bool) { followCameraFeedModal(); });
    m_subscriptions += m_state.selectedLEDWallForFeed.didChange.connect(
        this, [this](const auto&) { followCameraFeedModal(); });
    // Choosing the Select tool forgets the single selected object.
    m_subscriptions += m_state.selectedTool.didChange.connect(this, [this](studio::StudioTool tool) {
        if (tool == studio::StudioTool::select)
            m_state.selectedObject = nullptr;
    });
    // A selected id alone does not say what to inspect: the object or camera behind it can be
    // added or removed while the id stays the same. So the two stage lists are watched besides the
    // selection.
    m_subscriptions
        += m_state.selectedObjects.didChange.connect(this, [this](const auto&) { followInspectedObject(); });
    m_subscriptions
        += stage.studioObjects.didChange.connect(this, [this](const auto&) { followInspectedObject(); });
    m_subscriptions
        += stage.virtualCameras.didChange.connect(this, [this](const auto&) { followInspectedObject(); });
    // The subscription reports changes, so the value the flag already has is taken up by hand
    // once.
    followObjectBrowser();
    observeNotifications();
    layOut();
    platform::console(" Virtual Production: Ready - cameras available for user selection");
}

VirtualProductionScreen::~VirtualProductionScreen()
{
    // Once this destructor is done, a hide caused by the base class no longer reaches this class's
    // hideEvent, so listeners would not hear that a visible screen went away.
    if (isVisible())
        announceShown(false);
}

void VirtualProductionScreen::announceShown(bool shown)
{
    platform::NotificationCenter::shared().post(
        VirtualProductionCommands::studioScreenShown, this, {{VirtualProductionCommands::shownKey, shown}});
}

void VirtualProductionScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    announceShown(true);
}

// Clearing the flag removes the browser through followObjectBrowser. Nothing sets it again on the
// next show, so the window stays closed until it is asked for.
void VirtualProductionScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A window of its own would stay over whatever comes next.
    m_state.showingObjectBrowser = false;
    announceShown(false);
}

// Puts the header, if there is one, in a fixed place and the content in a scroll area below it.
// Without a header the content starts at the very top. The width is fixed; layOut() gives the
// height.
QWidget* VirtualProductionScreen::panelFrame(
    QWidget* header, QWidget* content, const char* objectName, int width)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QString::fromUtf8(objectName));
    frame->setFixedWidth(width);
    // The rule names this frame by its object name, so frames nested inside keep their own look.
    // That is why the name is set before.
    frame->setStyleSheet(QStringLiteral(
        "QFrame#%1 { background: rgba(22, 22, 26, 0.88); border: 0.5px solid rgba(255, 255, 255, 0.1);"
        " border-radius: 16px; }")
                             .arg(frame->objectName()));
    screenCastShadow(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, header ? screenPanelTopMargin : 0, 0, 0);
    column->setSpacing(0);
    if (header) {
        auto* padded = new QVBoxLayout;
        padded->setContentsMargins(12, 0, 12, 0);
        padded->addWidget(header);
        column->addLayout(padded);
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized with the scroll area and so takes the panel's width; with the
    // horizontal bar off, it should be able to shrink to it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll indicator: the wheel and a touchpad still scroll the panel.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clears the backgrounds of the scroll area and of its content, so the frame's rounded,
    // translucent one shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } QScrollArea > QWidget > "
                                         "QWidget { background: transparent; }"));
    scroll->setWidget(content);
    // The stretch gives the scroll area all the height the header leaves.
    column->addWidget(scroll, 1);
    return frame;
}

QWidget* VirtualProductionScreen::rightPanelContent()
{
    studio::VirtualStudioManager& stage = m_production.studioManager();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(16);
    // The list keeps its own header under the block's.
    column->addWidget(screenPanelBlock(
        sectionHeader("list.bullet.rectangle.portrait.fill", tr("Scene Objects"), ScreenColors::green),
        new ObjectListPanel(stage, m_state.selectedObjects)));
    column->addWidget(
        screenPanelBlock(sectionHeader("tv.and.hifispeaker.fill", tr("LED Walls"), ScreenColors::blue),
            new LEDWallStatusPanel(stage, m_production.cameraFeedManager())));
    // Takes up spare height, which keeps the blocks about the selection at the bottom while the
    // lists above are short.
    column->addSpacerItem(new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(new SelectionProperties(stage, m_state));
    // An empty place with a layout of its own, into which followInspectedObject puts the current
    // inspector. The rest of the column is untouched when that changes.
    m_inspectorSlot = new QWidget;
    auto* slot = new QVBoxLayout(m_inspectorSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_inspectorSlot);
    return content;
}

DraggableResizableWindow* VirtualProductionScreen::objectBrowser() const
{
    return m_objectBrowser;
}

void VirtualProductionScreen::followObjectBrowser()
{
    // The window lives while the flag is set: shown again, it is a new window at its first place
    // and size, also after its own close hid it.
    if (!m_state.showingObjectBrowser) {
        delete m_objectBrowser;
        return;
    }
    // Setting a flag that is already set must not open a second window.
    if (m_objectBrowser)
        return;
    studio::VirtualStudioManager& stage = m_production.studioManager();
    // Passed to the window as a function. It gives null when no object browser was supplied.
    auto content = [this, &stage]() -> QWidget* {
        return m_parts.makeObjectBrowser ? m_parts.makeObjectBrowser(stage) : nullptr;
    };
    // It opens over the view between the side panels, never over them or past the screen's edge.
    m_objectBrowser = new DraggableResizableWindow(
        tr("Studio Objects"), std::move(content), this, [this] { return freeArea(); });
    m_objectBrowser->show();
    // Brings the new window to its place among the layers: over the side panels, under the palette
    // and the modal.
    layOut();
}

// Drops the asset at a random spot, x and z from -5 to 5 and y from 0 to 3, so that repeated adds
// seldom land on each other. The tool argument is not used. Going back to the Select tool also
// clears the single selected object, through the subscription in the constructor.
void VirtualProductionScreen::handleAddObject(studio::StudioTool, const studio::StudioAsset& asset)
{
    const float x = screenUniform(-5, 5);
    const float y = screenUniform(0, 3);
    const float z = screenUniform(-5, 5);
    ObjectCard::addToStage(m_production.studioManager(), asset, osg::Vec3d(x, y, z));
    m_state.selectedTool = studio::StudioTool::select;
}

// Works out which inspector the selection calls for, and replaces the current one only if that
// differs. Objects outrank cameras: with one object and one camera selected, the object's
// inspector shows.
void VirtualProductionScreen::followInspectedObject()
{
    // Without a maker for object inspectors the slot stays empty for the other kinds too.
    if (!m_parts.makeInspector)
        return;
    studio::VirtualStudioManager& stage = m_production.studioManager();
    const auto selected = m_keys->selectedStudioObjects();
    const std::set<QUuid>& ids = m_state.selectedObjects.get();
    // One object: its inspector; several: their summary; no object and one camera: the camera's.
    std::shared_ptr<studio::VirtualCamera> camera;
    // A camera counts only as the sole selected id. If that id belongs to nothing on the stage,
    // `camera` stays null and nothing is shown.
    if (selected.empty() && ids.size() == 1) {
        for (const auto& each : stage.virtualCameras.get())
            if (each->id == *ids.begin())
                camera = each;
    }
    Inspected wanted = Inspected::nothing;
    std::set<QUuid> shown;
    if (selected.size() > 1) {
        wanted = Inspected::summary;
        // All ids, cameras included, so a camera joining two selected objects makes the summary
        // anew.
        shown = ids;
    } else if (selected.size() == 1) {
        wanted = Inspected::object;
        // Just the object's id, so a camera joining the selection does not disturb an edit in this
        // inspector.
        shown = {selected.front()->id};
    } else if (camera) {
        wanted = Inspected::camera;
        shown = ids;
    }
    // Made anew only for another subject, so an edit in progress survives.
    if (wanted == m_inspectedKind && shown == m_inspectedIDs
        && (m_inspector != nullptr) == (wanted != Inspected::nothing))
        return;
    // Later: the change may come from inside the inspector, as "Delete All" deletes one by one.
    if (m_inspector) {
        // Hidden at once because deleteLater() waits for the event loop, and until then the old
        // inspector would show beside the new one.
        m_inspector->hide();
        m_inspector->deleteLater();
        m_inspector = nullptr;
    }
    m_inspectedKind = wanted;
    m_inspectedIDs = shown;
    switch (wanted) {
    case Inspected::nothing:
        return;
    case Inspected::summary:
        m_inspector = new TransformPropertiesView(ids, stage, m_state.selectedObjects);
        break;
    case Inspected::object:
        m_inspector = m_parts.makeInspector(selected.front(), m_transformController.get());
        break;
    case Inspected::camera:
        m_inspector = new VirtualCameraPropertiesView(camera);
        break;
    }
    // makeInspector may return null. The slot is then empty, and the next change asks again, since
    // the early return above also requires a widget for any subject but nothing.
    if (m_inspector)
        m_inspectorSlot->layout()->addWidget(m_inspector);
}

void VirtualProductionScreen::followCameraFeedModal()
{
    const auto& wall = m_state.selectedLEDWallForFeed.get();
    // Both are needed: a flag without a wall opens nothing, and a wall without the flag is only
    // remembered.
    const bool wanted = m_state.showingCameraFeedModal && wall;
    // Runs when the modal is to close and also when it is open for another wall. In that second
    // case the code below goes on to make a new one.
    if (m_cameraFeedModal && (!wanted || m_cameraFeedModalWall != wall)) {
        m_cameraFeedModal->hide();
        m_cameraFeedModal->deleteLater();
        m_cameraFeedModal = nullptr;
        m_cameraFeedModalWall = nullptr;
    }
    if (!wanted || m_cameraFeedModal)
        return;
    const QPointer<VirtualProductionScreen> screen = this;
    // Held weakly, so this callback does not keep a wall alive that has been deleted from the
    // stage.
    const std::weak_ptr<studio::StudioObject> weakWall = wall;
    m_cameraFeedModalWall = wall;
    m_cameraFeedModal = new LEDWallCameraFeedModal(
        wall, m_production.cameraFeedManager(),
        [screen, weakWall](std::optional<QUuid> feedID) {
            // A feed started from the modal may report after the screen or the wall has gone.
            const auto alive = weakWall.lock();
            if (screen && alive)
                screen->handleCameraFeedConnection(feedID, alive);
        },
        [screen] {
            // Closing goes through the flag, whose change leads back to this method. The modal is
            // then removed with deleteLater(), which matters because this call comes from within
            // the modal.
            if (screen)
                screen->m_state.showingCameraFeedModal = false;
        },
        this);
    // Called before show(), so the modal first appears already centred.
    layOut();
    m_cameraFeedModal->show();
    m_cameraFeedModal->raise();
    m_feedbackOverlay->raise();
    if (m_transformOverlay)
        m_transformOverlay->raise();
}

// Three outcomes: no id disconnects the wall and stops its feed; an id that is not among the
// active feeds is recorded on the wall without live updates; an active feed is started on the
// wall.
void VirtualProductionScreen::handleCameraFeedConnection(
    std::optional<QUuid> feedID, const std::shared_ptr<studio::StudioObject>& ledWall)
{
    studio::VirtualStudioManager& stage = m_production.studioManager();
    const QString name = ledWall->name;
    if (!feedID) {
        ledWall->disconnectCameraFeed();
        platform::console(QStringLiteral(" Disconnected camera feed from LED wall: ") + name);
        stage.stopLEDWallFeed(ledWall);
        return;
    }
    const QString id = feedID->toString(QUuid::WithoutBraces).toUpper();
    const auto& feeds = m_production.cameraFeedManager().activeFeeds.get();
    const auto found = std::ranges::find_if(feeds, [&](const auto& feed) { return feed->id == *feedID; });
    if (found == feeds.end()) {
        ledWall->connectCameraFeed(*feedID);
        platform::console(QStringLiteral(" Connected camera feed %1 to LED wall: %2").arg(id, name));
        platform::console(QStringLiteral(" Camera feed not found: ") + id);
        return;
    }
    // A copy of the shared pointer keeps the feed alive for the calls below, even if the list
    // `found` points into changes meanwhile.
    const std::shared_ptr<devices::CameraFeed> feed = *found;
    platform::console(QStringLiteral(" Connected camera feed %1 to LED wall: %2").arg(id, name));
    platform::console(QStringLiteral(" Starting live feed updates for LED wall: ") + name);
    platform::console(
        QStringLiteral("   - Feed device: ") + QString::fromStdString(feed->device().displayName));
    platform::console(
        QStringLiteral("   - Feed status: ") + QString::fromStdString(feed->connectionStatus->displayText()));
    stage.startLEDWallFeed(ledWall, feed);
}

// Gives the walls red, green, blue and yellow in stage order and then starts over. The index
// counts walls alone, so other objects between them do not shift the colors: the fifth wall has
// index 4, and 4 % 4 = 0 makes it red again.
void VirtualProductionScreen::testLEDWallMaterials()
{
    const std::array palette {
        osg::Vec4(1, 0, 0, 1), osg::Vec4(0, 1, 0, 1), osg::Vec4(0, 0, 1, 1), osg::Vec4(1, 1, 0, 1)};
    std::size_t index = 0;
    for (const auto& object : m_production.studioManager().studioObjects.get()) {
        if (object->type.get() != studio::StudioTool::ledWall)
            continue;
        object->testLEDWallWithColor(palette[index % palette.size()]);
        platform::console(QStringLiteral(" Testing LED wall '%1' with color at index %2")
                              .arg(object->name.get())
                              .arg(index));
        ++index;
    }
}

std::shared_ptr<studio::StudioObject> VirtualProductionScreen::stageObject(const void* object) const
{
    // A notification's object is only an address: it counts when it is one of the stage's objects.
    const auto& objects = m_production.studioManager().studioObjects.get();
    // The address is compared and not followed, so one that belongs to nothing on the stage just
    // gives null. The caller gets a shared pointer and can use the object from there on.
    const auto found = std::ranges::find_if(objects, [&](const auto& each) { return each.get() == object; });
    return found == objects.end() ? nullptr : *found;
}

void VirtualProductionScreen::observeNotifications()
{
    using namespace platform::NotificationNames;
    auto& center = platform::NotificationCenter::shared();
    const QPointer<VirtualProductionScreen> screen = this;
    // The menu's tool items are the screen's own keys.
    m_subscriptions
        += center.addObserver(VirtualProductionCommands::chooseStudioTool, [screen](const auto& request) {
               // The request carries a single letter. It is replayed as a key press with that
               // letter as its text, because letter handlers are matched by text, so the menu and
               // the keyboard run the same code.
               const QString letter = request.userInfo.value(VirtualProductionCommands::keyKey).toString();
               if (screen && screen->isVisible() && letter.size() == 1)
                   screen->m_keys->handle(
                       QKeyEvent(QEvent::KeyPress, QKeySequence(letter)[0].key(), Qt::NoModifier, letter));
           });
    // Takes a pointer to a member, so one function serves the palette and both side panels. It
    // only flips the flag; the subscriptions do the showing.
    const auto flip = [screen](platform::Published<bool> VirtualProductionState::*flag) {
        return [screen, flag](const platform::Notification&) {
            // A hidden screen is not where the operator is.
            if (screen && screen->isVisible())
                (screen->m_state.*flag) = !(screen->m_state.*flag).get();
        };
    };
    m_subscriptions
        += center.addObserver(toggleCommandPalette, flip(&VirtualProductionState::showingCommandPalette));
    m_subscriptions += center.addObserver(toggleLeftPanel, flip(&VirtualProductionState::showingLeftPanel));
    m_subscriptions += center.addObserver(toggleRightPanel, flip(&VirtualProductionState::showingRightPanel));
    m_subscriptions += center.addObserver(
        showLEDWallCameraFeedModal, [screen](const platform::Notification& notification) {
            const auto wall = screen ? screen->stageObject(notification.object) : nullptr;
            if (!wall)
                return;
            platform::console(
                QStringLiteral(" Received request to show camera feed modal for: ") + wall->name.get());
            // The wall comes before the flag. With the modal closed, the first assignment changes
            // nothing visible and the second opens it for the right wall; the other way round it
            // could open for the previous one. With the modal open, the first assignment already
            // swaps it.
            screen->m_state.selectedLEDWallForFeed = wall;
            screen->m_state.showingCameraFeedModal = true;
        });
    m_subscriptions += center.addObserver(
        ledWallCameraFeedDisconnected, [screen](const platform::Notification& notification) {
            const auto wall = screen ? screen->stageObject(notification.object) : nullptr;
            if (!wall)
                return;
            platform::console(QStringLiteral(" LED Wall camera feed disconnected: ") + wall->name.get());
            // Tells the stage's observers to read it again, since a feed that ends does not by
            // itself change the list of objects.
            screen->m_production.studioManager().objectWillChange.emit();
        });
}

void VirtualProductionScreen::keyPressEvent(QKeyEvent* event)
{
    // A press no handler takes goes to QWidget, which by default ignores it, and it travels on to
    // the parent.
    if (m_keys->handle(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void VirtualProductionScreen::mouseMoveEvent(QMouseEvent* event)
{
    // These positions are already in the screen's coordinates, unlike the viewport's, which the
    // constructor's connection maps first.
    m_keys->pointerMoved(event->position());
    QWidget::mouseMoveEvent(event);
}

void VirtualProductionScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool VirtualProductionScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The event is watched and not consumed, so the readout still handles its own resize.
    if (watched == m_performanceOverlay && event->type() == QEvent::Resize)
        placePerformanceOverlay();
    return QWidget::eventFilter(watched, event);
}

void VirtualProductionScreen::placePerformanceOverlay()
{
    // Only the readout's own rectangle takes clicks (its header opens it); around it they reach the
    // layers behind. It keeps to the view between the side panels, so it covers none of them, and
    // stands left of the compass once the right panel no longer covers it.
    const QRect free = freeArea();
    // The compass gives its disc in its own coordinates. Say the screen is 1400 wide and the disc
    // starts at 1300: with the right panel shown the free area ends at 1080, the disc lies outside
    // it and `right` is 1080; with the panel hidden the area reaches 1400, they meet, and `right`
    // is 1300.
    const QRect disc = m_compass->disc().translated(m_compass->pos());
    // Left plus width is the true edge; QRect::right() would be one less.
    const int right = disc.intersects(free) ? disc.left() : free.left() + free.width();
    m_performanceOverlay->move(
        right - screenReadoutInset - m_performanceOverlay->width(), screenReadoutInset);
}

// Slides a side panel in or out while it fades. A panel coming in is shown first, because its
// resting place comes from layOut(); one going out is hidden last, because a hidden panel could
// not be seen moving.
void VirtualProductionScreen::slidePanel(QWidget* panel, bool leadingEdge, bool shown)
{
    const AnimationCurve& curve = TahoeAnimations::statusChange;
    // The fade replaces the shadow, as a widget has room for one effect. The panel owns it, and
    // settle() later replaces it with a new shadow.
    auto* fade = new QGraphicsOpacityEffect(panel);
    panel->setGraphicsEffect(fade);
    // Settled, a panel casts its shadow again.
    const auto settle = [panel] { screenCastShadow(panel); };
    if (shown) {
        panel->show();
        layOut();
    }
    // The resting place, and one panel width beyond the edge. On a screen 1400 wide, the right
    // panel moves between x = 1080 and x = 1400; the left one between 0 and minus its width.
    const QPoint place = panel->pos();
    const QPoint away = place + QPoint(leadingEdge ? -panel->width() : panel->width(), 0);
    if (shown) {
        ViewMotion::animate(panel, "pos", away, place, curve);
        // A false result means no animation will call settle(), so it is called here; otherwise
        // the panel would keep the fade effect and have no shadow.
        if (!ViewMotion::animate(fade, "opacity", 0.0, 1.0, curve, settle))
            settle();
        return;
    }
    ViewMotion::animate(panel, "pos", place, away, curve);
    // The panel counts as visible until this runs, so the toolbar and the drawer take over its
    // width only after the slide, through the layOut() at the end.
    const auto gone = [this, panel, settle] {
        settle();
        panel->hide();
        layOut();
    };
    if (!ViewMotion::animate(fade, "opacity", 1.0, 0.0, curve, gone))
        gone();
}

void VirtualProductionScreen::fadeIn(QWidget* widget)
{
    // Replaces any effect the widget had and leaves it with none afterwards, unlike slidePanel,
    // which puts the shadow back.
    auto* fade = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(fade);
    const auto settle = [widget] { widget->setGraphicsEffect(nullptr); };
    if (!ViewMotion::animate(fade, "opacity", 0.0, 1.0, TahoeAnimations::statusChange, settle))
        settle();
}

// The part of the screen the shown side panels leave, over the full height. With just the right
// panel on a screen 1400 wide, that is 0 to 1080.
QRect VirtualProductionScreen::freeArea() const
{
    // isVisibleTo() asks whether the panel would show if the screen did. isVisible() would be
    // false for both panels before the screen itself is shown, as in the constructor's layOut().
    const int left = m_leftPanel->isVisibleTo(this) ? LeftPanel::panelWidth : 0;
    const int right = m_rightPanel->isVisibleTo(this) ? width() - screenRightPanelWidth : width();
    // On a screen narrower than the two panels the difference is negative; the width then stays at
    // zero.
    return {left, 0, std::max(0, right - left), height()};
}

// Places every layer and then stacks them. It works from the current size and visibility alone, so
// it can run after any change and as often as needed.
void VirtualProductionScreen::layOut()
{
    const QRect area = rect();
    // The 3D view and the compass fill the whole screen, also under the side panels, so a sliding
    // panel uncovers a picture that is already there.
    m_viewport->setGeometry(area);
    m_compass->setGeometry(area);
    m_leftPanel->setGeometry(0, 0, LeftPanel::panelWidth, area.height());
    m_rightPanel->setGeometry(area.width() - screenRightPanelWidth, 0, screenRightPanelWidth, area.height());
    // The left panel lies over the screen's leading edge, so the column starts where it ends.
    const QRect free = freeArea();
    // The side panels over the view are translucent: what lies under them is repainted less often.
    m_viewport->setUncoveredArea(free);
    const int viewLeft = free.left();
    const int viewRight = free.left() + free.width();
    // The toolbar runs on to the screen's right edge, while the drawer ends where the right panel
    // begins.
    m_toolbar->setGeometry(viewLeft, 0, area.width() - viewLeft, area.height());
    m_assetDrawer->setGeometry(viewLeft, 0, std::max(0, viewRight - viewLeft), area.height());
    const auto centre = [&](QWidget* widget) {
        widget->move(area.center() - QPoint(widget->width() / 2, widget->height() / 2));
    };
    centre(m_commandPalette);
    if (m_cameraFeedModal)
        centre(m_cameraFeedModal);
    if (m_transformOverlay)
        m_transformOverlay->setGeometry(area);
    // Back to front, as the screen's layers lie.
    m_viewport->lower();
    // Each raise() puts its widget over all those before it, so the order of the calls is the
    // order of the layers. Moving a line changes what covers what and which layer gets the clicks.
    m_compass->raise();
    m_toolbar->raise();
    m_assetDrawer->raise();
    m_leftPanel->raise();
    m_rightPanel->raise();
    if (m_objectBrowser)
        m_objectBrowser->raise();
    // Over the side panels; the palette and the modal come in front of it.
    placePerformanceOverlay();
    m_performanceOverlay->raise();
    m_commandPalette->raise();
    if (m_cameraFeedModal)
        m_cameraFeedModal->raise();
    if (m_transformOverlay)
        m_transformOverlay->raise();
    // Last, so the answer to a key press stays readable over the palette and the modal.
    m_feedbackOverlay->raise();
}

} // namespace tessaroy::views
