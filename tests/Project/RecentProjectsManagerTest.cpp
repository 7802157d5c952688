/*
 * Exercises the recent projects list together with the settings it is stored in. Each test builds
 * its own temporary folder and settings file, and a manager loads the list when it is constructed.
 * The tests then look at both sides, the live list and the JSON saved under the key, to cover
 * adding, removing, clearing and reloading. Stored data is also written by hand, to show what
 * loading keeps, corrects or drops.
 */
#include "Project/RecentProjectsManager.h"
#include "Platform/Json/JsonCodec.h"
#include "ProjectTestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tessaroy::project {
namespace {

const QString key = QString::fromUtf8(RecentProjectsManager::recentProjectsKey);

// Each call makes a fresh project id, so two entries count as different projects even with the
// same number. The number only shapes the title and the URL.
RecentProject entry(int number)
{
    return RecentProject(QUuid::createUuid(), QStringLiteral("Project %1").arg(number),
        QUrl::fromLocalFile(QStringLiteral("/projects/P%1.tsproj").arg(number)));
}

TEST(RecentProjectsManager, KeepsTheNewestTwentyAcrossLaunches)
{
    // Declared before the settings and the manager, so it is destroyed after them and the file's
    // folder outlasts both.
    ProjectTestFolder folder;
    platform::UserDefaults defaults(folder.path(QStringLiteral("settings.ini")));
    QList<RecentProject> added;
    {
        RecentProjectsManager manager(defaults);
        // One more than the limit of 20. The newest goes to the front, so entry 20 comes first,
        // entry 0 falls off and entry 1 is last.
        for (int i = 0; i < 21; ++i) {
            added << entry(i);
            manager.addRecentProject(added.last());
        }
        ASSERT_EQ(manager.recentProjects->size(), RecentProjectsManager::maxRecentProjects);
        EXPECT_EQ(manager.recentProjects->first(), added[20]);
        EXPECT_EQ(manager.recentProjects->last(), added[1]);

        // The same project again moves to the front as a new entry.
        RecentProject again(added[5].projectId, QStringLiteral("Renamed"), added[5].projectURL);
        manager.addRecentProject(again);
        // Still 20: the old entry 5 made way for the new one, so nothing else was pushed out.
        EXPECT_EQ(manager.recentProjects->size(), 20);
        EXPECT_EQ(manager.recentProjects->first(), again);
        EXPECT_EQ(std::count_if(manager.recentProjects->begin(), manager.recentProjects->end(),
                      [&](const RecentProject& p) { return p.projectId == again.projectId; }),
            1);
        // Removal goes by project id, not by the entry's own id.
        manager.removeRecentProject(added[20].projectId);
        EXPECT_EQ(manager.recentProjects->size(), 19);
    }

    // Reads the saved bytes directly instead of through a manager, which pins the stored format
    // itself.
    const auto stored = platform::decodeJson(defaults.data(key));
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->is_array());
    ASSERT_EQ(stored->size(), 19);
    const auto& first = stored->at(0);
    EXPECT_EQ(first.at("title"), "Renamed");
    EXPECT_EQ(first.at("projectURL"), "file:///projects/P5.tsproj");
    EXPECT_TRUE(first.at("lastOpenedAt").is_number());
    // Values that were never set are left out of the JSON altogether; a stored null would still
    // count as contained here.
    EXPECT_FALSE(
        first.contains("thumbnailPath") || first.contains("resolution") || first.contains("frameRate"));

    RecentProjectsManager relaunched(defaults);
    ASSERT_EQ(relaunched.recentProjects->size(), 19);
    EXPECT_EQ(relaunched.recentProjects->first().title, QStringLiteral("Renamed"));
    // Two loads of the same settings must give the same time, so loading may not stamp an entry
    // with the current time.
    EXPECT_EQ(relaunched.recentProjects->first().lastOpenedAt,
        RecentProjectsManager(defaults).recentProjects->first().lastOpenedAt);
}

