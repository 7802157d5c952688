// The projects the user last created or opened, newest first, at most 20, kept across launches
// as a JSON array under "com.tessaroy.recentProjects" in the user defaults. Read once when
// made; every change is stored at once. Owned by the project hub; main thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Settings/UserDefaults.h"
#include "Project/RecentProject.h"

#include <QList>
#include <QUuid>

namespace tessaroy::project {

class RecentProjectsManager final : public platform::ObservableObject {
public:
    static constexpr int maxRecentProjects = 20;
    static constexpr const char* recentProjectsKey = "com.tessaroy.recentProjects";

    explicit RecentProjectsManager(platform::UserDefaults& userDefaults = platform::UserDefaults::standard());

    platform::Published<QList<RecentProject>> recentProjects {this};

    // Puts the entry first, dropping older entries of the same project and any past the 20th.
    void addRecentProject(RecentProject project);
    void removeRecentProject(const QUuid& projectId);
    void clearRecentProjects();

private:
    void loadRecentProjects();
    void saveRecentProjects();

    platform::UserDefaults& m_userDefaults;
};

} // namespace tessaroy::project
