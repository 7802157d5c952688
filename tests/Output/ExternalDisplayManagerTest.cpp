#include "Output/ExternalDisplayManager.h"

#include "FakeDisplayProvider.h"

#include "Platform/Time/ManualClock.h"
#include "Production/CompositedFrameBroadcast.h"
#include "Production/ContentSource.h"
#include "Studio/VirtualCamera.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace std::chrono_literals;
using tessaroy::output::DisplayInfo;
using tessaroy::output::ExternalDisplayManager;
using tessaroy::output::OutputMapping;
using tessaroy::output::OutputMappingManager;
using tessaroy::output::test::FakeDisplayProvider;
using tessaroy::output::test::FakeSurface;

namespace {

class ExternalDisplayManagerTest : public ::testing::Test {
protected:
    ExternalDisplayManagerTest()
    {
        mapping = std::move(*OutputMappingManager::make(tessaroy::platform::Device::systemDefault(),
            folder.filePath(QStringLiteral("presets.json")), notifications));
        mapping->snapToEdges = false;
    }

    ExternalDisplayManager& make()
    {
        manager = std::make_unique<ExternalDisplayManager>(ExternalDisplayManager::Environment {
            displays, *mapping, clock, clock, notifications, [this](const DisplayInfo&) {
                auto source = std::make_unique<tessaroy::video::ManualDisplayTickSource>();
                ticks = source.get();
                return source;
            }});
        manager->setAlertPresenter([this](const QString& title, const QString& message) {
            alerts.push_back(title + QStringLiteral(": ") + message);
        });
        return *manager;
    }
    void withProgram()
    {
        manager->setProgramReaderOpener([this] { return program.openReader(); });
    }
    void publishWhiteFrame()
    {
        QImage white(192, 108, QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::white);
        program.publish({*tessaroy::platform::Texture::fromImage(white), clock.nowNanoseconds(), ++sequence});
    }
    QImage tick()
    {
        clock.advance(16ms);
        EXPECT_TRUE(ticks->tick(std::uint64_t(clock.nowNanoseconds())));
        const auto pictures = displays.lastSurface->pictures();
        return pictures.empty() ? QImage() : pictures.back();
    }
    DisplayInfo external(std::uint32_t id) const
    {
        for (const DisplayInfo& display : manager->availableDisplays.get())
            if (display.id == id)
                return display;
        return {};
    }

    QTemporaryDir folder;
    tessaroy::platform::ManualClock clock {1'000'000'000};
    tessaroy::platform::NotificationCenter notifications;
    FakeDisplayProvider displays;
    std::unique_ptr<OutputMappingManager> mapping;
    tessaroy::production::CompositedFrameBroadcast program;
    std::uint64_t sequence = 0;
    std::unique_ptr<ExternalDisplayManager> manager;
    tessaroy::video::ManualDisplayTickSource* ticks = nullptr;
    std::vector<QString> alerts;
};

bool isLit(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 200;
}

TEST_F(ExternalDisplayManagerTest, ScansAtStartAfterChangesAndEveryTenSeconds)
{
    ExternalDisplayManager& manager = make();
    ASSERT_EQ(manager.availableDisplays->size(), 1u);
    EXPECT_EQ(manager.availableDisplays->at(0).name, QStringLiteral("Main Display"));
    EXPECT_EQ(manager.displayConnectionStatus.get(), QStringLiteral("No external displays detected"));
    EXPECT_TRUE(manager.getExternalDisplays().empty());

    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    displays.displays.push_back(FakeDisplayProvider::display(3, false));
    displays.displays.back().isActive = false;
    displays.displaysChanged.emit();
    clock.advance(499ms);
    EXPECT_EQ(manager.availableDisplays->size(), 1u);
    clock.advance(1ms);
    EXPECT_EQ(manager.displayConnectionStatus.get(), QStringLiteral("2 external displays found"));
    ASSERT_EQ(manager.getExternalDisplays().size(), 1u);
    EXPECT_EQ(manager.getExternalDisplays()[0].name, QStringLiteral("External Display 2"));

    displays.displays.pop_back();
    clock.advance(10s);
    EXPECT_EQ(manager.displayConnectionStatus.get(), QStringLiteral("1 external display found"));

    displays.unreadable = true;
    clock.advance(10s);
    EXPECT_EQ(manager.displayConnectionStatus.get(), QStringLiteral("Error scanning displays"));
    EXPECT_EQ(manager.availableDisplays->size(), 2u);
}

TEST_F(ExternalDisplayManagerTest, OpeningFailuresAreToldAndOpenNothing)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    displays.displays.push_back(FakeDisplayProvider::display(4, false));
    displays.screenless = {4};
    ExternalDisplayManager& manager = make();

    manager.startFullScreenOutput(external(2));
    withProgram();
    DisplayInfo gone = external(2);
    gone.id = 9;
    gone.name = QStringLiteral("External Display 9");
    manager.startFullScreenOutput(gone);
    manager.startFullScreenOutput(external(4));

    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0],
        QStringLiteral("External Display Error: The production system is not ready yet. Please wait a moment "
                       "and try again."));
    EXPECT_EQ(alerts[1],
        QStringLiteral("Display Not Available: The selected display 'External Display 9' is no longer "
                       "available. Please select a different display."));
    EXPECT_EQ(alerts[2],
        QStringLiteral("External Window Creation Failed: Failed to create external display window: "
                       "Could not find matching screen for display 'External Display 4'"));
    EXPECT_FALSE(manager.isFullScreenActive);
    EXPECT_EQ(FakeSurface::openCount, 0);
}

