// The stored list of recent projects, as the manager loads it at start: whatever the setting
// holds, the list offers only local files, no more than it keeps, and reads back as it saved.
#include "Platform/Json/JsonCodec.h"
#include "Platform/Settings/UserDefaults.h"
#include "Project/RecentProjectsManager.h"
#include "Targets/FuzzCheck.h"

#include <QTemporaryDir>

#include <cmath>

namespace tessaroy::fuzz {

void fuzzRecentProjects(Bytes input)
{
    static const QTemporaryDir folder;
    platform::UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
    const QString key = QString::fromUtf8(project::RecentProjectsManager::recentProjectsKey);
    defaults.setValue(key, QByteArray(reinterpret_cast<const char*>(input.data()), qsizetype(input.size())));
    project::RecentProjectsManager manager(defaults);
    const QList<project::RecentProject>& projects = manager.recentProjects.get();
    fuzzCheck(projects.size() <= project::RecentProjectsManager::maxRecentProjects,
        "no more recent projects than are kept");
    for (const auto& project : projects) {
        fuzzCheck(project.projectURL.isLocalFile(), "a recent project is a local file");
        fuzzCheck(!project.frameRate || (std::isfinite(*project.frameRate) && *project.frameRate > 0),
            "a recent project's frame rate is a rate");
    }
    const auto encoded = platform::encodeAsJson(projects);
    fuzzCheck(encoded.has_value(), "the loaded list encodes");
    if (encoded) {
        const auto again = platform::decodeFromJson<QList<project::RecentProject>>(*encoded);
        fuzzCheck(again && *again == projects, "the loaded list encodes back to an equal value");
    }
}

} // namespace tessaroy::fuzz
