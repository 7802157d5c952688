#include "Views/Main/ContentView.h"

#include "Media/MediaManager.h"
#include "Media/ProjectMediaBridge.h"
#include "Platform/Log/Console.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/RunAfterPause.h"
#include "Platform/Ui/FontRole.h"
#include "Production/PreviewProgramManager.h"
#include "Production/ProductionProjectBridge.h"
#include "Production/StreamingViewModelInterface.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectState.h"
#include "Project/TemplateConfiguration.h"
#include "Views/Controls/CurveAnimation.h"
#include "Views/Main/FinalizationHUDOverlay.h"
#include "Views/Main/LiveProductionLayoutView.h"
#include "Views/Main/MediaImportProgress.h"
#include "Views/Main/PreviewProgramCenterView.h"
#include "Views/Main/ProductionInitializationFailureView.h"
#include "Views/Main/StudioSelectorSheet.h"
#include "Views/Main/TopToolbarView.h"
#include "Views/Shell/AppUpdateNotificationView.h"
#include "Views/Shell/StudioBuildStrip.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

constexpr std::chrono::milliseconds piecePause {16};
constexpr std::chrono::milliseconds releasePause = piecePause;
int releasing = 0;

// Cancelled once the program's loop ends: the pauses below end with it, and the releases after
// them still run with the work the program's end runs.
const platform::CancellationSource& loopEnd()
{
    static platform::CancellationSource source;
    static const bool followed = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { source.cancel(); });
        return true;
    }();
    (void)followed;
    return source;
}

// Cleans the production up after its window has gone, then releases it over turns of their own after
// pauses: with a large project each piece takes a while.
QCoro::Task<void> cleanUpAndRelease(production::UnifiedProductionManager* production)
{
    ++releasing;
    const platform::CancellationToken loopEnds = loopEnd().token();
    production->previewProgramManager().cleanup();
    co_await production->cleanup();
    // Its parts go one a turn, the cameras let go on their own threads, then the engines.
    do
        co_await platform::pauseAfterQueuedWork(releasePause, loopEnds);
    while (production->releaseNextOwnPart());
    co_await production->endCameraCaptures();
    co_await platform::pauseAfterQueuedWork(releasePause, loopEnds);
    delete production;
    --releasing;
}

// The window's main content is built a piece at a time with a display frame's pause between the
// pieces, so that the window draws and answers meanwhile. False when the view went during the pause.
QCoro::Task<bool> pauseBetweenPieces(std::weak_ptr<bool> alive)
{
    co_await platform::pauseAfterQueuedWork(piecePause, {});
    co_return !alive.expired();
}

} // namespace

project::ProjectTemplate ContentView::determineProjectTemplate(const QString& title)
{
    using enum project::ProjectTemplate;
    static const std::pair<const char*, project::ProjectTemplate> keywords[] = {{"news", news},
        {"talk show", talkShow}, {"podcast", podcast}, {"gaming", gaming}, {"concert", concert},
        {"product demo", productDemo}, {"webinar", webinar}, {"interview", interview}};
    const QString lower = title.toLower();
    for (const auto& [keyword, projectTemplate] : keywords) {
        if (lower.contains(QLatin1String(keyword)))
            return projectTemplate;
    }
    return blank;
}

ContentView::ContentView(project::ProjectCoordinator& projectCoordinator,
    account::AuthenticationManager& authManager, AppUpdateService& updateService,
    production::RecordingServiceInterface& recordingService, MainWindowFactory factory, QWidget* parent)
    : QWidget(parent)
    , m_projects(projectCoordinator)
    , m_auth(authManager)
    , m_updates(updateService)
    , m_recording(recordingService)
    , m_factory(factory.withStandIns())
{
    setObjectName(QStringLiteral("contentView"));
    setAcceptDrops(true);
    m_pages = new QStackedLayout(this);
    m_pages->setStackingMode(QStackedLayout::StackOne);

    m_initializingPage = new QWidget;
    m_initializingPage->setObjectName(QStringLiteral("initializingView"));
    auto* waiting = new QVBoxLayout(m_initializingPage);
    waiting->addStretch();
    auto* spinner = new QProgressBar;
    spinner->setObjectName(QStringLiteral("initializingProgress"));
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(240);
    spinner->setTextVisible(false);
    waiting->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* label = new QLabel(tr("Initializing Production Manager..."));
    label->setObjectName(QStringLiteral("initializingLabel"));
    label->setAlignment(Qt::AlignCenter);
    waiting->addWidget(label);
    waiting->addStretch();
    m_pages->addWidget(m_initializingPage);

    m_failure = new ProductionInitializationFailureView(
        QString(), [this] { retry(); }, [this] { m_factory.openSupportPage(); });
    m_pages->addWidget(m_failure);

    m_subscriptions += m_state.showingFilePicker.didChange.connect(this, [this](bool showing) {
        if (showing)
            platform::MainThread::post(this, [this] { presentFileChooser(); });
    });
    m_subscriptions += m_state.showingStudioSelector.didChange.connect(this, [this](bool showing) {
        if (showing)
            platform::MainThread::post(this, [this] { presentStudioSelector(); });
    });
    m_subscriptions += m_state.showingVirtualCameraDemo.didChange.connect(this, [this](bool showing) {
        if (showing)
            platform::MainThread::post(this, [this] { presentVirtualCameraDemo(); });
    });
    m_subscriptions += m_projects.currentProjectState.didChange.connect(
        this, [this](const std::shared_ptr<project::ProjectState>& document) {
            // The tiles are those of the open project: another one starts with its own.
            m_state.mediaFiles = QList<media::MediaFile>();
            m_tiledReferences.clear();
            if (!m_production)
                return;
            applyProjectTemplate(document);
            loadProjectMedia();
        });
    showDisplay();
    // The start-up begins once the initialising view is on screen.
    platform::MainThread::post(this, [this] { initializeProductionManager(); });
}

