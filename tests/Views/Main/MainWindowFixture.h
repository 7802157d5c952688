// What the main window tests share: an open project in a temporary folder, a production built on
// synthetic cameras and a manual clock (through the window's factory, which counts its builds and
// can be told to fail), a recording service and a stream that note what they are asked, and the
// session objects the toolbar hands on. Main thread only.
#pragma once

#include "Account/AuthenticationManager.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Platform/Secrets/InMemorySecretStore.h"
#include "Platform/Time/SystemWallClock.h"
#include "Production/ProductionTestRig.h"
#include "Production/StreamingViewModelInterface.h"
#include "Project/ProjectCoordinator.h"
#include "Support/EventLoop.h"
#include "Views/Main/ContentView.h"
#include "Views/Main/MainWindowFactory.h"
#include "Views/Shell/AppUpdateService.h"

#include <QCoroTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <memory>

namespace tessaroy::test {

// A stream whose start waits until the test answers it.
class NotedStreaming final : public production::StreamingViewModelInterface {
public:
    QCoro::Task<std::expected<void, QString>> start(QString rtmpURL, QString streamKey) override
    {
        starts.push_back({rtmpURL, streamKey});
        answered = holdStarts ? false : true;
        for (int waited = 0; !answered && waited < 2000; ++waited)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (!answered || failure)
            co_return std::unexpected(failure.value_or(QStringLiteral("timed out")));
        isPublishing = true;
        co_return std::expected<void, QString> {};
    }
    QCoro::Task<void> stop() override
    {
        ++stops;
        isPublishing = false;
        co_return;
    }
    void applyAudioSourceChange() override { ++audioChanges; }
    void bindToProgramManager(production::PreviewProgramManager&) override { }
    void bindToLayerManager(production::LayerStackManager&) override { }
    void bindToProductionManager(production::UnifiedProductionManager&) override { ++bindings; }

    std::vector<std::pair<QString, QString>> starts;
    // While set, a start waits until `answered` is set.
    bool holdStarts = false;
    bool answered = true;
    std::optional<QString> failure;
    int stops = 0;
    int audioChanges = 0;
    int bindings = 0;
};

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        views::AppUpdateService::Dependencies updateDependencies;
        updateDependencies.http = http;
        updateDependencies.scheduler = &rig.devices.clock;
        updateDependencies.webBaseURL = QUrl(QStringLiteral("https://example.test"));
        updateDependencies.openBrowser = [](const QUrl&) { return true; };
        updates = std::make_unique<views::AppUpdateService>(std::move(updateDependencies));
        const QUrl service(QStringLiteral("http://127.0.0.1:9"));
        auth = std::make_unique<account::AuthenticationManager>(
            account::AuthenticationManager::Dependencies {std::make_shared<platform::InMemorySecretStore>(),
                http, &platform::SystemWallClock::shared(), service, QStringLiteral("local-anon-key"),
                account::MakerWebsite(service), [](const QUrl&) { return true; }, &rig.devices.clock,
                QStringLiteral("tessaroy-test-main-window")});
    }

    void TearDown() override
    {
        // A device discovery still running on the pool reads the rig's devices: let it end, and
        // its result land, while the production and the rig are still there.
        tessaroy::platform::workerPool().waitForDone();
        spinFor(std::chrono::milliseconds(20));
        window.reset();
        // The rig goes with the test: the production's clean-up must be over first, however
        // busy the machine.
        EXPECT_TRUE(spinUntil(
            [] { return views::ContentView::productionsBeingReleased() == 0; }, std::chrono::seconds(60)));
        tessaroy::platform::workerPool().waitForDone();
        if (coordinator.hasOpenProject())
            QCoro::waitFor(coordinator.closeCurrentProject());
    }

    void openProject(const QString& title,
        project::ProjectManifest::MediaPolicy policy = project::ProjectManifest::MediaPolicy::copy)
    {
        const auto created = QCoro::waitFor(coordinator.createNewProject(
            title, project::ProjectTemplate::blank, policy, QUrl::fromLocalFile(folder.path())));
        ASSERT_TRUE(created) << created.error().description().toStdString();
    }

    views::MainWindowFactory factory()
    {
        views::MainWindowFactory made;
        made.buildProduction = [this]() -> QCoro::Task<views::MainWindowFactory::BuildResult> {
            ++builds;
            production::ProductionDependencies dependencies = rig.dependencies();
            if (failBuilds > 0) {
                --failBuilds;
                dependencies.systemDevice = [] { return std::shared_ptr<platform::Device>(); };
            }
            co_return co_await production::UnifiedProductionManager::create(std::move(dependencies));
        };
        made.makeStreaming = [this](production::UnifiedProductionManager&) {
            auto noted = std::make_unique<NotedStreaming>();
            streaming = noted.get();
            return std::unique_ptr<production::StreamingViewModelInterface>(std::move(noted));
        };
        made.chooseMediaFiles = [this](QWidget*) { return chosenFiles; };
        made.openSupportPage = [this] { ++supportOpened; };
        made.scheduler = &rig.devices.clock;
        made.makeAIEngineerPanel = makeAIEngineerPanel;
        // The virtual studio is not built yet: a page of its own name stands in for it.
        if (withVirtualStudio) {
            made.makeVirtualProductionView = [](production::UnifiedProductionManager&) -> QWidget* {
                auto* page = new QWidget;
                page->setObjectName(QStringLiteral("virtualProductionView"));
                return page;
            };
        }
        if (withVirtualCameraDemo) {
            made.makeVirtualCameraDemo = [] {
                auto* demo = new QWidget;
                demo->setObjectName(QStringLiteral("virtualCameraDemoContent"));
                return demo;
            };
        }
        return made;
    }

    views::ContentView& makeWindow(QSize size = QSize(1400, 900))
    {
        window = std::make_unique<views::ContentView>(
            coordinator, *auth, *updates, rig.recordingService, factory());
        window->resize(size);
        window->show();
        return *window;
    }

    bool running()
    {
        return spinUntil([&] { return window->display() == views::ContentView::Display::running; });
    }

    QTemporaryDir folder;
    ProductionTestRig rig;
    std::shared_ptr<platform::HttpClient> http = std::make_shared<platform::HttpClient>();
    std::unique_ptr<views::AppUpdateService> updates;
    std::unique_ptr<account::AuthenticationManager> auth;
    project::ProjectCoordinator coordinator {rig.devices.clock};
    std::unique_ptr<views::ContentView> window;
    NotedStreaming* streaming = nullptr;
    QList<QUrl> chosenFiles;
    int builds = 0;
    int failBuilds = 0;
    int supportOpened = 0;
    // False: the window is built as the application is, with no virtual studio.
    bool withVirtualStudio = true;
    bool withVirtualCameraDemo = false;
    // Unset: the factory's stand-in panel.
    std::function<QWidget*(director::AIEngineerViewModel&, production::PreviewProgramManager&)>
        makeAIEngineerPanel;
};

} // namespace tessaroy::test
