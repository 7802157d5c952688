#include "Views/Switcher/CameraSourceRouting.h"

#include "Devices/CameraFeed.h"
#include "Production/UnifiedProductionManager.h"

#include <QPointer>

namespace tessaroy::views {

QCoro::Task<void> CameraSourceRouting::load(
    production::UnifiedProductionManager& productionManager, std::shared_ptr<devices::CameraFeed> feed)
{
    production::PreviewProgramManager& switcher = productionManager.previewProgramManager();
    if (productionManager.currentTemplate.get() != production::StudioTemplate::gaming) {
        switcher.loadToPreview(production::ContentSource::camera(feed));
        co_return;
    }
    switcher.loadToProgram(production::ContentSource::camera(feed));
    co_await productionManager.switchProgram(feed->device().deviceID);
}

} // namespace tessaroy::views
