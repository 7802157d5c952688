/*
 * Drives the external output with fake displays, a clock moved by hand and ticks fired by hand, so
 * no monitor is needed and no time is really waited for. A test fills the list of displays, calls
 * make(), then withProgram(), and starts an output. Program pictures go in through the broadcast,
 * the mapping manager shapes them, and tick() hands back the last picture the surface received.
 * The order matters: make() must come before withProgram(), and an output must be open before
 * tick(), because the tick source is made on demand.
 */
#include "Output/ExternalDisplayManager.h"

#include "FakeDisplayProvider.h"

#include "Output/OutputFrameRenderer.h"

#include "Platform/Log/LogCapture.h"
#include "Platform/Time/ManualClock.h"
#include "Production/CompositedFrameBroadcast.h"
#include "Support/PresetSaves.h"
#include "Support/PresetSavesFinished.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace std::chrono_literals;
using tessaroy::output::DisplayInfo;
using tessaroy::output::ExternalDisplayManager;
using tessaroy::output::OutputFrameRenderer;
using tessaroy::output::OutputMapping;
using tessaroy::output::OutputMappingManager;
using tessaroy::output::test::FakeDisplayProvider;
using tessaroy::output::test::FakeSurface;

namespace {

// The manager is given references to the displays, the mapping, the clock and the notifications.
// They are declared before it and so outlive it.
class ExternalDisplayManagerTest : public ::testing::Test {
protected:
    ExternalDisplayManagerTest()
    {
        mapping = std::move(*OutputMappingManager::make(tessaroy::platform::Device::systemDefault(),
            folder.filePath(QStringLiteral("presets.json")), notifications));
        // Lets the saves of presets.json finish before a test goes on.
        tessaroy::test::waitForPresetSaves(*mapping);
        // Switched off so that a position set by a test is not pulled to an edge.
        mapping->snapToEdges = false;
    }

    // Displays added before this call are already listed when it returns, because the manager
    // scans while it is being made.
    ExternalDisplayManager& make()
    {
        manager = std::make_unique<ExternalDisplayManager>(ExternalDisplayManager::Environment {
            displays, *mapping, clock, clock, notifications, [this](const DisplayInfo&) {
                auto source = std::make_unique<tessaroy::video::ManualDisplayTickSource>();
                // The source belongs to the manager's side, and the fixture keeps only a bare
                // pointer to fire it. Opening another output makes a new source and points this at
                // it.
                ticks = source.get();
                return source;
            }});
        // Title and message are joined into one string, so one comparison covers both.
        manager->setAlertPresenter([this](const QString& title, const QString& message) {
            alerts.push_back(title + QStringLiteral(": ") + message);
        });
        return *manager;
    }
    void withProgram()
    {
        // Until this is called, starting an output is refused because the production system is not
        // ready.
        manager->setProgramReaderOpener([this] { return program.openReader(); });
    }
    static QImage whiteFrame()
    {
        QImage white(192, 108, QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::white);
        return white;
    }
    void publishWhiteFrame()
    {
        // The number is raised before use, so the first picture has 1 and every later one a higher
        // number, even when the image is the same.
        program.publish(
            {*tessaroy::platform::Texture::fromImage(whiteFrame()), clock.nowNanoseconds(), ++sequence});
    }
    QImage tick()
    {
        // One tick is 16 ms, which makes 62.5 ticks a second. Tests that depend on the 1/30 s
        // limit for mappings have to count this step too.
        clock.advance(16ms);
        EXPECT_TRUE(ticks->tick(std::uint64_t(clock.nowNanoseconds())));
        const auto pictures = displays.lastSurface->pictures();
        // A null image means that the surface has not been given any picture yet.
        return pictures.empty() ? QImage() : pictures.back();
    }
    DisplayInfo external(std::uint32_t id) const
    {
        for (const DisplayInfo& display : manager->availableDisplays.get())
            if (display.id == id)
                return display;
        // An id that is not listed gives a default DisplayInfo, not a failure.
        return {};
    }

