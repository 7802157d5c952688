// The production a diagnostic window builds for itself, on the show's devices: the same camera
// and microphone backends, capture hub and clocks, so its cameras are shared with the show, not
// opened a second time. Dropping the holder cleans the production up and releases it once that
// is done. Main thread only.
#pragma once

#include "Platform/Runtime/Task.h"
#include "Production/ProductionStartError.h"
#include "Production/UnifiedProductionManager.h"

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace tessaroy::views {

class DiagnosticsProduction {
public:
    using BuildResult
        = std::expected<production::UnifiedProductionManager::Built, production::ProductionStartError>;
    using Builder = std::function<QCoro::Task<BuildResult>()>;

    // Builds productions on the devices of `show`; `scheduler` clocks their timed rules.
    static Builder onDevicesOf(
        const production::UnifiedProductionManager& show, platform::Scheduler& scheduler);
    // The error's case name ("deviceUnavailable"), as the diagnostics print it.
    static std::string errorName(const production::ProductionStartError& error);

    DiagnosticsProduction() = default;
    DiagnosticsProduction(const DiagnosticsProduction&) = delete;
    DiagnosticsProduction& operator=(const DiagnosticsProduction&) = delete;
    ~DiagnosticsProduction();

    void adopt(std::unique_ptr<production::UnifiedProductionManager> manager)
    {
        m_manager = std::move(manager);
    }
    std::unique_ptr<production::UnifiedProductionManager> release() { return std::move(m_manager); }
    production::UnifiedProductionManager* get() const { return m_manager.get(); }

private:
    std::unique_ptr<production::UnifiedProductionManager> m_manager;
};

} // namespace tessaroy::views