TEST(RecentProjectsManager, StoredListsAreReadAsTheyAreOrNotAtAll)
{
    struct Case {
        const char* name;
        QByteArray stored;
        int expectedCount;
    };
    const QByteArray one = R"({"id": "A0000000-0000-0000-0000-000000000001",
        "projectId": "B0000000-0000-0000-0000-000000000001", "title": "Old", "lastOpenedAt": 0,
        "projectURL": "file:///p/Old.tsproj", "resolution": [1920, 1080], "frameRate": 30})";
    // Duplicates are kept on load, unlike when adding. One entry that lacks its title empties the
    // whole list, just as broken JSON does.
    const Case cases[] = {
        {"two entries of one project", "[" + one + "," + one + "]", 2},
        {"an entry without a title",
            R"([{"id": "A0000000-0000-0000-0000-000000000001", "projectId": "B0000000-0000-0000-0000-000000000001",
                "lastOpenedAt": 0, "projectURL": "file:///p/Old.tsproj"}])",
            0},
        {"not JSON", "[{", 0},
    };
    for (const Case& c : cases) {
        ProjectTestFolder folder;
        platform::UserDefaults defaults(folder.path(QStringLiteral("settings.ini")));
        defaults.setValue(key, c.stored);
        RecentProjectsManager manager(defaults);
        EXPECT_EQ(manager.recentProjects->size(), c.expectedCount) << c.name;
    }

    ProjectTestFolder folder;
    platform::UserDefaults defaults(folder.path(QStringLiteral("settings.ini")));
    defaults.setValue(key, "[" + one + "]");
    RecentProjectsManager manager(defaults);
    ASSERT_EQ(manager.recentProjects->size(), 1);
    EXPECT_EQ(manager.recentProjects->first().resolution, QSizeF(1920, 1080));
    // Adding saves the whole list again and moves the old entry to index 1. Its resolution must
    // survive both the load and this save.
    manager.addRecentProject(entry(1));
    const auto stored = platform::decodeJson(defaults.data(key));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(1).at("resolution"), nlohmann::json::array({1920.0, 1080.0}));
    manager.clearRecentProjects();
    // Clearing stores an empty array; the key stays in place.
    EXPECT_EQ(defaults.data(key), QByteArray("[]"));
}

// Stored settings are outside input: only local files are offered, no more than are kept, and a
// frame rate that is no rate is forgotten.
TEST(RecentProjectsManager, StoredEntriesAreCheckedOnLoad)
{
    nlohmann::json stored = nlohmann::json::array();
    // Pads the number to twelve digits to form a valid, distinct project id: 2 ends in
    // 000000000002. The entry id is the same throughout. Number 2 gets a frame rate of 0 and
    // number 3 a duration of -4, the two values that loading has to correct.
    auto storedEntry = [](int number, const std::string& url) {
        char id[40];
        std::snprintf(id, sizeof id, "B0000000-0000-0000-0000-%012d", number);
        return nlohmann::json {{"id", "A0000000-0000-0000-0000-000000000001"}, {"projectId", id},
            {"title", "P" + std::to_string(number)}, {"lastOpenedAt", 0}, {"projectURL", url},
            {"frameRate", number == 2 ? 0.0 : 30.0}, {"duration", number == 3 ? -4.0 : 60.0}};
    };
    stored.push_back(storedEntry(0, "javascript:alert(1)"));
    stored.push_back(storedEntry(1, "https://example.invalid/P1.tsproj"));
    // Numbers 2 to 29 give 28 local entries, so the limit of 20 still has to cut the list after
    // the two entries above are dropped.
    for (int i = 2; i < 30; ++i)
        stored.push_back(storedEntry(i, "file:///p/P" + std::to_string(i) + ".tsproj"));
    ProjectTestFolder folder;
    platform::UserDefaults defaults(folder.path(QStringLiteral("settings.ini")));
    defaults.setValue(key, QByteArray::fromStdString(stored.dump()));
    RecentProjectsManager manager(defaults);
    ASSERT_EQ(manager.recentProjects->size(), RecentProjectsManager::maxRecentProjects);
    for (const RecentProject& project : manager.recentProjects.get())
        EXPECT_TRUE(project.projectURL.isLocalFile()) << project.projectURL.toString().toStdString();
    // P0 and P1 are gone, so index 0 holds P2, index 1 holds P3 and index 2 holds P4.
    EXPECT_EQ(manager.recentProjects->first().title, QStringLiteral("P2"));
    EXPECT_FALSE(manager.recentProjects->at(0).frameRate);
    // A negative duration becomes zero, whereas a zero frame rate becomes unset. In both cases the
    // entry itself stays.
    EXPECT_EQ(manager.recentProjects->at(1).duration, 0.0);
    // P4 shows that a valid rate passes through unchanged.
    EXPECT_EQ(manager.recentProjects->at(2).frameRate, 30.0);
}

} // namespace
} // namespace tessaroy::project
