/*
 * Checks a monitor that samples CPU time, memory and frame counts on a timer and turns them into
 * load, frame rate, an energy class and log lines. Most tests replace the process readings with
 * settable values and real time with a manual clock: they set the readings, advance one interval
 * and read the monitor's fields. The last test uses a real monitor view instead, to show that
 * presented frames reach the process-wide frame counter.
 */
#include "Views/Shell/PerformanceMonitor.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Observe/RenderedFrameCounter.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Video/DisplayLinkHub.h"
#include "Video/fake/ManualDisplayTickSource.h"
#include "Views/Monitor/MonitorVideoView.h"

#include <gtest/gtest.h>

#include <chrono>

using tessaroy::views::PerformanceMonitor;
using Energy = PerformanceMonitor::EnergyImpact;

namespace {

// The CPU value is a running total in seconds, not a load; the monitor has to take differences. An
// empty optional stands for a reading that failed.
struct FakeSampler final : tessaroy::views::ProcessSampler {
    std::optional<double> cpu = 0.0;
    std::optional<std::uint64_t> resident = 0;

    std::optional<double> cpuSeconds() override { return cpu; }
    std::optional<std::uint64_t> residentBytes() override { return resident; }
};

// The monitor is declared last so that it is destroyed first, while the clock it has a timer on
// and the counters its lambdas read through this still exist. It starts monitoring as it is
// constructed.
struct MonitorFixture {
    MonitorFixture()
    {
        monitor = std::make_unique<PerformanceMonitor>(PerformanceMonitor::Dependencies {
            sampler, &clock, &clock, [this] { return frames; }, [this] { return dropped; }});
    }

    void tick() { clock.advance(PerformanceMonitor::updateInterval); }

    std::shared_ptr<FakeSampler> sampler = std::make_shared<FakeSampler>();
    tessaroy::platform::ManualClock clock;
    std::uint64_t frames = 0;
    std::uint64_t dropped = 0;
    std::unique_ptr<PerformanceMonitor> monitor;
};

} // namespace

TEST(PerformanceMonitor, ReadsLoadMemoryAndReportedFramesOverEachInterval)
{
    MonitorFixture fixture;
    fixture.sampler->cpu = 10.0;
    fixture.sampler->resident = 536'870'912;
    fixture.frames = 300;
    fixture.dropped = 4;
    fixture.tick();
    // The first tick only takes the CPU baseline.
    EXPECT_EQ(fixture.monitor->cpuUsage, 0.0);
    EXPECT_EQ(fixture.monitor->memoryUsage, 512.0);
    // 300 frames over 5 s. Unlike the CPU time, frames are counted from the start, so the first
    // tick already gives a rate.
    EXPECT_EQ(fixture.monitor->frameRate, 60.0);
    EXPECT_EQ(fixture.monitor->droppedFrames, 4u);

    fixture.sampler->cpu = 12.5; // 2.5 s of CPU in 5 s
    fixture.frames += 100;
    fixture.tick();
    EXPECT_DOUBLE_EQ(fixture.monitor->cpuUsage, 50.0);
    EXPECT_EQ(fixture.monitor->frameRate, 20.0);

    fixture.sampler->cpu = 22.5; // two busy cores
    fixture.tick();
    // 10 s of CPU in a 5 s interval would be 200 percent; the load is capped at 100.
    EXPECT_EQ(fixture.monitor->cpuUsage, 100.0);
    EXPECT_EQ(fixture.monitor->frameRate, 0.0);

    // Failed readings keep what they would have changed.
    fixture.sampler->cpu.reset();
    // Both readings have to fail here: with the memory still readable, the load would be estimated
    // from it.
    fixture.sampler->resident.reset();
    fixture.tick();
    EXPECT_EQ(fixture.monitor->cpuUsage, 100.0);
    EXPECT_EQ(fixture.monitor->memoryUsage, 512.0);

    // Without the CPU time the load is one point per 10 MiB resident, at most 100; the CPU
    // baseline stays.
    fixture.sampler->resident = 209'715'200;
    fixture.tick();
    EXPECT_EQ(fixture.monitor->cpuUsage, 20.0);
    // 2048 MiB would make 204.8 points, so this reaches the cap.
    fixture.sampler->resident = 2ull * 1024 * 1024 * 1024;
    fixture.tick();
    EXPECT_EQ(fixture.monitor->cpuUsage, 100.0);
    fixture.sampler->cpu = 23.5; // 1 s more than at the last reading that worked, 20 s ago
    fixture.tick();
    EXPECT_DOUBLE_EQ(fixture.monitor->cpuUsage, 5.0);

    fixture.sampler->cpu = 20.0; // less than before: threads ended
    fixture.tick();
    EXPECT_EQ(fixture.monitor->cpuUsage, 0.0);

    // After the reset the next tick only takes a new baseline. Without it, the step from 20 to 30
    // s would read as a full 100.
    fixture.monitor->resetCounters();
    fixture.sampler->cpu = 30.0;
    fixture.tick();
    EXPECT_EQ(fixture.monitor->cpuUsage, 0.0);
}

