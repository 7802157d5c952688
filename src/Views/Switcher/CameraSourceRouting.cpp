#include "Views/Switcher/CameraSourceRouting.h"

#include "Devices/CameraFeed.h"
#include "Production/UnifiedProductionManager.h"

namespace tessaroy::views {

QCoro::Task<void> CameraSourceRouting::load(
    production::UnifiedProductionManager& productionManager, std::shared_ptr<devices::CameraFeed> feed)
{
    production::PreviewProgramManager& switcher = productionManager.previewProgramManager();
    const production::ContentSource source = production::ContentSource::camera(std::move(feed));
    if (productionManager.currentTemplate.get() == production::StudioTemplate::gaming)
        switcher.loadToProgram(source);
    else
        switcher.loadToPreview(source);
    co_return;
}

} // namespace tessaroy::views
