#include "Project/ProjectBundle.h"
#include "Project/MediaSource.h"
#include "Project/VersionSnapshots.h"
#include "ProjectTestFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <limits>

namespace tessaroy::project {
namespace {

using Kind = ProjectError::Kind;

BundleRecords minimalRecords()
{
    return BundleRecords {ProjectManifest(QStringLiteral("Edited")), {}, {}, {}, {}, {}, {}};
}

QString bundleIn(const ProjectTestFolder& folder)
{
    const QString bundle = folder.path(QStringLiteral("Edited.tsproj"));
    EXPECT_TRUE(QDir().mkpath(bundle + QStringLiteral("/media")));
    EXPECT_TRUE(ProjectBundle::write(bundle, minimalRecords()));
    return bundle;
}

// A schema this version does not know would open as its own and lose, at the next save, what
// it could not read.
TEST(ProjectBundle, RefusesSchemaVersionsItCannotKeep)
{
    for (const qint64 version : {qint64(2), qint64(-1), std::numeric_limits<qint64>::max()}) {
        ProjectTestFolder folder;
        const QString bundle = bundleIn(folder);
        auto manifest = nlohmann::json::parse(folder.read(QStringLiteral("Edited.tsproj/manifest.json")));
        manifest["schemaVersion"] = version;
        folder.write(
            QStringLiteral("Edited.tsproj/manifest.json"), QByteArray::fromStdString(manifest.dump()));
        const auto read = ProjectBundle::read(bundle);
        ASSERT_FALSE(read) << version;
        EXPECT_EQ(read.error().kind, Kind::unsupportedSchemaVersion) << version;
    }
}

TEST(ProjectBundle, ValuesOutsideTheModelsRangesAreClampedOnLoad)
{
    ProjectTestFolder folder;
    const QString bundle = bundleIn(folder);
    BundleRecords records = minimalRecords();
    TimelineLayer layer(QStringLiteral("Key"));
    layer.opacity = -7.5;
    TimelineLayer above(QStringLiteral("Fill"));
    above.opacity = 3;
    records.timeline.layers = {layer, above};
    records.timeline.sequences = {TimelineSequence(QStringLiteral("Intro"), -3, -10)};
    records.timeline.transitions = {TimelineTransition(QStringLiteral("Cut"), {}, -1)};
    AudioBusConfig bus;
    bus.level = 1e9;
    records.mixer.audioBuses = {bus};
    records.mixer.levels = {{QStringLiteral("master"), -2.0}};
    ASSERT_TRUE(ProjectBundle::write(bundle, records));

    const auto read = ProjectBundle::read(bundle);
    ASSERT_TRUE(read) << read.error().description().toStdString();
    EXPECT_EQ(read->timeline.layers.at(0).opacity, 0.0);
    EXPECT_EQ(read->timeline.layers.at(1).opacity, 1.0);
    EXPECT_EQ(read->timeline.sequences.at(0).startTime, 0.0);
    EXPECT_EQ(read->timeline.sequences.at(0).duration, 0.0);
    EXPECT_EQ(read->timeline.transitions.at(0).duration, 0.0);
    EXPECT_LE(read->mixer.audioBuses.at(0).level, 2.0);
    EXPECT_EQ(read->mixer.levels.value(QStringLiteral("master")), 0.0);
}

// Copied media lies inside the bundle: a link in "media", or "media" as a link, may lead
// anywhere, and neither the scan nor a stored relative path follows it out.
TEST(ProjectBundle, MediaThroughALinkIsNotInsideTheBundle)
{
    ProjectTestFolder folder;
    const QString bundle = bundleIn(folder);
    folder.write(QStringLiteral("outside/secret.mov"), "x");
    folder.write(QStringLiteral("Edited.tsproj/media/own.mov"), "x");
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("outside/secret.mov")), bundle + "/media/link.mov"));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("outside")), bundle + "/media/folder"));

    QStringList scanned;
    for (const auto& reference : ProjectBundle::scanMediaFolder(bundle))
        scanned << reference.fileName;
    EXPECT_EQ(scanned, QStringList {QStringLiteral("own.mov")});

    struct Case {
        QString relativePath;
        bool inside;
    };
    const Case cases[] = {
        {"media/own.mov", true}, {"media/link.mov", false}, {"media/folder/secret.mov", false},
        {folder.path(QStringLiteral("outside/secret.mov")), false}, // an absolute "relative" path
        {"media/new.mov", true}, // not there yet: resolved as far as it exists
    };
    for (const Case& c : cases) {
        ProjectMediaReference reference(QStringLiteral("original.mov"), QStringLiteral("clip.mov"),
            ProjectMediaReference::MediaType::video, false);
        reference.relativePath = c.relativePath;
        const auto path = resolveMediaPath(reference, bundle);
        EXPECT_EQ(path.has_value(), c.inside) << c.relativePath.toStdString();
        if (!path) {
            EXPECT_EQ(path.error().kind, Kind::invalidMediaPath);
        }
    }

    // "media" itself a link: nothing in it counts as copied media.
    ASSERT_TRUE(QDir(bundle + "/media").removeRecursively());
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("outside")), bundle + "/media"));
    EXPECT_TRUE(ProjectBundle::scanMediaFolder(bundle).isEmpty());
    ProjectMediaReference reference(QStringLiteral("original.mov"), QStringLiteral("secret.mov"),
        ProjectMediaReference::MediaType::video, false);
    reference.relativePath = QStringLiteral("media/secret.mov");
    EXPECT_FALSE(resolveMediaPath(reference, bundle));
}

