// The main window's root while a project is open. It owns the window's production: when it is
// first shown it asks for camera and microphone access and builds the production and then its main
// content a piece at a time (showing "Initializing Production Manager..." meanwhile, and the start-up
// failure view with Retry when building fails), then wires it to the recording service (which offers Record
// from then on, while the program bus shows something), the layer stacks and the stream. With the production
// it shows the top toolbar over the live production layout (or the virtual production screen), the update
// banner and the strip of a studio set still being built, with the recording finalisation card floating
// over all of it in the bottom-trailing corner; it presents the studio selector and virtual camera sheets,
// applies each project's template once, and imports the files chosen in its file dialog or dropped
// on it into the project (by copy or by link, as the project's media policy says) as tiles of the
// media tab. For 0.7 s after the production is wired it changes without animation; from then on a
// switch of mode fades the production area over on a spring.
//
// Created anew each time it becomes the root; main thread only. The session objects and the
// recording service outlive it; its production is cleaned up and released after it goes.
#pragma once

#include "Media/MediaFile.h"
#include "Media/ProjectMediaBridge.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Time/TimerHandle.h"
#include "Production/LayerStackManager.h"
#include "Production/RecordingServiceInterface.h"
#include "Production/ScenesManager.h"
#include "Project/ProjectTemplate.h"
#include "Views/Main/MainWindowFactory.h"
#include "Views/Main/MainWindowState.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <set>

class QLabel;
class QStackedLayout;
class QStackedWidget;

namespace tessaroy::account {
class AuthenticationManager;
}
namespace tessaroy::production {
class ProductionProjectBridge;
class StreamingViewModelInterface;
} // namespace tessaroy::production
namespace tessaroy::project {
class ProjectCoordinator;
class ProjectState;
} // namespace tessaroy::project

namespace tessaroy::views {

class AppUpdateService;
class CurveAnimation;
class FinalizationHUDOverlay;
class LiveProductionLayoutView;
class ProductionInitializationFailureView;
class TopToolbarView;

class ContentView : public QWidget {
    Q_OBJECT
public:
    enum class Display { initializing, failed, running };
    // How long after the production is wired its main content still changes without animation.
    static constexpr std::chrono::milliseconds initialAnimationHold {700};

    ContentView(project::ProjectCoordinator& projectCoordinator, account::AuthenticationManager& authManager,
        AppUpdateService& updateService, production::RecordingServiceInterface& recordingService,
        MainWindowFactory factory, QWidget* parent = nullptr);
    ~ContentView() override;

    // The template a project's title asks for: the first of "news", "talk show", "podcast",
    // "gaming", "concert", "product demo", "webinar", "interview" that the lower-cased title
    // contains; blank when none does.
    static project::ProjectTemplate determineProjectTemplate(const QString& title);

    Display display() const;
    std::optional<QString> productionInitializationError() const { return m_error; }
    // Once the window built on it is whole.
    production::UnifiedProductionManager* productionManager() const
    {
        return m_mainContentBuilt ? m_production.get() : nullptr;
    }
    MainWindowState& state() { return m_state; }
    ProductionInitializationFailureView* failureView() const { return m_failure; }
    TopToolbarView* toolbar() const { return m_toolbar; }
    LiveProductionLayoutView* liveLayout() const { return m_live; }
    FinalizationHUDOverlay* finalizationOverlay() const { return m_finalization; }
    // The production's own stream, else the factory's.
    production::StreamingViewModelInterface* streaming() const { return m_stream; }
    bool isInitializingProductionManager() const { return m_initializing; }
    // Productions of closed windows whose clean-up has not finished yet, in the whole process.
    static int productionsBeingReleased();

    // Runs the start-up unless one runs already; never fails (a failure shows the failure view).
    QCoro::Task<void> initializeProductionManager();
    // Imports the files into the current project with its media policy and lists them as media
    // tiles, each reference once and only while its project is open; only local files are taken.
    // An import still running after a moment shows its progress, and the files it could not take
    // are named with why. Without a project they are only listed.
    QCoro::Task<void> importFiles(QList<QUrl> urls);
    void retry();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showDisplay();
    // Over several turns of the event loop; false when the view went meanwhile.
    QCoro::Task<bool> buildMainContent();
    void showProductionArea();
    void fadeOut(QWidget& page);
    QCoro::Task<void> applyProjectTemplate(std::shared_ptr<project::ProjectState> document);
    QCoro::Task<void> loadProjectMedia();
    enum class TilePlace { first, last };
    void addTiles(const std::shared_ptr<project::ProjectState>& document,
        const QList<media::ProjectMediaFile>& files, TilePlace place);
    void presentStudioSelector();
    void presentVirtualCameraDemo();
    void presentFileChooser();
    static QList<QUrl> localFiles(const QList<QUrl>& urls);

    project::ProjectCoordinator& m_projects;
    account::AuthenticationManager& m_auth;
    AppUpdateService& m_updates;
    production::RecordingServiceInterface& m_recording;
    MainWindowFactory m_factory;

    MainWindowState m_state;
    production::ScenesManager m_scenes;
    std::unique_ptr<production::UnifiedProductionManager> m_production;
    std::unique_ptr<production::ProductionProjectBridge> m_bridge;
    std::unique_ptr<production::StreamingViewModelInterface> m_streaming;
    production::StreamingViewModelInterface* m_stream = nullptr;
    std::optional<QString> m_error;
    bool m_initializing = false;
    bool m_mainContentBuilt = false;
    // The opening whose template was applied last.
    std::weak_ptr<project::ProjectState> m_templateAppliedTo;
    // The references of the open project shown as media tiles.
    std::set<QUuid> m_tiledReferences;
    platform::TimerHandle m_animationHold;

    QStackedLayout* m_pages;
    QWidget* m_initializingPage;
    ProductionInitializationFailureView* m_failure;
    QPointer<QWidget> m_main;
    TopToolbarView* m_toolbar = nullptr;
    QStackedWidget* m_area = nullptr;
    LiveProductionLayoutView* m_live = nullptr;
    QPointer<QWidget> m_virtual;
    QPointer<QLabel> m_areaCover;
    CurveAnimation* m_areaFade = nullptr;
    FinalizationHUDOverlay* m_finalization = nullptr;
    platform::SubscriptionBag m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tessaroy::views