    QTemporaryDir folder;
    tessaroy::test::PresetSavesFinished savesFinished;
    // Starts at one second in nanoseconds, not at zero.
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
    // White is 255 and black 0, so the threshold leaves room for slight losses in drawing.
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
    // Display 3 is connected but not active. The status text counts it, which gives 2, while
    // getExternalDisplays() leaves it out and gives 1.
    displays.displays.back().isActive = false;
    displays.displaysChanged.emit();
    // A change is followed by a scan after 500 ms: at 499 ms the old list still stands, and one
    // millisecond later the new one is there.
    clock.advance(499ms);
    EXPECT_EQ(manager.availableDisplays->size(), 1u);
    clock.advance(1ms);
    EXPECT_EQ(manager.displayConnectionStatus.get(), QStringLiteral("2 external displays found"));
    ASSERT_EQ(manager.getExternalDisplays().size(), 1u);
    EXPECT_EQ(manager.getExternalDisplays()[0].name, QStringLiteral("External Display 2"));

    // No change is signalled this time, so only the regular scan every ten seconds can notice it.
    displays.displays.pop_back();
    clock.advance(10s);
    EXPECT_EQ(manager.displayConnectionStatus.get(), QStringLiteral("1 external display found"));

    displays.unreadable = true;
    clock.advance(10s);
    EXPECT_EQ(manager.displayConnectionStatus.get(), QStringLiteral("Error scanning displays"));
    // A scan that fails changes the status but keeps the last good list, here the main display and
    // display 2.
    EXPECT_EQ(manager.availableDisplays->size(), 2u);
}

TEST_F(ExternalDisplayManagerTest, OpeningFailuresAreToldAndOpenNothing)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    displays.displays.push_back(FakeDisplayProvider::display(4, false));
    // Display 4 is listed like the others but has no screen to open a window on.
    displays.screenless = {4};
    ExternalDisplayManager& manager = make();

    // Comes before withProgram() on purpose, to get the first of the three alerts.
    manager.startFullScreenOutput(external(2));
    withProgram();
    // Built from a listed display and given an id that is not in the list, as if it had been
    // unplugged after being chosen.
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

    // With the 16 ms of the first tick this is 36 ms since the opening, more than 1/30 s, so the
    // mapping is passed on at once.
    clock.advance(20ms);
    mapping->applyPreset(mapping->presets->at(2));
    shown = tick();
    EXPECT_TRUE(isLit(shown, 96, 10));
    // Row 100 was lit before the preset and is dark now, while row 10 is still lit.
    EXPECT_FALSE(isLit(shown, 96, 100));

    // The tick before this drew the same program picture again because the mapping had changed.
    // Now neither has changed, so the next tick is the first to count as a repeat.
    const std::uint64_t drawn = manager.renderer()->drawnFrameCount();
    tick();
    EXPECT_EQ(manager.renderer()->drawnFrameCount(), drawn);
    EXPECT_EQ(manager.renderer()->repeatedFrameCount(), 1u);
}

