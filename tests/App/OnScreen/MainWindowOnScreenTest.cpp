// The application on a real X display (scripts/with-xvfb starts an Xvfb for this program): a user signs
// in through the local account service's browser page, creates a project, imports a movie that
// ffmpeg makes, sees it as a tile, loads it to preview and takes it to program. Checked through the
// switcher's published state and a screenshot of the window (QWidget::grab, saved as
// main-window-onscreen.png in the build folder) whose program monitor is not blank; then, in a
// narrower window, the compact centre (main-window-compact-onscreen.png).
//
// The production runs on the real clock and scheduler over synthetic capture devices (no camera,
// a silent microphone), so the program monitor plays the file as a user would see it.
#include "Account/AccountServiceSession.h"
#include "App/TessaroyApp.h"
#include "Audio/input/fake/FakeAudioInput.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Capture/fake/FakeAudioInputBackend.h"
#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Platform/Time/SystemWallClock.h"
#include "Production/PreviewProgramManager.h"
#include "Project/ProjectCoordinator.h"
#include "ShellFixture.h"
#include "Support/EventLoop.h"
#include "Views/Main/ContentView.h"
#include "Views/Main/LiveProductionLayoutView.h"
#include "Views/Main/MediaSourceView.h"
#include "Views/Main/PreviewProgramCenterView.h"
#include "Views/Main/SourcesPanel.h"
#include "Views/Main/TopToolbarView.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace tessaroy;
using test::spinUntil;

namespace {

// Capture devices that need no hardware, on the system's clocks; they outlive every production.
struct SyntheticDevices {
    platform::FakeCameraBackend cameras;
    platform::FakeAudioInputBackend microphones;
    platform::CameraCaptureHub hub {cameras, platform::SystemHostClock::shared()};
    // The app's recording service, which each production tells what it can record.
    production::RecordingServiceInterface* recording = nullptr;

    views::MainWindowFactory factory(std::vector<QUrl>* chosen)
    {
        views::MainWindowFactory made;
        made.buildProduction = [this]() -> QCoro::Task<views::MainWindowFactory::BuildResult> {
            const platform::HostClock& clock = platform::SystemHostClock::shared();
            production::ProductionDependencies dependencies {
                devices::DeviceManager::Dependencies {
                    cameras, microphones, hub, clock, platform::SystemWallClock::shared()},
                platform::QtScheduler::shared(), []() -> std::unique_ptr<audio::AudioInput> {
                    return std::make_unique<audio::FakeAudioInput>();
                },
                recording};
            co_return co_await production::UnifiedProductionManager::create(std::move(dependencies));
        };
        made.chooseMediaFiles = [chosen](QWidget*) { return QList<QUrl>(chosen->begin(), chosen->end()); };
        return made;
    }
};

// How many pixels of `region` are not near black.
int litPixels(const QImage& image, const QRect& region)
{
    int lit = 0;
    for (int y = region.top(); y <= region.bottom(); y += 2) {
        for (int x = region.left(); x <= region.right(); x += 2) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() + colour.green() + colour.blue() > 60)
                ++lit;
        }
    }
    return lit;
}

} // namespace

