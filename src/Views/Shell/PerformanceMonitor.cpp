/*
 * Turns running totals into rates on a repeating timer. Each tick reads CPU time, resident memory
 * and frame counts, compares the totals with baselines kept from earlier, and classes the result.
 * startMonitoring() sets the frame baselines before the timer exists, while the CPU baseline comes
 * from the first tick that can read it. The energy class is computed last because it needs the
 * other figures. Everything outside comes in through Dependencies, so clock, timer and counters
 * can be replaced together.
 */
#include "Views/Shell/PerformanceMonitor.h"

#include "Audio/FrameProcessor.h"
#include "Platform/Observe/RenderedFrameCounter.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Recording/ProgramRecorder.h"
#include "Views/Shell/SystemProcessSampler.h"
#include "Views/Style/TahoeDesign.h"

#include <algorithm>

namespace tessaroy::views {

// These texts are also what energyImpactNamed() matches against, so changing one changes both the
// display and the lookup.
QString PerformanceMonitor::rawValue(EnergyImpact impact)
{
    switch (impact) {
    case EnergyImpact::low:
        return QStringLiteral("Low");
    case EnergyImpact::medium:
        return QStringLiteral("Medium");
    case EnergyImpact::high:
        return QStringLiteral("High");
    case EnergyImpact::veryHigh:
        return QStringLiteral("Very High");
    }
    return {};
}

// The match is exact, including case and spaces: "Very High" is found, "very high" gives nullopt.
std::optional<PerformanceMonitor::EnergyImpact> PerformanceMonitor::energyImpactNamed(const QString& text)
{
    for (const EnergyImpact impact : allEnergyImpacts) {
        if (rawValue(impact) == text)
            return impact;
    }
    return std::nullopt;
}

QColor PerformanceMonitor::color(EnergyImpact impact)
{
    switch (impact) {
    case EnergyImpact::low:
        return TahoeDesign::SystemColors::green;
    case EnergyImpact::medium:
        return TahoeDesign::SystemColors::yellow;
    case EnergyImpact::high:
        return TahoeDesign::SystemColors::orange;
    case EnergyImpact::veryHigh:
        return TahoeDesign::SystemColors::red;
    }
    return {};
}

PerformanceMonitor::EnergyImpact PerformanceMonitor::energyImpactFor(
    double cpuUsage, double memoryUsage, double frameRate)
{
    // Memory and frame shares are capped at 1 here, while the CPU share relies on cpuUsage being
    // at most 100. For 50 %, 500 MB and 60 fps: 0.3 + 0.125 + 0.15 = 0.575, which is high.
    const double score = 0.6 * (cpuUsage / 100.0) + 0.25 * std::min(memoryUsage / 1000.0, 1.0)
        + 0.15 * std::min(frameRate / 60.0, 1.0);
    if (score >= 0 && score < 0.2)
        return EnergyImpact::low;
    if (score >= 0.2 && score < 0.4)
        return EnergyImpact::medium;
    if (score >= 0.4 && score < 0.7)
        return EnergyImpact::high;
    // Takes 0.7 and above, and also a score that fits none of the bands, such as a negative one.
    return EnergyImpact::veryHigh;
}

PerformanceMonitor::Dependencies PerformanceMonitor::Dependencies::system()
{
    // The values follow the field order of Dependencies. The last one adds two separate totals, so
    // frames lost in effects and in recording show as one figure.
    return {std::make_shared<SystemProcessSampler>(), &platform::SystemHostClock::shared(),
        &platform::QtScheduler::shared(), &platform::RenderedFrameCounter::total, [] {
            return audio::FrameProcessor::overtakenFrameTotal()
                + recording::ProgramRecorder::droppedMediaTotal();
        }};
}

PerformanceMonitor::PerformanceMonitor()
    : PerformanceMonitor(Dependencies::system())
{
}

PerformanceMonitor::PerformanceMonitor(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
{
    startMonitoring();
}

PerformanceMonitor::~PerformanceMonitor() = default;

void PerformanceMonitor::startMonitoring()
{
    // The constructor has already started the timer, so a further call must not reset the
    // baselines or schedule a second one.
    if (m_timer.isActive())
        return;
    m_lastUpdateTime = m_dependencies.clock->nowSeconds();
    m_lastFrameTotal = m_dependencies.renderedFrames();
    // The counter may already be above zero when this monitor starts; subtracting this value
    // leaves only later drops.
    m_droppedFramesAtStart = droppedFrameTotal();
    // The handle is a member: the timer dies with the monitor.
    m_timer = m_dependencies.scheduler->scheduleRepeating(updateInterval, [this] { updateMetrics(); });
    m_logger.info("Performance monitoring started with {:f}s interval",
        std::chrono::duration<double>(updateInterval).count());
}

void PerformanceMonitor::stopMonitoring()
{
    m_timer.cancel();
    m_logger.info("Performance monitoring stopped");
}

QString PerformanceMonitor::getPerformanceSummary() const
{
    return QStringLiteral("Performance Summary:\n- CPU Usage: %1%\n- Memory Usage: %2 MB\n- Frame Rate: %3 "
                          "FPS\n- Energy Impact: %4")
        .arg(cpuUsage.get(), 0, 'f', 1)
        .arg(memoryUsage.get(), 0, 'f', 1)
        .arg(frameRate.get(), 0, 'f', 1)
        .arg(rawValue(energyImpact));
}

void PerformanceMonitor::resetCounters()
{
    // Zero also makes the next tick write a log line.
    m_tickCount = 0;
    m_lastUpdateTime = m_dependencies.clock->nowSeconds();
    m_lastFrameTotal = m_dependencies.renderedFrames();
    m_droppedFramesAtStart = droppedFrameTotal();
    // Unlike the frame baselines, this one is dropped rather than retaken: the next successful
    // reading stores a new one and leaves cpuUsage unchanged.
    m_lastCPUTime.reset();
    m_logger.info("Performance counters reset");
}

void PerformanceMonitor::updateMetrics()
{
    updateCPUUsage();
    updateMemoryUsage();
    updateFrameRate();
    droppedFrames = droppedFrameTotal() - m_droppedFramesAtStart;
    // Must follow the updates above, or the class would describe the previous tick. When the CPU
    // has no figure yet, its share counts as the starting 0.
    energyImpact = energyImpactFor(cpuUsage, memoryUsage, frameRate);
    hasSampled = true;
    // Logs on the first tick and then every 24th; at five seconds a tick that is every two
    // minutes.
    if (m_tickCount % 24 == 0) {
        m_logger.info("Performance: CPU: {:f}%, Memory: {:f}MB, FPS: {:f}, Energy: {}", cpuUsage.get(),
            memoryUsage.get(), frameRate.get(), platform::logPublic(rawValue(energyImpact)));
    }
    ++m_tickCount;
}

void PerformanceMonitor::updateCPUUsage()
{
    const std::optional<double> cpuTime = m_dependencies.sampler->cpuSeconds();
    if (!cpuTime) {
        // Without the CPU time, a figure that still grows with the load: one point per 10 MiB
        // resident. The baselines stay for the next reading that works.
        if (const auto resident = m_dependencies.sampler->residentBytes()) {
            // 512 MiB resident gives 51.2; from 1000 MiB up it stays at 100.
            cpuUsage = std::min(100.0, static_cast<double>(*resident) / (10.0 * 1024 * 1024));
            hasCPUUsage = true;
        }
        return;
    }
    const double now = m_dependencies.clock->nowSeconds();
    if (m_lastCPUTime) {
        const double elapsed = now - m_lastCPUSampleTime;
        // If the clock has not advanced there is nothing to divide by, and the earlier figure
        // stands.
        if (elapsed > 0) {
            // 2 s of CPU time within 5 s gives 40. Several busy threads can use more than one
            // second per second, so the result is capped at 100.
            cpuUsage = std::clamp((*cpuTime - *m_lastCPUTime) / elapsed * 100.0, 0.0, 100.0);
            hasCPUUsage = true;
        }
    }
    m_lastCPUTime = cpuTime;
    m_lastCPUSampleTime = now;
}

void PerformanceMonitor::updateMemoryUsage()
{
    // Bytes to units of 1024 × 1024: 209715200 bytes give 200.
    if (const auto resident = m_dependencies.sampler->residentBytes())
        memoryUsage = static_cast<double>(*resident) / 1024.0 / 1024.0;
}

void PerformanceMonitor::updateFrameRate()
{
    const double now = m_dependencies.clock->nowSeconds();
    const std::uint64_t frames = m_dependencies.renderedFrames();
    const double elapsed = now - m_lastUpdateTime;
    // 300 frames over 5 s give 60. The baselines below move on even when this is skipped.
    if (elapsed > 0)
        frameRate = static_cast<double>(frames - m_lastFrameTotal) / elapsed;
    m_lastFrameTotal = frames;
    m_lastUpdateTime = now;
}

std::uint64_t PerformanceMonitor::droppedFrameTotal() const
{
    // The function is optional; calling an empty std::function would throw.
    return m_dependencies.droppedFrames ? m_dependencies.droppedFrames() : 0;
}

} // namespace tessaroy::views
