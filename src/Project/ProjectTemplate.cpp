/*
 * Answers what a project template looks like and how it starts. The three texts come from one
 * constant table indexed by the enumeration's value, while frame size, frame rate and studio mode
 * are worked out by comparing against the few templates that differ. A new template therefore
 * needs its own row, but gets 1920x1080, 30 frames a second and studio mode on unless a comparison
 * names it.
 */
#include "Project/ProjectTemplate.h"

namespace tessaroy::project {

namespace {

struct TemplateFacts {
    const char* displayName;
    const char* description;
    const char* icon;
};

// In the order of the enumeration.
constexpr std::array<TemplateFacts, 9> facts {{
    {"Blank Project", "Start with an empty project", "doc"},
    {"News Studio", "Professional news broadcasting setup", "tv"},
    {"Talk Show", "Multi-camera talk show configuration", "person.2"},
    {"Podcast", "Audio-focused podcast recording", "mic"},
    {"Gaming Stream", "Gaming stream with overlays", "gamecontroller"},
    {"Concert/Performance", "Live performance with multiple angles", "music.note"},
    {"Product Demo", "Product demonstration setup", "cube.box"},
    {"Webinar", "Webinar and presentation layout", "presentation"},
    {"Interview Setup", "Two-person interview setup", "person.2.circle"},
}};

const TemplateFacts& factsOf(ProjectTemplate projectTemplate)
{
    // The index is unchecked, so the value must be one of the nine enumerators and the rows must
    // keep their order. talkShow is 2 and reads the third row; a row put in before it would shift
    // its texts and those of the templates after it.
    return facts[std::size_t(projectTemplate)];
}

} // namespace

QString displayName(ProjectTemplate projectTemplate)
{
    return QString::fromUtf8(factsOf(projectTemplate).displayName);
}

QString description(ProjectTemplate projectTemplate)
{
    return QString::fromUtf8(factsOf(projectTemplate).description);
}

QString icon(ProjectTemplate projectTemplate)
{
    return QString::fromUtf8(factsOf(projectTemplate).icon);
}

QSizeF resolution(ProjectTemplate projectTemplate)
{
    return projectTemplate == ProjectTemplate::podcast ? QSizeF(1280, 720) : QSizeF(1920, 1080);
}

double frameRate(ProjectTemplate projectTemplate)
{
    const bool fast
        = projectTemplate == ProjectTemplate::gaming || projectTemplate == ProjectTemplate::concert;
    return fast ? 60 : 30;
}

bool studioModeDefault(ProjectTemplate projectTemplate)
{
    return projectTemplate != ProjectTemplate::gaming;
}

} // namespace tessaroy::project