// A save cut short at any of its files (a full disk, a crash) reads as the save before it or as
// the new one, never as a mix of both.
TEST(ProjectBundle, ASaveCutShortAtAnyFileReadsAsTheOldSaveOrTheNew)
{
    const auto records = [](const char* title, int entry) {
        BundleRecords made = minimalRecords();
        made.manifest.title = QString::fromUtf8(title);
        made.production.layers = {nlohmann::json {{"entry", entry}}};
        made.production.scenes = {nlohmann::json {{"entry", entry}}};
        made.production.studio = nlohmann::json {{"entry", entry}};
        made.production.directorEnabled = entry == 2;
        return made;
    };
    const qsizetype files = ProjectBundle::recordFiles().size();
    for (qsizetype failing = 0; failing <= files; ++failing) {
        SCOPED_TRACE(failing);
        ProjectTestFolder folder;
        const QString bundle = bundleIn(folder);
        ASSERT_TRUE(ProjectBundle::write(bundle, records("Old", 1)));
        // As every save does before it writes.
        ASSERT_TRUE(VersionSnapshots::take(
            bundle, VersionSnapshots::snapshotName(0, QDateTime::currentDateTimeUtc())));

        qsizetype calls = 0;
        const auto writer = [&](const platform::DirectoryHandle& in, const QString& name,
                                QByteArrayView bytes) -> std::expected<void, platform::FileError> {
            if (calls++ == failing)
                return std::unexpected(platform::FileError {platform::FileError::Kind::writeFailed, name});
            return platform::writeFileAtomicallyIn(in, name, bytes);
        };
        const bool finished = failing == files;
        EXPECT_EQ(bool(ProjectBundle::write(bundle, records("New", 2), writer)), finished);

        BundleReadNotes notes;
        const auto read = ProjectBundle::read(bundle, &notes);
        ASSERT_TRUE(read);
        const QList<nlohmann::json> expected {nlohmann::json {{"entry", finished ? 2 : 1}}};
        EXPECT_EQ(read->manifest.title, finished ? "New" : "Old");
        EXPECT_EQ(read->production.layers, expected);
        EXPECT_EQ(read->production.scenes, expected);
        EXPECT_EQ(read->production.studio, expected.front());
        EXPECT_EQ(read->production.directorEnabled, finished);
        // Said whenever the bundle itself held a mix.
        const bool mixed = failing > 0 && !finished;
        EXPECT_EQ(notes.leftOut.size(), mixed ? 1 : 0);
        if (mixed) {
            EXPECT_EQ(notes.leftOut[0].kind, Kind::unfinishedSave);
        }
    }
}

// The director's switch comes back as it was saved. A bundle from before the switch was kept has
// no file for it and opens with the director off; so does a damaged one, which is told.
TEST(ProjectBundle, TheDirectorsSwitchIsReadAsSavedAndOffWithoutItsFile)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> stored;
        bool enabled;
        bool told;
    };
    const Case cases[] = {
        {"saved on", R"({"enabled":true})", true, false},
        {"saved off", R"({"enabled":false})", false, false},
        {"from before the switch was kept", std::nullopt, false, false},
        {"not an object", "[true]", false, true},
        {"torn", R"({"enab)", false, true},
        {"not a flag", R"({"enabled":"yes"})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTestFolder folder;
        const QString bundle = bundleIn(folder);
        const QString record = QStringLiteral("Edited.tsproj/") + ProductionRecords::directorFile;
        ASSERT_TRUE(folder.exists(record));
        if (c.stored)
            folder.write(record, *c.stored);
        else
            ASSERT_TRUE(QFile::remove(folder.path(record)));
        // As a bundle written before save sets were, so the file is read as it stands.
        ASSERT_TRUE(
            QFile::remove(folder.path(QStringLiteral("Edited.tsproj/") + ProjectBundle::saveSetFile)));

        BundleReadNotes notes;
        const auto read = ProjectBundle::read(bundle, &notes);
        ASSERT_TRUE(read) << read.error().description().toStdString();
        EXPECT_EQ(read->production.directorEnabled, c.enabled);
        ASSERT_EQ(notes.leftOut.size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(notes.leftOut[0].kind, Kind::entriesUnreadable);
        }
    }
}

// Snapshots of a bundle that holds a mix of two saves never push out the newest whole ones.
TEST(VersionSnapshots, PruningKeepsTheNewestWholeSnapshots)
{
    ProjectTestFolder folder;
    const QString bundle = bundleIn(folder);
    const QDateTime taken = QDateTime::currentDateTimeUtc();
    const auto take = [&](int number) {
        ASSERT_TRUE(VersionSnapshots::take(bundle, VersionSnapshots::snapshotName(number, taken)));
    };
    for (int number = 0; number < 5; ++number)
        take(number);
    // A record changed behind the save set's back.
    folder.write(QStringLiteral("Edited.tsproj/routing.json"), "{}");
    ASSERT_FALSE(ProjectBundle::holdsWholeSave(bundle));
    for (int number = 5; number < 12; ++number)
        take(number);

    ASSERT_TRUE(VersionSnapshots::prune(bundle, 4));
    QStringList kept;
    for (const QString& name : folder.entries(QStringLiteral("Edited.tsproj/.versions")))
        kept << name.section('_', 0, 0);
    kept.sort();
    EXPECT_EQ(kept, (QStringList {"v11", "v2", "v3", "v4"}));
}

TEST(VersionSnapshots, ANumberTooLargeIsNoSnapshotName)
{
    EXPECT_EQ(VersionSnapshots::parseSnapshotName(QStringLiteral("v12_2026-01-02T03:04:05Z"))->second, 12);
    EXPECT_FALSE(VersionSnapshots::parseSnapshotName(QStringLiteral("v99999999999_2026-01-02T03:04:05Z")));
}

} // namespace
} // namespace tessaroy::project