TEST(PerformanceMonitor, ClassifiesEnergyByItsScore)
{
    // CPU outweighs the rest: 40 percent with 5000 of memory and 600 frames stays at high, while
    // 100 percent with a tenth of that memory and no frames is very high. Memory alone can still
    // lift the class from low to medium.
    const struct {
        double cpu, memory, fps;
        Energy impact;
    } cases[] = {{0, 0, 0, Energy::low}, {0, 800, 0, Energy::medium}, {50, 200, 0, Energy::medium},
        {100, 2000, 0, Energy::veryHigh}, {60, 400, 0, Energy::high}, {40, 5000, 600, Energy::high},
        {100, 500, 0, Energy::veryHigh}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.cpu << " " << entry.memory << " " << entry.fps);
        EXPECT_EQ(PerformanceMonitor::energyImpactFor(entry.cpu, entry.memory, entry.fps), entry.impact);
    }
}

TEST(PerformanceMonitor, SummarisesAndLogsEvery24thTick)
{
    // The capture has to exist before the fixture, because the start line is logged during
    // construction.
    tessaroy::platform::LogCapture log;
    MonitorFixture fixture;
    EXPECT_TRUE(log.contains(u"Performance monitoring started with 5.000000s interval"));
    // Starting again while already running must not add a second timer.
    fixture.monitor->startMonitoring();
    EXPECT_EQ(fixture.clock.pendingTimerCount(), 1u);

    fixture.sampler->resident = 412ull * 1024 * 1024;
    // Set by hand, and it survives the next tick because that one only takes the CPU baseline.
    fixture.monitor->cpuUsage = 12.5;
    const auto periodicLines = [&] {
        int count = 0;
        for (const auto& entry : log.entries())
            count += entry.text.contains(u"Performance: CPU:") ? 1 : 0;
        return count;
    };
    fixture.tick();
    EXPECT_EQ(fixture.monitor->getPerformanceSummary(),
        QStringLiteral(
            "Performance Summary:\n- CPU Usage: 12.5%\n- Memory Usage: 412.0 MB\n- Frame Rate: 0.0 "
            "FPS\n- Energy Impact: Low"));
    // 25 ticks in all. With a period of 24, two lines fit if the first and the 25th tick are
    // logged.
    for (int tick = 1; tick < 25; ++tick)
        fixture.tick();
    EXPECT_EQ(periodicLines(), 2);

    fixture.monitor->stopMonitoring();
    fixture.monitor->stopMonitoring();
    EXPECT_EQ(fixture.clock.pendingTimerCount(), 0u);
    EXPECT_FALSE(fixture.monitor->isMonitoring());
}

TEST(PerformanceMonitor, CountsTheFramesTheMonitorsPutOnScreen)
{
    using tessaroy::platform::RenderedFrameCounter;
    // The hub owns the tick source; the raw pointer is kept to fire ticks by hand and is valid as
    // long as the hub lives.
    auto* ticks = new tessaroy::video::ManualDisplayTickSource;
    tessaroy::video::DisplayLinkHub displayLink {std::unique_ptr<tessaroy::video::DisplayTickSource>(ticks)};
    tessaroy::views::MonitorVideoView monitor {nullptr, displayLink};
    ASSERT_NE(monitor.renderer(), nullptr);
    const auto picture = tessaroy::platform::Device::systemDefault()
                             ->makeTexture({32, 18, tessaroy::platform::PixelFormat::bgra8Unorm,
                                 tessaroy::platform::TextureUsage::shaderRead, "picture"})
                             .value();
    monitor.setTextureSupplier([picture] { return picture; });
    monitor.resize(64, 36);
    monitor.show();

    // The counter is shared by the whole process, so only the growth from here on counts.
    const std::uint64_t before = RenderedFrameCounter::total();
    std::uint64_t hostTime = 1'000'000'000;
    EXPECT_TRUE(tessaroy::test::spinUntil([&] {
        // Each round moves the host time on by a 60th of a second, in nanoseconds, then lets the
        // event loop run so that the draw can be presented.
        hostTime += 1'000'000'000 / 60;
        ticks->tick(hostTime);
        tessaroy::test::spinFor(std::chrono::milliseconds(2));
        return monitor.layer()->presentedCount() >= 3;
    }));
    EXPECT_GE(RenderedFrameCounter::total() - before, monitor.layer()->presentedCount());
}