TEST_F(ExternalDisplayManagerTest, TheOutputShowsTheProgramThroughTheMappingAndRepeatsWhenLate)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    ExternalDisplayManager& manager = make();
    withProgram();
    manager.startFullScreenOutput(external(2));
    ASSERT_TRUE(manager.isFullScreenActive);
    EXPECT_EQ(manager.selectedDisplay.get()->id, 2u);

    publishWhiteFrame();
    QImage shown = tick();
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(isLit(shown, 96, 100));

    clock.advance(20ms);
    mapping->applyPreset(mapping->presets->at(2));
    shown = tick();
    EXPECT_TRUE(isLit(shown, 96, 10));
    EXPECT_FALSE(isLit(shown, 96, 100));

    const std::uint64_t drawn = manager.renderer()->drawnFrameCount();
    tick();
    EXPECT_EQ(manager.renderer()->drawnFrameCount(), drawn);
    EXPECT_EQ(manager.renderer()->repeatedFrameCount(), 1u);
}

TEST_F(ExternalDisplayManagerTest, MappingsComeAtMostEveryThirtiethAndTheLastHeldBackIsDelivered)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    ExternalDisplayManager& manager = make();
    withProgram();
    manager.startFullScreenOutput(external(2));
    publishWhiteFrame();
    tick();

    // Within 1/30 s of the opening: held back.
    mapping->applyPreset(mapping->presets->at(3));
    mapping->applyPreset(mapping->presets->at(2));
    EXPECT_TRUE(ticks->tick(std::uint64_t(clock.nowNanoseconds())));
    EXPECT_TRUE(isLit(displays.lastSurface->pictures().back(), 96, 100));
    clock.advance(20ms);
    const QImage shown = tick();
    EXPECT_TRUE(isLit(shown, 96, 10));
    EXPECT_FALSE(isLit(shown, 96, 100));
}

TEST_F(ExternalDisplayManagerTest, RemovingTheOutputsDisplayClosesItAndTellsTheUser)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    ExternalDisplayManager& manager = make();
    withProgram();
    manager.startFullScreenOutput(external(2));
    ASSERT_EQ(FakeSurface::openCount, 1);

    displays.displays.pop_back();
    displays.displaysChanged.emit();
    clock.advance(500ms);
    EXPECT_FALSE(manager.isFullScreenActive);
    EXPECT_FALSE(manager.selectedDisplay.get());
    EXPECT_EQ(FakeSurface::openCount, 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(
        alerts[0].startsWith(QStringLiteral("Display Not Available: The display 'External Display 2'")));
}

TEST_F(ExternalDisplayManagerTest, ReopeningAndDestroyingCloseTheOpenOutput)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    displays.displays.push_back(FakeDisplayProvider::display(3, false));
    ExternalDisplayManager& manager = make();
    withProgram();
    manager.startFullScreenOutput(external(2));
    manager.startFullScreenOutput(external(3));
    EXPECT_EQ(FakeSurface::openCount, 1);
    EXPECT_EQ(manager.selectedDisplay.get()->id, 3u);
    this->manager.reset();
    EXPECT_EQ(FakeSurface::openCount, 0);
}

// The output's own placeholders where the program has no picture; a source with a picture of its
// own gives the program's pictures back.
TEST_F(ExternalDisplayManagerTest, AnEmptyProgramAndAStageCameraShowTheirPlaceholders)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    ExternalDisplayManager& manager = make();
    withProgram();
    manager.startFullScreenOutput(external(2));
    const auto stageCamera = std::make_shared<tessaroy::studio::VirtualCamera>(QStringLiteral("Wide"));
    const struct {
        const char* what;
        tessaroy::production::ContentSource source;
        std::optional<QString> text;
        QColor tint;
    } cases[] = {
        {"empty", tessaroy::production::ContentSource::none(), QStringLiteral("No Program Source"),
            tessaroy::output::OutputPlaceholder::grey},
        {"stage camera", tessaroy::production::ContentSource::virtualCamera(stageCamera),
            QStringLiteral("Virtual: Wide"), tessaroy::output::OutputPlaceholder::teal},
        {"camera", tessaroy::production::ContentSource::camera(nullptr), std::nullopt, Qt::white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager.showProgramSource(c.source);
        EXPECT_EQ(manager.placeholder() ? std::optional(manager.placeholder()->text) : std::nullopt, c.text);
        publishWhiteFrame();
        const QImage shown = tick();
        const QColor edge = shown.pixel(4, 54);
        const double share = c.text ? 0.3 : 1.0;
        EXPECT_NEAR(edge.red(), c.tint.red() * share, 3);
        EXPECT_NEAR(edge.green(), c.tint.green() * share, 3);
        EXPECT_NEAR(edge.blue(), c.tint.blue() * share, 3);
    }
}

} // namespace
