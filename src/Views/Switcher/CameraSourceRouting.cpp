/*
 * Turns a camera feed or a ready content source into a single load on the switcher, choosing the
 * bus by the template current at that moment. The feed overload wraps its feed, forwards to the
 * other and completes without ever suspending.
 */
#include "Views/Switcher/CameraSourceRouting.h"

#include "Devices/CameraFeed.h"
#include "Production/UnifiedProductionManager.h"

namespace tessaroy::views {

QCoro::Task<void> CameraSourceRouting::load(
    production::UnifiedProductionManager& productionManager, std::shared_ptr<devices::CameraFeed> feed)
{
    load(productionManager, production::ContentSource::camera(std::move(feed)));
    co_return;
}

void CameraSourceRouting::load(
    production::UnifiedProductionManager& productionManager, const production::ContentSource& source)
{
    production::PreviewProgramManager& switcher = productionManager.previewProgramManager();
    if (productionManager.currentTemplate.get() == production::StudioTemplate::gaming)
        switcher.loadToProgram(source);
    else
        switcher.loadToPreview(source);
}

} // namespace tessaroy::views