ContentView::~ContentView()
{
    m_alive.reset();
    m_subscriptions.clear();
    // The views go first: they refer to the production and the managers below.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    m_stream = nullptr;
    m_streaming.reset();
    m_bridge.reset();
    if (m_production) {
        m_recording.setProductionManager(nullptr);
        cleanUpAndRelease(m_production.release());
    }
}

int ContentView::productionsBeingReleased()
{
    return releasing;
}

ContentView::Display ContentView::display() const
{
    if (m_mainContentBuilt)
        return Display::running;
    return m_error ? Display::failed : Display::initializing;
}

void ContentView::showDisplay()
{
    switch (display()) {
    case Display::running:
        m_pages->setCurrentWidget(m_main);
        break;
    case Display::failed:
        m_failure->setMessage(*m_error);
        m_pages->setCurrentWidget(m_failure);
        break;
    case Display::initializing:
        m_pages->setCurrentWidget(m_initializingPage);
        break;
    }
}

void ContentView::retry()
{
    m_error = std::nullopt;
    showDisplay();
    // Both the retry and the initialising view ask; the guard lets one start-up run.
    initializeProductionManager();
    platform::MainThread::post(this, [this] { initializeProductionManager(); });
}

QCoro::Task<void> ContentView::initializeProductionManager()
{
    if (m_initializing || m_production)
        co_return;
    m_initializing = true;
    m_error = std::nullopt;
    m_recording.productionFailedToStart = false;
    showDisplay();
    const std::weak_ptr<bool> alive = m_alive;
    co_await m_factory.requestPermissions();
    if (alive.expired())
        co_return;
    MainWindowFactory::BuildResult built = co_await m_factory.buildProduction();
    if (alive.expired())
        co_return;
    if (!built) {
        const QString description = QString::fromStdString(built.error().description());
        platform::console(QStringLiteral("Failed to initialize production manager: ") + description);
        m_error = description;
        m_recording.productionFailedToStart = true;
        m_initializing = false;
        showDisplay();
        co_return;
    }
    std::unique_ptr<production::UnifiedProductionManager> manager = std::move(built->manager);
    co_await manager->initialize();
    if (alive.expired()) {
        cleanUpAndRelease(manager.release());
        co_return;
    }
    m_production = std::move(manager);
    m_bridge = std::make_unique<production::ProductionProjectBridge>(*m_production, m_scenes, m_projects);
    m_stream = m_production->streamingViewModel();
    if (!m_stream) {
        m_streaming = m_factory.makeStreaming(*m_production);
        m_stream = m_streaming.get();
    }
    m_stream->bindToProgramManager(m_production->previewProgramManager());
    m_stream->bindToLayerManager(m_production->layerStackManager());
    m_stream->bindToProductionManager(*m_production);
    if (!co_await buildMainContent())
        co_return;
    // The template's stage is set while the content is still hidden, and the content shown in a
    // turn of its own: showing and drawing it whole is the largest piece of all.
    applyProjectTemplate(m_projects.currentProjectState.get());
    if (!co_await pauseBetweenPieces(alive))
        co_return;
    m_mainContentBuilt = true;
    // Shown in one turn and drawn in the next: each is about as large as the other.
    setUpdatesEnabled(false);
    showDisplay();
    loadProjectMedia();
    m_recording.setProductionManager(m_production.get());
    m_initializing = false;
    // The first moments of the main content change without animation.
    m_animationHold = m_factory.scheduler->scheduleOnce(
        initialAnimationHold, [this] { m_state.suppressInitialAnimations = false; });
    if (co_await pauseBetweenPieces(alive))
        setUpdatesEnabled(true);
}

