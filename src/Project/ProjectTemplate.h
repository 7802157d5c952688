// The nine kinds of production a new project can start from, with what the interface shows of
// each and whether the switcher's studio mode starts on. Not stored in any project file.
// Pure and constant; any thread.
#pragma once

#include "Platform/Json/RawValue.h"

#include <QSizeF>
#include <QString>

#include <array>

namespace tessaroy::project {

enum class ProjectTemplate {
    blank,
    news,
    talkShow,
    podcast,
    gaming,
    concert,
    productDemo,
    webinar,
    interview
};

// Raw values double as the templates' identifiers.
constexpr std::array<platform::RawValue<ProjectTemplate>, 9> rawValueTable(ProjectTemplate)
{
    using enum ProjectTemplate;
    return {{{blank, "blank"}, {news, "news"}, {talkShow, "talkShow"}, {podcast, "podcast"},
        {gaming, "gaming"}, {concert, "concert"}, {productDemo, "productDemo"}, {webinar, "webinar"},
        {interview, "interview"}}};
}

QString displayName(ProjectTemplate projectTemplate);
QString description(ProjectTemplate projectTemplate);
// The symbolic icon name; the interface's icon table maps it to a theme icon.
QString icon(ProjectTemplate projectTemplate);
// Frame size in pixels.
QSizeF resolution(ProjectTemplate projectTemplate);
double frameRate(ProjectTemplate projectTemplate);
bool studioModeDefault(ProjectTemplate projectTemplate);

} // namespace tessaroy::project
