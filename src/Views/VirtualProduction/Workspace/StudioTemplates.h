// The workspace's ready-made studios "News", "Talk Show", "Podcast" and "Concert": loading one
// empties the stage's objects and cameras, then builds the layout. News: the first LED wall, the
// first desk and two cameras; the other three are the production's studio templates of those
// names. Main thread only.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

QStringList studioTemplateNames();
// Ctrl and the template's digit, 1 to 4; none for another name.
QKeySequence keyForTemplate(const QString& name);
// An unknown name leaves the stage empty. Names compare exactly.
void loadStudioTemplate(studio::VirtualStudioManager& manager, const QString& name);
void createNewsStudioTemplate(studio::VirtualStudioManager& manager);

} // namespace tessaroy::views
