/*
 * Turns a project template into calls on the live production. One table gives the name prefix and
 * the virtual or live mode, another the studio scene, and ProjectTemplate supplies the switcher's
 * default. applyTemplate runs them all in a fixed order, while the two narrower entry points each
 * set a single value. Nothing is kept between calls.
 */
#include "Project/TemplateConfiguration.h"

#include "Project/ProductionManagerInterface.h"
#include "Project/ProjectState.h"
#include "Project/StudioModeSwitcher.h"

namespace tessaroy::project {

namespace {

// How the production runs, not the switcher's studio mode: a podcast is live here, yet has the
// preview bus on.
enum class StudioMode { virtualStudio, live };

// The prefix carries its own separator, since the title is appended directly: "News Studio - " and
// "Evening" give "News Studio - Evening".
struct ConfigureStep {
    const char* namePrefix;
    StudioMode mode;
};

// The set-up of each template but blank, which has none.
std::optional<ConfigureStep> configureStep(ProjectTemplate projectTemplate)
{
    using enum ProjectTemplate;
    switch (projectTemplate) {
    case blank:
        return std::nullopt;
    case news:
        return ConfigureStep {"News Studio - ", StudioMode::virtualStudio};
    case talkShow:
        return ConfigureStep {"Talk Show - ", StudioMode::virtualStudio};
    case podcast:
        return ConfigureStep {"Podcast Studio - ", StudioMode::live};
    case gaming:
        return ConfigureStep {"Gaming Setup - ", StudioMode::live};
    case concert:
        return ConfigureStep {"Concert Stage - ", StudioMode::virtualStudio};
    case productDemo:
        return ConfigureStep {"Product Demo - ", StudioMode::virtualStudio};
    case webinar:
        return ConfigureStep {"Webinar Studio - ", StudioMode::live};
    case interview:
        return ConfigureStep {"Interview Setup - ", StudioMode::live};
    }
    // Reached only by a value outside the enumeration, which is then treated like blank. The
    // switch has no default label, so a compiler can warn when a new template is not handled.
    return std::nullopt;
}

} // namespace

// Mapped by name because the two enumerations are ordered differently: gaming is 4 among project
// templates, but 4 among studio templates is productDemo, so a cast would pick the wrong scene.
StudioTemplate TemplateConfiguration::studioTemplate(ProjectTemplate projectTemplate)
{
    switch (projectTemplate) {
    case ProjectTemplate::news:
        return StudioTemplate::news;
    case ProjectTemplate::talkShow:
        return StudioTemplate::talkShow;
    case ProjectTemplate::podcast:
        return StudioTemplate::podcast;
    case ProjectTemplate::gaming:
        return StudioTemplate::gaming;
    case ProjectTemplate::concert:
        return StudioTemplate::concert;
    case ProjectTemplate::productDemo:
        return StudioTemplate::productDemo;
    case ProjectTemplate::blank:
    case ProjectTemplate::webinar:
    case ProjectTemplate::interview:
        return StudioTemplate::custom;
    }
    return StudioTemplate::custom;
}

void TemplateConfiguration::applyTemplate(
    ProjectTemplate projectTemplate, ProductionManagerInterface& production, const ProjectState& document)
{
    // Done for blank too, which skips the block below and so gets only studio mode, its title and
    // the cleared flag.
    applyTemplateDefaults(production.previewProgramManager(), projectTemplate);
    const QString title = document.manifest->title;
    if (const auto step = configureStep(projectTemplate)) {
        production.setCurrentStudioName(QString::fromUtf8(step->namePrefix) + title);
        // Webinar and interview have a step but no scene of their own, so they pass custom here
        // and still go on to live mode.
        production.loadTemplate(studioTemplate(projectTemplate));
        if (step->mode == StudioMode::virtualStudio)
            production.switchToVirtualMode();
        else
            production.switchToLiveMode();
    }
    // Replaces the prefixed name, which stands only while the template loads and the mode
    // switches. For a concert titled "Gala" the studio is "Concert Stage - Gala" during those
    // calls and "Gala" afterwards.
    production.setCurrentStudioName(title);
    // Kept last so that the flag ends up false whatever the calls above did to it; a setter added
    // after it could leave a project just opened marked as changed.
    production.setHasUnsavedChanges(false);
}

void TemplateConfiguration::applyTemplateDefaults(
    StudioModeSwitcher& switcher, ProjectTemplate projectTemplate)
{
    switcher.setStudioModeEnabled(studioModeDefault(projectTemplate));
}

void TemplateConfiguration::configureProductionManager(
    ProjectTemplate projectTemplate, ProductionManagerInterface& production)
{
    // Blank, webinar and interview all record custom, so the project template cannot be told back
    // from this value.
    production.setCurrentTemplate(studioTemplate(projectTemplate));
}

} // namespace tessaroy::project