TEST_F(ExternalDisplayManagerTest, OpeningWritesItsConsoleLinesInOrder)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    ExternalDisplayManager& manager = make();
    withProgram();
    // Capturing starts after the manager is made, so the lines from its first scan are not among
    // the entries.
    tessaroy::platform::LogCapture log;
    manager.startFullScreenOutput(external(2));
    ASSERT_TRUE(manager.isFullScreenActive);
    const QString lines[] = {
        QStringLiteral("🖥️ [DEBUG] startFullScreenOutput called for: "),
        QStringLiteral("✅ [DEBUG] All components validated successfully"),
        QStringLiteral("✅ [DEBUG] Graphics device: "),
        QStringLiteral("🖥️ [DEBUG] Starting external output on "),
        QStringLiteral("🖥️ [DEBUG] Display ID: 2"),
        QStringLiteral("🖥️ [DEBUG] Display bounds: ("),
        QStringLiteral("🖥️ [DEBUG] Is main display: false"),
    };
    // Moves on only when the next expected line turns up. Other lines may stand in between, but a
    // line out of order stops the count.
    std::size_t next = 0;
    for (const auto& entry : log.entries())
        if (next < std::size(lines) && entry.text.contains(lines[next]))
            ++next;
    EXPECT_EQ(next, std::size(lines))
        << "missing or out of order: " << lines[std::min(next, std::size(lines) - 1)].toStdString();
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
    // Fired without moving the clock: only 16 ms have passed since the opening, so the picture is
    // still unmapped and row 100 is lit.
    EXPECT_TRUE(ticks->tick(std::uint64_t(clock.nowNanoseconds())));
    EXPECT_TRUE(isLit(displays.lastSurface->pictures().back(), 96, 100));
    // Brings the time to 36 ms after the opening, past the limit. What arrives is the preset
    // applied last, the one at index 2, and nobody has to touch the mapping again.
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
    // The output closes with the scan that follows the change, not with the signal itself.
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
    // The first surface was closed when the second was opened, so the count is 1 and not 2.
    EXPECT_EQ(FakeSurface::openCount, 1);
    EXPECT_EQ(manager.selectedDisplay.get()->id, 3u);
    // The local reference hides the member of the same name, hence this->. The reference must not
    // be used after this line.
    this->manager.reset();
    EXPECT_EQ(FakeSurface::openCount, 0);
}

TEST_F(ExternalDisplayManagerTest, WithTheMappingSwitchedOffTheOutputShowsTheProgramUnmapped)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    ExternalDisplayManager& manager = make();
    withProgram();
    mapping->applyPreset(mapping->presets->at(2));
    manager.startFullScreenOutput(external(2));
    publishWhiteFrame();
    const QImage mapped = tick();
    // Rendered directly with a default mapping, as the picture to expect when the mapping is off.
    const QImage unmapped = OutputFrameRenderer::render(whiteFrame(), displays.surfaceSize, OutputMapping());
    // If the preset made no visible difference, the comparisons below would pass without proving
    // anything.
    ASSERT_NE(mapped, unmapped);

    // Each change comes more than 1/30 s after the last, so none is held back.
    clock.advance(20ms);
    mapping->isEnabled = false;
    EXPECT_EQ(tick(), unmapped);
    clock.advance(20ms);
    // Changes the stored mapping but not the output. The edit shows only after switching on again,
    // when the expected picture is drawn from the current mapping.
    mapping->setPosition(QPointF(0.1, 0.1));
    EXPECT_EQ(tick(), unmapped) << "edits while off";
    clock.advance(20ms);
    mapping->isEnabled = true;
    EXPECT_EQ(tick(),
        OutputFrameRenderer::render(whiteFrame(), displays.surfaceSize, mapping->currentMapping.get()));
}

// New program pictures shown in the last second of ticks, not the ticks themselves.
TEST_F(ExternalDisplayManagerTest, TheUpdateRateCountsNewProgramPictures)
{
    displays.displays.push_back(FakeDisplayProvider::display(2, false));
    ExternalDisplayManager& manager = make();
    withProgram();
    manager.startFullScreenOutput(external(2));
    // One tick every 16 ms, so 62.5 a second.
    const double tickRate = 1000.0 / 16;
    const struct {
        const char* what;
        // Zero stands for publishing nothing at all, and it is tested first below so that the
        // remainder is never taken by zero.
        int ticksPerPicture;
        double rate;
    } cases[] = {
        {"a picture every tick", 1, tickRate},
        {"every third tick", 3, tickRate / 3},
        {"a program that stands still", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 130 ticks last 2.08 s. The same output runs through all cases, so this is long enough
        // for the previous case's pictures to leave the last second.
        for (int step = 0; step < 130; ++step) {
            if (c.ticksPerPicture > 0 && step % c.ticksPerPicture == 0)
                publishWhiteFrame();
            tick();
        }
        // Only whole pictures fall within a second, while every third tick gives 62.5 / 3, about
        // 20.8, so an exact match is not possible.
        EXPECT_NEAR(manager.renderer()->framesPerSecond(), c.rate, 1.5);
    }
}

} // namespace
