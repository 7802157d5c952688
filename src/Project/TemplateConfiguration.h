// Applies a project's template to the live production once the main window has built it: the
// switcher's studio mode, the studio scene, virtual or live mode and the studio name.
// Stateless; main thread only.
#pragma once

#include "Project/ProjectTemplate.h"
#include "Project/StudioTemplate.h"

namespace tessaroy::project {

class ProductionManagerInterface;
class ProjectState;
class StudioModeSwitcher;

class TemplateConfiguration {
public:
    TemplateConfiguration() = delete;

    // Leaves the studio named after the document's title and the production marked saved.
    static void applyTemplate(ProjectTemplate projectTemplate, ProductionManagerInterface& production,
        const ProjectState& document);
    // Only the switcher's studio mode.
    static void applyTemplateDefaults(StudioModeSwitcher& switcher, ProjectTemplate projectTemplate);
    // Only the production's current studio template; no scene is built.
    static void configureProductionManager(
        ProjectTemplate projectTemplate, ProductionManagerInterface& production);
    // The studio template a project template builds: blank, webinar and interview have none.
    static StudioTemplate studioTemplate(ProjectTemplate projectTemplate);
};

} // namespace tessaroy::project