TEST(MainWindowOnScreen, ASignedInUserImportsAMovieAndTakesItToProgram)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run under scripts/with-xvfb with QT_QPA_PLATFORM=xcb";
    const QString movie = test::MediaFixture::h264Aac();
    ASSERT_FALSE(movie.isEmpty()) << "ffmpeg could not make the movie";
    // Freed only once the closed window's production is cleaned up, which outlasts the test's
    // objects: a test that stops early leaves them behind.
    auto* devices = new SyntheticDevices;
    std::vector<QUrl> chosen {QUrl::fromLocalFile(movie)};
    test::ShellFixture fixture;
    ASSERT_NE(fixture.service.port(), 0);
    auto tessaroy = fixture.start(devices->factory(&chosen));
    devices->recording = &tessaroy->recordingService();
    tessaroy->showMainWindow();
    tessaroy->mainWindow()->resize(1600, 1000);

    // Signed in through the service's browser page.
    auto signIn = tessaroy->authManager().signInWithBrowser();
    ASSERT_FALSE(fixture.browserOpened.isEmpty());
    tessaroy->handleDeepLink(
        test::browserSignIn(fixture.service, fixture.browserOpened.last(), "ann@example.com"));
    ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == app::TessaroyApp::Root::projectHub; }));

    // A project, made as the new-project sheet makes it.
    const auto created = QCoro::waitFor(tessaroy->projectCoordinator().createNewProject(
        QStringLiteral("Evening Show"), project::ProjectTemplate::blank,
        project::ProjectManifest::MediaPolicy::copy, QUrl::fromLocalFile(fixture.projects.path())));
    ASSERT_TRUE(created) << created.error().description().toStdString();
    ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == app::TessaroyApp::Root::content; }));
    auto* view = qobject_cast<views::ContentView*>(tessaroy->mainWindow()->root());
    ASSERT_TRUE(view);
    ASSERT_TRUE(spinUntil(
        [&] { return view->display() == views::ContentView::Display::running; }, std::chrono::seconds(30)));
    production::PreviewProgramManager& switcher = view->productionManager()->previewProgramManager();

    // Studio mode (the blank template's default; from the toolbar otherwise), so the file goes to
    // preview first.
    if (!switcher.studioModeEnabled)
        view->toolbar()->studioModeAction()->trigger();
    ASSERT_TRUE(switcher.studioModeEnabled);

    // The Media tab, its add button, the chosen movie: a tile.
    QTest::mouseClick(view->findChild<views::SourcesPanel*>()->tabButton(1), Qt::LeftButton);
    auto* media = view->findChild<views::MediaSourceView*>();
    ASSERT_TRUE(media);
    QTest::mouseClick(media->findChild<QPushButton*>(QStringLiteral("addMediaButton")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return media->tiles().size() == 1; }, std::chrono::seconds(20)));
    auto* tile = qobject_cast<QAbstractButton*>(media->tiles().front());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->text(), QStringLiteral("testsrc.mp4"));
    const QString bundle
        = tessaroy->projectCoordinator().currentProjectState.get()->projectURL()->toLocalFile();
    EXPECT_TRUE(QFileInfo::exists(bundle + QStringLiteral("/media/testsrc.mp4")));

    // Loaded to preview, then TAKE.
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(switcher.previewSource->asMedia());
    ASSERT_TRUE(
        spinUntil([&] { return switcher.previewTexture() != nullptr; }, std::chrono::seconds(20)));
    views::PreviewProgramCenterView* centre = view->liveLayout()->centre();
    QTest::mouseClick(centre->takeButton(), Qt::LeftButton);
    ASSERT_TRUE(switcher.programSource->asMedia());
    EXPECT_EQ(switcher.programSource->asMedia()->file.name, QStringLiteral("testsrc.mp4"));
    EXPECT_TRUE(switcher.previewSource->isNone());
    EXPECT_TRUE(tessaroy->recordingService().isRecordActionAvailable);

    // The program monitor shows the movie.
    QWidget* programMonitor = centre->findChild<QWidget*>(QStringLiteral("programMonitor"));
    ASSERT_TRUE(programMonitor);
    QImage shot;
    QRect monitorArea;
    const bool shown = spinUntil(
        [&] {
            shot = tessaroy->mainWindow()->grab().toImage();
            monitorArea
                = QRect(programMonitor->mapTo(tessaroy->mainWindow(), QPoint(0, 0)), programMonitor->size());
            return litPixels(shot, monitorArea.intersected(shot.rect()))
                > monitorArea.width() * monitorArea.height() / 40;
        },
        std::chrono::seconds(20));
    const QString path = QDir(qEnvironmentVariable("TESSAROY_BINARY_DIR", QDir::tempPath()))
                             .filePath(QStringLiteral("main-window-onscreen.png"));
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    EXPECT_TRUE(shown) << "the program monitor stayed blank; see " << path.toStdString();

    // A narrower window leaves the centre compact: the monitors stack, preview above program.
    tessaroy->mainWindow()->resize(1100, 1000);
    ASSERT_TRUE(spinUntil([&] { return centre->compact(); }));
    test::spinFor(std::chrono::milliseconds(200));
    EXPECT_LE(centre->previewBlock()->geometry().bottom(), centre->programBlock()->geometry().top());
    const QString narrowPath = QDir(qEnvironmentVariable("TESSAROY_BINARY_DIR", QDir::tempPath()))
                                   .filePath(QStringLiteral("main-window-compact-onscreen.png"));
    EXPECT_TRUE(tessaroy->mainWindow()->grab().save(narrowPath)) << narrowPath.toStdString();

    tessaroy.reset();
    ASSERT_TRUE(spinUntil(
        [] { return views::ContentView::productionsBeingReleased() == 0; }, std::chrono::seconds(60)));
    tessaroy::platform::workerPool().waitForDone();
    delete devices;
}