QCoro::Task<bool> ContentView::buildMainContent()
{
    const std::weak_ptr<bool> alive = m_alive;
    // Not in the turn that wired the production.
    if (!co_await pauseBetweenPieces(alive))
        co_return false;
    m_main = new QWidget;
    m_main->setObjectName(QStringLiteral("mainContent"));
    // Behind the initialising view until it is whole.
    m_pages->addWidget(m_main);
    auto* column = new QVBoxLayout(m_main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new TopToolbarView(
        m_state, *m_production, m_projects, m_recording, *m_stream, m_auth, m_updates, m_factory);
    column->addWidget(m_toolbar);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* banner = new QWidget;
    auto* inset = new QVBoxLayout(banner);
    // The standard padding at the sides, 8 below the divider.
    constexpr int side = int(TahoeDesign::Spacing::lg);
    inset->setContentsMargins(side, 8, side, 0);
    inset->addWidget(new AppUpdateNotificationView(m_updates));
    column->addWidget(banner);
    column->addWidget(new StudioBuildStrip(m_production->studioManager()));
    m_area = new QStackedWidget;
    m_area->setObjectName(QStringLiteral("productionArea"));
    m_live = new LiveProductionLayoutView(m_state, *m_production, m_production->layerStackManager(), m_scenes,
        m_recording, *m_stream, m_factory);
    m_area->addWidget(m_live);
    column->addWidget(m_area, 1);
    bool partsLeft = true;
    while (partsLeft) {
        if (!co_await pauseBetweenPieces(alive))
            co_return false;
        partsLeft = m_live->buildNextPart();
    }
    if (!co_await pauseBetweenPieces(alive))
        co_return false;
    m_areaFade = new CurveAnimation(
        TahoeAnimations::panelSlide,
        [this](double value) {
            if (m_areaCover)
                static_cast<QGraphicsOpacityEffect*>(m_areaCover->graphicsEffect())->setOpacity(1.0 - value);
        },
        this);
    m_areaFade->setAllowed([this] { return m_state.animationsAllowed(); });
    // Over everything of the main content, in either mode; last, so it is the top layer.
    m_finalization
        = new FinalizationHUDOverlay(m_main, m_recording, [this] { return m_state.animationsAllowed(); });

    m_subscriptions
        += m_state.productionMode.didChange.connect(this, [this](const auto&) { showProductionArea(); });
    showProductionArea();
    co_return true;
}

void ContentView::showProductionArea()
{
    QWidget* shown = m_area->currentWidget();
    if (m_state.productionMode.get() == ProductionMode::live) {
        m_area->setCurrentWidget(m_live);
    } else {
        if (!m_virtual) {
            m_virtual = m_factory.makeVirtualProductionView(*m_production);
            if (!m_virtual)
                m_virtual = new QWidget;
            m_area->addWidget(m_virtual);
        }
        m_area->setCurrentWidget(m_virtual);
    }
    if (shown && shown != m_area->currentWidget() && m_area->isVisible())
        fadeOut(*shown);
}

void ContentView::fadeOut(QWidget& page)
{
    // The page left is drawn over the new one and fades away with the mode switch's spring.
    delete m_areaCover;
    m_areaCover = new QLabel(m_area);
    m_areaCover->setObjectName(QStringLiteral("productionAreaFade"));
    m_areaCover->setPixmap(page.grab());
    m_areaCover->setGeometry(m_area->rect());
    m_areaCover->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* fade = new QGraphicsOpacityEffect(m_areaCover);
    m_areaCover->setGraphicsEffect(fade);
    m_areaCover->show();
    m_areaCover->raise();
    m_areaFade->reset(0.0);
    m_areaFade->runTo(1.0, [this] { delete m_areaCover; });
}

QCoro::Task<void> ContentView::applyProjectTemplate(std::shared_ptr<project::ProjectState> document)
{
    if (!m_production || !m_bridge || !document)
        co_return;
    // Once per opening, as a new start would: an opened project that keeps a set of its own gets
    // no template stage over it (the bridge sees to that), one without gets its template's again.
    if (m_templateAppliedTo.lock() == document)
        co_return;
    m_templateAppliedTo = document;
    project::TemplateConfiguration::applyTemplate(
        determineProjectTemplate(document->manifest->title), *m_bridge, *document);
}

QCoro::Task<void> ContentView::loadProjectMedia()
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<project::ProjectState> document = m_projects.currentProjectState.get();
    if (!document)
        co_return;
    const QList<media::ProjectMediaFile> files = co_await media::mediaFilesOf(document);
    if (alive.expired())
        co_return;
    addTiles(document, files, TilePlace::first);
}

