// The production's external output: the output mapping manager, the external display manager and the
// screens they use, made together at the production's start-up and released with it.
// Main thread only; owned by the production manager.
#pragma once

#include "Output/DisplayProvider.h"
#include "Output/ExternalDisplayManager.h"
#include "Output/OutputMappingManager.h"

#include "Production/ProductionDependencies.h"
#include "Production/ProgramOutputs.h"

#include <functional>
#include <memory>

namespace tessaroy::output {

class ExternalOutput final : public production::ProgramOutputs {
public:
    // What the production's dependencies make the outputs with: Qt's screens, the presets file in
    // the user's documents folder. `madeMapping` is handed each new mapping manager, for what drives
    // it from outside (the control surfaces).
    using MappingHook = std::function<void(OutputMappingManager&)>;
    static production::ProductionDependencies::OutputsMaker maker(
        platform::Scheduler& scheduler, const platform::HostClock& hostClock, MappingHook madeMapping = {});
    // The production's external output; null when it was built without one.
    static ExternalOutput* of(const production::UnifiedProductionManager& production);

    ExternalOutput(std::unique_ptr<DisplayProvider> displays, std::unique_ptr<OutputMappingManager> mapping,
        platform::Scheduler& scheduler, const platform::HostClock& hostClock);
    ~ExternalOutput() override;

    void attach(production::UnifiedProductionManager& production) override;

    OutputMappingManager& mappingManager() const { return *mapping_; }
    ExternalDisplayManager& displayManager() const { return *displayManager_; }

private:
    std::unique_ptr<DisplayProvider> displays_;
    std::unique_ptr<OutputMappingManager> mapping_;
    std::unique_ptr<ExternalDisplayManager> displayManager_;
};

} // namespace tessaroy::output
