/*
 * Installs two factory closures that create the director panel and the monitors on request, both
 * holding the same overlay switch.
 */
#include "App/DirectorViews.h"

#include "Views/Director/DirectorOverlayToggle.h"
#include "Views/Director/Overlay/ProgramDirectorOverlay.h"
#include "Views/Director/Panel/AIEngineerPanel.h"
#include "Views/Monitor/BusMonitorView.h"

namespace tessaroy::app {

void addDirectorViews(views::MainWindowFactory& factory)
{
    // Made once per call and captured by value in both closures, so the panel and every program
    // monitor from this factory share one switch, which stays alive as long as either closure
    // does.
    auto overlays = std::make_shared<views::DirectorOverlayToggle>();
    factory.makeAIEngineerPanel = [overlays](director::AIEngineerViewModel& viewModel,
                                      production::PreviewProgramManager& switcher) -> QWidget* {
        return views::AIEngineerPanel::makeWindow(viewModel, overlays, &switcher);
    };
    factory.makeMonitor = [overlays](views::MainWindowFactory::Production& production, bool isPreview) -> QWidget* {
        auto* monitor = new views::BusMonitorView(production, isPreview);
        if (!isPreview)
            new views::ProgramDirectorOverlay(monitor, production, overlays);
        return monitor;
    };
}

} // namespace tessaroy::app
