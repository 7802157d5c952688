/*
 * Assembles the external output and connects it to the production. The maker builds a mapping
 * manager, lets the hook see it, and hands it with the screen provider to the new output; attach()
 * later gives the display manager its program picture.
 */
#include "Output/ExternalOutput.h"

#include "Output/OutputMappingKernel.h"
#include "Output/ScreenDisplayProvider.h"

#include "Production/UnifiedProductionManager.h"

namespace tessaroy::output {

production::ProductionDependencies::OutputsMaker ExternalOutput::maker(
    platform::Scheduler& scheduler, const platform::HostClock& hostClock, MappingHook madeMapping)
{
    // Scheduler and clock are captured by reference, so both must outlive this maker and the
    // outputs it makes.
    return [&scheduler, &hostClock, madeMapping = std::move(madeMapping)](
               std::shared_ptr<platform::Device> device)
               -> std::expected<std::unique_ptr<production::ProgramOutputs>,
                   devices::GraphicsInitializationError> {
        auto mapping
            = OutputMappingManager::make(std::move(device), OutputMappingManager::defaultPresetsPath(),
                platform::NotificationCenter::shared(), OutputPresetFile::earlierDefaultPath());
        if (!mapping)
            return std::unexpected(mapping.error());
        // Runs before the output exists. The reference given out stays valid after the move below,
        // which transfers ownership and leaves the manager where it is.
        if (madeMapping)
            madeMapping(**mapping);
        return std::make_unique<ExternalOutput>(
            std::make_unique<ScreenDisplayProvider>(), std::move(*mapping), scheduler, hostClock);
    };
}

ExternalOutput* ExternalOutput::of(const production::UnifiedProductionManager& production)
{
    // Gives null both when there are no outputs and when they are of another type.
    return dynamic_cast<ExternalOutput*>(production.programOutputs());
}

// The display manager takes references to the other two members, so they are declared before it:
// built first and, as members go in reverse, destroyed after it.
ExternalOutput::ExternalOutput(std::unique_ptr<DisplayProvider> displays,
    std::unique_ptr<OutputMappingManager> mapping, platform::Scheduler& scheduler,
    const platform::HostClock& hostClock)
    : displays_(std::move(displays))
    , mapping_(std::move(mapping))
    , displayManager_(std::make_unique<ExternalDisplayManager>(
          ExternalDisplayManager::Environment {*displays_, *mapping_, scheduler, hostClock}))
{
    OutputMappingKernel::registerKernels();
}

ExternalOutput::~ExternalOutput() = default;

void ExternalOutput::attach(production::UnifiedProductionManager& production)
{
    displayManager_->setProductionManager(production);
}

} // namespace tessaroy::output