void ContentView::addTiles(const std::shared_ptr<project::ProjectState>& document,
    const QList<media::ProjectMediaFile>& files, TilePlace place)
{
    // A load and an import may both have resolved a reference (a drop during start-up): it is
    // shown once, and only while its project is the open one.
    if (m_projects.currentProjectState.get() != document)
        return;
    QList<media::MediaFile> added;
    for (const media::ProjectMediaFile& file : files) {
        if (m_tiledReferences.insert(file.referenceID).second)
            added.append(file.file);
    }
    if (added.isEmpty())
        return;
    QList<media::MediaFile> tiles = m_state.mediaFiles;
    if (place == TilePlace::first)
        tiles = added + tiles;
    else
        tiles.append(added);
    m_state.mediaFiles = std::move(tiles);
}

QList<QUrl> ContentView::localFiles(const QList<QUrl>& urls)
{
    QList<QUrl> local;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            local.append(url);
    }
    return local;
}

QCoro::Task<void> ContentView::importFiles(QList<QUrl> urls)
{
    const std::weak_ptr<bool> alive = m_alive;
    const QList<QUrl> local = localFiles(urls);
    if (local.isEmpty())
        co_return;
    const std::shared_ptr<project::ProjectState> document = m_projects.currentProjectState.get();
    if (!document || !document->projectURL()) {
        QList<media::MediaFile> files = m_state.mediaFiles;
        for (const QUrl& url : local) {
            media::MediaFile file;
            file.name = url.fileName();
            file.url = url;
            file.fileType = media::mediaFileTypeForFileName(file.name);
            files.append(file);
        }
        m_state.mediaFiles = std::move(files);
        co_return;
    }
    // The copies run on the manager's thread; the window only hears how far they have got.
    MediaImportProgress progress(*this, *m_factory.scheduler, int(local.size()));
    media::MediaManager manager;
    auto importing = manager.importMedia(local, document, document->manifest->mediaPolicy,
        progress.filesDoneHandler(), progress.copyProgressHandler());
    const auto imported = co_await std::move(importing);
    if (!imported) {
        progress.finish({});
        platform::console(QStringLiteral("🚨 Import failed: ") + imported.error().errorDescription());
        co_return;
    }
    progress.finish(imported->failures);
    auto resolving = media::resolveMediaFiles(manager, imported->imported, *document->projectURL());
    const QList<media::ProjectMediaFile> added = co_await std::move(resolving);
    if (alive.expired())
        co_return;
    addTiles(document, added, TilePlace::last);
}

void ContentView::presentFileChooser()
{
    if (!m_state.showingFilePicker)
        return;
    // The chooser runs an event loop of its own, in which a change of the window's root may delete
    // this view and its state.
    const QPointer<ContentView> self(this);
    const QList<QUrl> chosen = m_factory.chooseMediaFiles ? m_factory.chooseMediaFiles(this) : QList<QUrl>();
    if (!self)
        return;
    m_state.showingFilePicker = false;
    importFiles(chosen);
}

void ContentView::presentStudioSelector()
{
    if (!m_production || !m_state.showingStudioSelector)
        return;
    auto* sheet = new StudioSelectorSheet(*m_production, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] { m_state.showingStudioSelector = false; });
    sheet->open();
}

void ContentView::presentVirtualCameraDemo()
{
    if (!m_state.showingVirtualCameraDemo)
        return;
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("virtualCameraDemoSheet"));
    sheet->setWindowTitle(tr("Virtual Camera Demo"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(1000, 700);
    WindowGeometry::adopt(*sheet, QStringLiteral("virtualCameraDemo"), sheet->minimumSize());
    auto* column = new QVBoxLayout(sheet);
    if (QWidget* demo = m_factory.makeVirtualCameraDemo())
        column->addWidget(demo);
    connect(sheet, &QDialog::finished, this, [this] { m_state.showingVirtualCameraDemo = false; });
    sheet->open();
}

void ContentView::dragEnterEvent(QDragEnterEvent* event)
{
    // Dropped files are outside input: only files on this machine are taken.
    if (event->mimeData()->hasUrls() && !localFiles(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void ContentView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> local = localFiles(event->mimeData()->urls());
    if (local.isEmpty())
        return;
    event->acceptProposedAction();
    importFiles(local);
}

} // namespace tessaroy::views
