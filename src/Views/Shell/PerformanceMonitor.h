// Samples the application's own process every five seconds and publishes the CPU load (percent
// of one core, 0 to 100), the resident memory (MB), the frame rate (frames the renderers
// reported, per second), the frames dropped since monitoring began (overtaken by newer ones in
// an effect chain slower than its source, or dropped by a recorder that fell behind) and an energy class
// worked out from the first three. For the operator's eyes only: nothing reacts to the figures. A reading
// that fails keeps the figure it would change, except that without the CPU time the load is worked out from
// the resident memory.
//
// Each performance overlay owns one; main thread only. Construction starts sampling.
#pragma once

#include "Platform/Log/Logger.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Views/Shell/ProcessSampler.h"

#include <QColor>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::views {

class PerformanceMonitor : public platform::ObservableObject {
public:
    enum class EnergyImpact { low, medium, high, veryHigh };
    static constexpr std::array allEnergyImpacts {
        EnergyImpact::low, EnergyImpact::medium, EnergyImpact::high, EnergyImpact::veryHigh};
    static QString rawValue(EnergyImpact impact);
    static std::optional<EnergyImpact> energyImpactNamed(const QString& rawValue);
    static QColor color(EnergyImpact impact);
    // 0.6 × CPU share + 0.25 × memory share (full at 1000 MB) + 0.15 × frame share (full at 60).
    static EnergyImpact energyImpactFor(double cpuUsage, double memoryUsage, double frameRate);

    static constexpr std::chrono::seconds updateInterval {5};

    struct Dependencies {
        std::shared_ptr<ProcessSampler> sampler;
        const platform::HostClock* clock = nullptr; // must outlive the monitor
        platform::Scheduler* scheduler = nullptr; // must outlive the monitor
        // Frames reported so far; the renderers' counter unless a test gives its own.
        std::function<std::uint64_t()> renderedFrames;
        // Frames dropped so far; the frame processors' and recorders' counters unless a test gives its own.
        // None counts none.
        std::function<std::uint64_t()> droppedFrames;

        static Dependencies system();
    };

    PerformanceMonitor();
    explicit PerformanceMonitor(Dependencies dependencies);
    ~PerformanceMonitor() override;

    platform::Published<double> cpuUsage {this, 0.0};
    platform::Published<double> memoryUsage {this, 0.0};
    platform::Published<double> frameRate {this, 0.0};
    platform::Published<std::uint64_t> droppedFrames {this, 0};
    platform::Published<EnergyImpact> energyImpact {this, EnergyImpact::low};
    // Until then the figures above are their starting zeros, which nothing measured: the memory, the
    // frame rate, the dropped frames and the class after the first tick, the CPU load once a reading
    // had a baseline (or fell back on the memory).
    platform::Published<bool> hasSampled {this, false};
    platform::Published<bool> hasCPUUsage {this, false};

    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return m_timer.isActive(); }
    QString getPerformanceSummary() const;
    // Forgets the baselines: the next tick only takes new ones. The figures stay.
    void resetCounters();

private:
    void updateMetrics();
    void updateCPUUsage();
    void updateMemoryUsage();
    void updateFrameRate();
    std::uint64_t droppedFrameTotal() const;

    Dependencies m_dependencies;
    platform::Logger m_logger {"com.tessaroy.performance", "monitor"};
    platform::TimerHandle m_timer;
    std::int64_t m_tickCount = 0;
    double m_lastUpdateTime = 0;
    std::uint64_t m_lastFrameTotal = 0;
    std::uint64_t m_droppedFramesAtStart = 0;
    std::optional<double> m_lastCPUTime;
    double m_lastCPUSampleTime = 0;
};

} // namespace tessaroy::views
