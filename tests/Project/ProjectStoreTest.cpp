/*
 * Runs ProjectManager against real files in a fresh ProjectTestFolder and checks both the returned
 * results and the bytes left on disk. The usual path is to create a project through created(),
 * edit its records, save, close, then open it again, often with a second manager so that nothing
 * held in memory by the first can hide what was stored. Between those steps the tests damage,
 * remove or add files in the bundle to see what an open recovers and what it reports in leftOut. A
 * bundle is locked by the manager that has it open, so the tests close it or destroy the manager
 * before another one opens it. Editing a record does not mark the document, so edits that should
 * count as unsaved are followed by markUnsaved().
 */
#include "Platform/Json/JsonCodec.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Time/ManualClock.h"
#include "Project/ProjectBundle.h"
#include "Project/ProjectManager.h"
#include "Project/VersionSnapshots.h"
#include "ProjectTestFolder.h"
#include "Support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <unistd.h>

namespace tessaroy::project {
namespace {

using Kind = ProjectError::Kind;
using test::spinUntil;

// What the opening said it left out of that kind.
std::optional<ProjectError> leftOutOf(const ProjectManager::Opened& opened, Kind kind)
{
    // Returns the first match; a test that gets nullopt knows that the opening reported nothing of
    // that kind.
    for (const ProjectError& error : opened.leftOut) {
        if (error.kind == kind)
            return error;
    }
    return std::nullopt;
}

ProjectManager::Document created(ProjectManager& store, const ProjectTestFolder& folder, const QString& title,
    ProjectTemplate projectTemplate = ProjectTemplate::news)
{
    // Waits for the creation and hands back just the document, or null after recording a failure.
    // Callers must stop on null with ASSERT_TRUE, since this function returns a value and so
    // cannot use ASSERT itself. The default template is news because several tests edit
    // inputSources[0], which a blank project does not have.
    auto result = awaited(
        store.createProject(title, projectTemplate, ProjectManifest::MediaPolicy::copy, folder.url()));
    // gtest evaluates the streamed message only when the check fails, so error() is not called on
    // a result that holds a value.
    EXPECT_TRUE(result) << result.error().description().toStdString();
    return result ? result->document : nullptr;
}

TEST(ProjectStore, CreateLaysOutTheBundleAndSavesOnce)
{
    ProjectTestFolder folder;
    ProjectManager store;
    // Neither "not" nor "not/yet" exists yet, so creating the project has to make the parent
    // folders too.
    const QUrl parent = folder.url(QStringLiteral("not/yet"));
    const auto result = awaited(store.createProject(
        QStringLiteral("Show: 1/2"), ProjectTemplate::talkShow, ProjectManifest::MediaPolicy::link, parent));
    ASSERT_TRUE(result) << result.error().description().toStdString();
    const auto& document = *result->document;

    // The colon and the slash each become "_" in the folder name, so "Show: 1/2" is stored in
    // "Show_ 1_2.tsproj", while the manifest keeps the title as it was typed.
    const QString bundle = QStringLiteral("not/yet/Show_ 1_2.tsproj");
    EXPECT_EQ(document.projectURL(), folder.url(bundle));
    EXPECT_EQ(document.manifest->title, QStringLiteral("Show: 1/2"));
    EXPECT_EQ(document.manifest->mediaPolicy, ProjectManifest::MediaPolicy::link);
    EXPECT_FALSE(document.hasUnsavedChanges);
    EXPECT_TRUE(document.lastSavedAt.get());
    // An exact list, so a leftover temporary file or an extra entry fails the test as surely as a
    // missing record. A new record file in the bundle has to be added here and in the snapshot
    // list of SnapshotsKeepTheNewestFifty.
    EXPECT_EQ(folder.entries(bundle),
        (QStringList {".versions", "cache", "director.json", "effectChains.json", "effects.json",
            "layers.json", "manifest.json", "media", "mediaReferences.json", "mixer.json", "ptzCameras.json",
            "routing.json", "saveSet.json", "scenes.json", "thumbnails", "timeline.json"}));
    // The first save snapshots a bundle without files: one empty snapshot.
    const QStringList snapshots = folder.entries(bundle + QStringLiteral("/.versions"));
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_TRUE(snapshots[0].startsWith(QStringLiteral("v0_")));
    EXPECT_TRUE(folder.entries(bundle + QStringLiteral("/.versions/") + snapshots[0]).isEmpty());

    const auto stored
        = platform::decodeFromJson<ProjectRouting>(folder.read(bundle + QStringLiteral("/routing.json")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, document.routing.get());

    // The thumbnail may arrive after createProject has returned, so the test keeps the event loop
    // turning until it does. It waits first for the file and then for content, because a file can
    // exist before its bytes are in it.
    ASSERT_TRUE(spinUntil([&] { return folder.exists(bundle + QStringLiteral("/thumbnails/project.png")); }));
    ASSERT_TRUE(spinUntil(
        [&] { return !folder.read(bundle + QStringLiteral("/thumbnails/project.png")).isEmpty(); }));
    EXPECT_FALSE(
        QImage::fromData(folder.read(bundle + QStringLiteral("/thumbnails/project.png")), "PNG").isNull());
}

TEST(ProjectStore, CreateRefusesTakenAndUnsafeTitles)
{
    // Each title must be refused with the given kind and must leave the parent folder's listing
    // unchanged.
    struct Case {
        const char* title;
        Kind kind;
    };
    const Case cases[] = {
        {"a:b", Kind::projectAlreadyExists}, // "a/b" below sanitises to the same folder
        {"file", Kind::projectAlreadyExists}, // a plain file at the bundle path
        {"", Kind::invalidTitle},
        {".", Kind::invalidTitle},
        {"...", Kind::invalidTitle},
    };
    ProjectTestFolder folder;
    ProjectManager store;
    ASSERT_TRUE(created(store, folder, QStringLiteral("a/b")));
    folder.write(QStringLiteral("file.tsproj"), "not a bundle");
    // Taken after the project "a_b.tsproj" and the plain file are in place, so the comparison in
    // the loop shows what the refused calls themselves left behind.
    const QStringList before = folder.entries({});
    for (const Case& c : cases) {
        const auto result = awaited(store.createProject(QString::fromUtf8(c.title), ProjectTemplate::blank,
            ProjectManifest::MediaPolicy::copy, folder.url()));
        ASSERT_FALSE(result) << c.title;
        EXPECT_EQ(result.error().kind, c.kind) << c.title;
        EXPECT_EQ(folder.entries({}), before) << c.title;
    }
    // The message names the folder on disk, a_b.tsproj, and not the title "a:b" that was asked
    // for, so the user can find what is in the way.
    EXPECT_EQ(awaited(store.createProject(QStringLiteral("a:b"), ProjectTemplate::blank,
                          ProjectManifest::MediaPolicy::copy, folder.url()))
                  .error()
                  .description(),
        QStringLiteral("A project already exists at a_b.tsproj"));
}

TEST(ProjectStore, FailedCreateRemovesTheFoldersItMadeAndNothingElse)
{
    ProjectTestFolder folder;
    // Stands beside the folders the failed call makes, to show that the clean-up stops at what
    // that call created.
    folder.write(QStringLiteral("keep.txt"), "mine");
    ProjectManager store;
    // A folder name longer than the file system allows fails after the parents were made.
    const QString tooLong(300, QLatin1Char('x'));
    const auto result = awaited(store.createProject(tooLong, ProjectTemplate::blank,
        ProjectManifest::MediaPolicy::copy, folder.url(QStringLiteral("new/deeper"))));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, Kind::fileSystem);
    // Both "new" and "new/deeper" must be gone again. Had the clean-up removed only the innermost
    // folder, "new" would still be listed here.
    EXPECT_EQ(folder.entries({}), QStringList {"keep.txt"});
}

constexpr int handMadeLayers = 250;

// A bundle as another writer might leave it: an old schema, missing optional files, media of
// every kind, a linked reference outside the bundle, a dead writer's temporary file, and more layers
// than the stacks once held, on the stacks and in a scene.
void writeHandMadeBundle(const ProjectTestFolder& folder, const QString& bundle)
{
    // Builds the layer list once and uses the same bytes for the stacks and for the scene, so both
    // places must give back handMadeLayers entries. There is no timeline.json and no mixer.json;
    // the open must fill those records with defaults.
    QStringList layers;
    for (int index = 0; index < handMadeLayers; ++index)
        layers << QStringLiteral(R"({"name": "Layer %1", "zIndex": %1, "stack": "program",
            "source": {"kind": "title", "text": "Lower third %1"}})")
                      .arg(index);
    const QByteArray list = '[' + layers.join(',').toUtf8() + ']';
    folder.write(bundle + "/layers.json", list);
    folder.write(bundle + "/scenes.json", R"([{"name": "Crowd", "layers": )" + list + "}]");
    // Schema 0 is older than the version 1 the open test expects afterwards. The times are plain
    // numbers of seconds: the test takes 3600 as one hour after the start of 2001.
    folder.write(bundle + "/manifest.json",
        R"({"schemaVersion": 0, "projectId": "6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "title": "Morning News",
            "createdAt": 0, "updatedAt": 3600, "appVersion": "0.9", "mediaPolicy": "link"})");
    folder.write(bundle + "/routing.json",
        R"({"inputSources": [{"id": "C0000000-0000-0000-0000-000000000001", "name": "Anchor", "type": "camera",
            "deviceId": "usb-0001"}], "previewProgramMapping": {"transitionDuration": 2, "transitionType": "wipe"},
            "busConfiguration": {"audioBuses": [], "videoBuses": []}})");
    // One linked reference with no relative path, whose file lies outside the bundle, and one
    // copied reference whose file is written below. The copied one is thus known from two places,
    // the list and the folder, and must still come out once.
    folder.write(bundle + "/mediaReferences.json",
        R"([{"id": "F0000000-0000-0000-0000-000000000001", "originalPath": "/elsewhere/interview.mov",
             "absolutePath": "/elsewhere/interview.mov", "fileName": "interview.mov", "fileSize": 10,
             "mediaType": "video", "isLinked": true, "lastModified": 0},
            {"id": "F0000000-0000-0000-0000-000000000002", "originalPath": "/old/clip.MP4",
             "relativePath": "media/clip.MP4", "fileName": "clip.MP4", "fileSize": 3,
             "mediaType": "video", "isLinked": false, "lastModified": 0}])");
    folder.write(bundle + "/media/clip.MP4", "abc");
    // This and the entries after it are in no list, so only a scan of "media" can find them. The
    // open test expects the sound file and the folder "take.mov" to become references, and
    // "still.tif" and ".DS_Store" to be passed over.
    folder.write(bundle + "/media/song.wav", "abcdef");
    folder.write(bundle + "/media/still.tif", "x");
    folder.write(bundle + "/media/.DS_Store", "x");
    folder.write(bundle + "/media/take.mov/inside", "x");
    // A torn write left behind under a temporary name. Opening must neither read it as the
    // manifest nor leave it in place.
    folder.write(bundle + "/.manifest.json.2147483646.0badf00d.tessaroy-write.tmp", "{torn");
}

TEST(ProjectStore, OpensAHandMadeBundle)
{
    ProjectTestFolder folder;
    const QString bundle = QStringLiteral("Morning.tsproj");
    writeHandMadeBundle(folder, bundle);
    ProjectManager store;
    const auto result = awaited(store.openProject(folder.url(bundle)));
    ASSERT_TRUE(result) << result.error().description().toStdString();
    const auto& document = *result->document;

    EXPECT_EQ(document.manifest->title, QStringLiteral("Morning News"));
    // The stored version was 0, so opening brings the record up to the current schema in memory.
    EXPECT_EQ(document.manifest->schemaVersion(), 1);
    // Later than the stored 3600 seconds, so opening itself moved the time on. Even so the
    // document does not count as changed, as the next check shows.
    EXPECT_GT(document.manifest->updatedAt, QDateTime(QDate(2001, 1, 1), QTime(1, 0), Qt::UTC));
    EXPECT_FALSE(document.hasUnsavedChanges);
    // No file for this record or the mixer was written, and a missing optional file means a
    // default record, not an error.
    EXPECT_EQ(document.timeline.get(), ProjectTimeline {});
    EXPECT_EQ(document.mixer.get(), ProjectMixer {});
    ASSERT_EQ(document.routing->inputSources.size(), 1);
    EXPECT_EQ(document.routing->inputSources[0].deviceId, QStringLiteral("usb-0001"));
    EXPECT_EQ(document.routing->previewProgramMapping.transitionDuration, 2.0);
    EXPECT_EQ(document.production->layers.size(), handMadeLayers);
    ASSERT_EQ(document.production->scenes.size(), 1);
    EXPECT_EQ(document.production->scenes[0]["layers"].size(), std::size_t(handMadeLayers));
    // Missing optional files and an old schema are ordinary, so the opening has nothing to report
    // as left out.
    EXPECT_TRUE(result->leftOut.isEmpty());

    // Each reference becomes "name path linked size", with "-" for no relative path and 1 or 0 for
    // linked. For example, the nine-character name "clip.MP4" with its three bytes gives "clip.MP4
    // media/clip.MP4 0 3".
    QStringList references;
    for (const auto& reference : document.mediaReferences.get())
        references << QStringLiteral("%1 %2 %3 %4")
                          .arg(reference.fileName, reference.relativePath.value_or("-"))
                          .arg(reference.isLinked)
                          .arg(reference.fileSize);
    // Sorted so that the check does not depend on the order in which the folder scan finds files.
    references.sort();
    EXPECT_EQ(references,
        (QStringList {"clip.MP4 media/clip.MP4 0 3", "interview.mov - 1 10", "song.wav media/song.wav 0 6",
            "take.mov media/take.mov 0 0"}));

    // Only "media" was there before, so the other two folders are made by the open.
    for (const char* name : {"media", "thumbnails", "cache"})
        EXPECT_TRUE(QFileInfo(folder.path(bundle + '/' + name)).isDir()) << name;
    EXPECT_FALSE(folder.entries(bundle).join(' ').contains(QStringLiteral(".tmp")));
}

TEST(ProjectStore, OpenFailuresLeaveTheBundleUnlockedAndUntouched)
{
    struct Case {
        const char* file;
        QByteArray content; // empty: the file is removed
        Kind kind;
    };
    const Case cases[] = {
        {"manifest.json", {}, Kind::invalidProjectStructure},
        {"mixer.json", "{\"audioBuses\": 3}", Kind::decoding},
        {"timeline.json", "", Kind::decoding},
        {"manifest.json", "[]", Kind::decoding},
    };
    // Each row gets a new folder and project, since the damage done for one row would otherwise
    // still be there for the next.
    for (const Case& c : cases) {
        ProjectTestFolder folder;
        ProjectManager store;
        const auto document = created(store, folder, QStringLiteral("Broken"));
        ASSERT_TRUE(document);
        // Closing gives up the lock and lets go of the document, so the next open reads the files
        // again instead of handing back what is in memory.
        awaited(store.closeProject(*document->projectURL()));
        const QString path = QStringLiteral("Broken.tsproj/") + c.file;
        // The expected kind picks the damage: the missing-manifest row deletes its file, the
        // others write their content. The timeline row therefore leaves a file of zero bytes,
        // which is a decoding failure, unlike an absent timeline, which opens as a default.
        if (c.kind == Kind::invalidProjectStructure) {
            QFile::remove(folder.path(path));
            // Removed so that the check below can tell whether the failed open made the folder
            // again. The manifest has to be checked before missing folders are filled in.
            QDir(folder.path(QStringLiteral("Broken.tsproj/cache"))).removeRecursively();
        } else {
            folder.write(path, c.content);
        }

        const auto result = awaited(store.openProject(*document->projectURL()));
        ASSERT_FALSE(result) << c.file;
        EXPECT_EQ(result.error().kind, c.kind) << c.file;
        if (c.kind == Kind::invalidProjectStructure) {
            EXPECT_EQ(result.error().description(),
                QStringLiteral("Invalid project structure: Missing required file: manifest.json"));
            EXPECT_FALSE(folder.exists(QStringLiteral("Broken.tsproj/cache")));
        }
        // The failed open took no lock: another store may open the bundle once it is mended.
        ProjectManager other;
        // Mends the bundle in the simplest way: a damaged optional record is just deleted and
        // opens as a default, while the manifest is required and so is written back from the
        // document still in memory.
        QFile::remove(folder.path(path));
        // The QByteArray makes this a comparison of the text; two plain char pointers would be
        // compared by address.
        if (c.kind == Kind::invalidProjectStructure || QByteArray(c.file) == "manifest.json")
            folder.write(QStringLiteral("Broken.tsproj/manifest.json"),
                platform::encodeAsJson(document->manifest.get()).value());
        EXPECT_TRUE(awaited(other.openProject(*document->projectURL()))) << c.file;
    }
}

TEST(ProjectStore, SavedEditsAndLinkedMediaSurviveReopening)
{
    ProjectTestFolder folder;
    ProjectManager store;
    const auto document = created(store, folder, QStringLiteral("Keep"));
    ASSERT_TRUE(document);

    // Records are changed by copying, editing the copy and assigning it back. The local copy also
    // serves below as the value the reopened project must equal.
    ProjectRouting routing = document->routing;
    routing.inputSources[0].deviceId = QStringLiteral("usb-0042");
    document->routing = routing;
    ProjectMediaReference linked(QStringLiteral("/elsewhere/b-roll.mov"), QStringLiteral("b-roll.mov"),
        ProjectMediaReference::MediaType::video, true);
    linked.absolutePath = linked.originalPath;
    linked.duration = 12.5;
    document->addMediaReference(linked);
    // Written straight into the folder and not added to the document. The reopened project lists
    // it all the same, after the linked reference, with its type worked out from the file.
    folder.write(QStringLiteral("Keep.tsproj/media/copied.mp3"), "sound");
    ASSERT_TRUE(awaited(store.saveProject(document)));
    EXPECT_FALSE(document->hasUnsavedChanges);
    awaited(store.closeProject(*document->projectURL()));

    ProjectManager reader;
    const auto reopened = awaited(reader.openProject(*document->projectURL()));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->document->routing.get(), routing);
    const auto& references = reopened->document->mediaReferences.get();
    ASSERT_EQ(references.size(), 2);
    // Compares the whole record, so the absolute path and the duration must survive the round trip
    // too, not just the name.
    EXPECT_EQ(references[0], linked);
    EXPECT_EQ(references[1].fileName, QStringLiteral("copied.mp3"));
    EXPECT_EQ(references[1].mediaType, ProjectMediaReference::MediaType::audio);
    EXPECT_FALSE(folder.entries(QStringLiteral("Keep.tsproj")).join(' ').contains(QStringLiteral(".tmp")));
}

// What the production makes of the records is made as the bundle is read, off the main thread,
// and taken from the document once.
TEST(ProjectStore, AnOpenPreparesTheProductionOfTheRecordsItReadOffTheMainThread)
{
    struct Prepared final : PreparedProduction {
        QList<nlohmann::json> layers;
        // Starts as true so that the later check passes only if the preparer really ran and
        // recorded another thread.
        bool onMainThread = true;
    };
    ProjectTestFolder folder;
    ProjectManager store;
    const auto document = created(store, folder, QStringLiteral("Prepared"));
    ASSERT_TRUE(document);
    // Two layers are saved so that the preparer has something to be given: it must receive the
    // records read from disk, and a new project's empty list would not show that.
    ProductionRecords records = document->production;
    records.layers = {nlohmann::json {{"name", "one"}}, nlohmann::json {{"name", "two"}}};
    document->production = records;
    document->markUnsaved();
    ASSERT_TRUE(awaited(store.saveProject(document)));
    awaited(store.closeProject(*document->projectURL()));

    ProjectManager reader;
    // Set before the open, since the preparer runs as part of reading the bundle. Its result
    // travels with the document until it is taken.
    reader.setProductionPreparer([](const ProductionRecords& read, const platform::CancellationToken&) {
        auto prepared = std::make_shared<Prepared>();
        prepared->layers = read.layers;
        prepared->onMainThread = platform::MainThread::isCurrent();
        return prepared;
    });
    const auto reopened = awaited(reader.openProject(*document->projectURL()));
    ASSERT_TRUE(reopened);
    // The cast gives null both when nothing was prepared and when the object is of another type,
    // so the ASSERT covers the two together.
    const auto prepared = std::dynamic_pointer_cast<Prepared>(reopened->document->takePreparedProduction());
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(prepared->onMainThread);
    EXPECT_EQ(prepared->layers, records.layers);
    EXPECT_EQ(prepared->layers, reopened->document->production->layers);
    // The first take moved the prepared object out, so a second one finds nothing.
    EXPECT_FALSE(reopened->document->takePreparedProduction());
}

// The references file only adds linked media to what "media" holds: damage to it costs what it
// cannot give back, the project still opens and says so, and the next save keeps the damaged
// file in its snapshot. A whole snapshot of the save before does not win over the newer save:
// its other records are intact, so they are the ones opened.
TEST(ProjectStore, ADamagedMediaReferencesFileOpensWithoutWhatItCannotGiveBack)
{
    const QByteArray kept
        = R"({"id": "F0000000-0000-0000-0000-000000000001", "originalPath": "/elsewhere/kept.mov",
        "absolutePath": "/elsewhere/kept.mov", "fileName": "kept.mov", "fileSize": 10, "mediaType": "video",
        "isLinked": true, "lastModified": 0})";
    // Each row holds the damaged bytes, the linked names that can still be read, and the count
    // reported as lost. In "torn after a whole entry" the list has one complete entry and one cut
    // short, so kept.mov survives and the report says 1 of 2.
    const struct {
        const char* name;
        QByteArray file;
        QStringList linked;
        const char* lost;
    } cases[] = {
        {"torn", "[{\"id\": \"F00", {}, "1 of 1 entries could not be read"},
        {"torn after a whole entry", "[" + kept + ",\n {\"id\": \"F00", {"kept.mov"},
            "1 of 2 entries could not be read"},
        {"no list", R"({"references": []})", {}, "the file holds no list"},
        {"one bad entry", "[" + kept + R"(, {"fileName": 7}])", {"kept.mov"},
            "1 of 2 entries could not be read"},
    };
    for (const auto& c : cases) {
        ProjectTestFolder folder;
        ProjectManager store;
        const auto document = created(store, folder, QStringLiteral("Damaged"));
        ASSERT_TRUE(document);
        // Makes the last save differ from the one before it. The snapshot taken by that save still
        // holds the older routing, so the check for "usb-newer" after opening shows which of the
        // two was used.
        ProjectRouting newer = document->routing;
        newer.inputSources[0].deviceId = QStringLiteral("usb-newer");
        document->routing = newer;
        document->markUnsaved();
        ASSERT_TRUE(awaited(store.saveProject(document))) << c.name;
        awaited(store.closeProject(*document->projectURL()));
        // A copied file needs no entry in the references file: the folder scan finds it, so it
        // must be listed in each row, however badly the list is damaged.
        folder.write(QStringLiteral("Damaged.tsproj/media/copied.mp4"), "video");
        folder.write(QStringLiteral("Damaged.tsproj/mediaReferences.json"), c.file);

        const auto opened = awaited(store.openProject(*document->projectURL()));
        ASSERT_TRUE(opened) << c.name << ": " << opened.error().description().toStdString();
        EXPECT_EQ(opened->document->routing.get(), newer) << c.name;
        // Damage to this one file must not be taken for a save that was cut short, since that
        // would bring back the older snapshot with the older routing.
        EXPECT_FALSE(leftOutOf(*opened, Kind::unfinishedSave)) << c.name;
        const auto told = leftOutOf(*opened, Kind::mediaReferencesUnreadable);
        ASSERT_TRUE(told) << c.name;
        EXPECT_TRUE(told->description().startsWith(
            QStringLiteral("Linked media could not be restored from mediaReferences.json")))
            << c.name;
        EXPECT_TRUE(told->detail.contains(QString::fromUtf8(c.lost))) << c.name;
        QStringList linked;
        QStringList copied;
        for (const auto& reference : opened->document->mediaReferences.get())
            (reference.isLinked ? linked : copied) << reference.fileName;
        EXPECT_EQ(linked, c.linked) << c.name;
        EXPECT_EQ(copied, QStringList {"copied.mp4"}) << c.name;

        // Saving writes a new references file over the damaged one. The bytes must be in the
        // snapshot by then, because the bundle itself no longer holds them.
        ASSERT_TRUE(awaited(store.saveProject(opened->document))) << c.name;
        const QStringList snapshots = folder.entries(QStringLiteral("Damaged.tsproj/.versions"));
        // Compares the number between "v" and the first "_" as a number: as text, "v10" would sort
        // before "v2" and the wrong snapshot could be picked.
        const auto newest
            = std::max_element(snapshots.begin(), snapshots.end(), [](const QString& a, const QString& b) {
                  return a.section('_', 0, 0).mid(1).toInt() < b.section('_', 0, 0).mid(1).toInt();
              });
        EXPECT_EQ(folder.read(QStringLiteral("Damaged.tsproj/.versions/") + *newest
                      + QStringLiteral("/mediaReferences.json")),
            c.file)
            << c.name;
    }
}

// The production's records follow the same rule: a torn or damaged list keeps every entry that
// parses, says how many it lost, and the next save's snapshot keeps the damaged file.
// "[entry,entry, ... entry" of `count` entries, without its closing bracket.
QByteArray tornListOf(std::size_t count, const QByteArray& entry)
{
    QByteArray text = '[' + entry;
    // The size is exact: an opening bracket, count entries and count - 1 commas make count *
    // (entry + 1) bytes. Three entries of "{}" give "[{},{},{}", nine bytes. Reserving once avoids
    // repeated growth for lists of over a million entries.
    text.reserve(qsizetype(count * std::size_t(entry.size() + 1)));
    for (std::size_t index = 1; index < count; ++index)
        text += ',' + entry;
    return text;
}

TEST(ProjectStore, DamagedLayersScenesAndChainsRecordsKeepEveryEntryThatParses)
{
    // The first row puts a bracket inside a string and inside a nested list, so the reader has to
    // follow quotes and nesting to find where an entry ends. The rows with 800'000 entries stay
    // below the 1048576 entry limit on purpose, so that it is the memory limit that stops them.
    const struct {
        const char* file;
        QByteArray bytes;
        int kept;
        const char* lost;
    } cases[] = {
        {"layers.json", R"([{"id": 1}, {"id": [2, "]"]}, {"id": 3, "name": "cut sh)", 2, "1 of 3 entries"},
        {"scenes.json", R"([{"name": "a"}, nonsense, {"name": "c"}])", 2, "1 of 3 entries"},
        // Led by a byte order mark, as the parser of a whole list allows.
        {"layers.json",
            "\xEF\xBB\xBF"
            R"([{"id": 1}, {"id": 2}, {"id": 3, "name": "cut sh)",
            2, "1 of 3 entries"},
        {"effectChains.json", R"({"not": "a list"})", 0, "the file holds no list"},
        // A list of more entries than any save writes gives none back, whole or torn, nor one of
        // entries that would take more memory than a document may (many small lists).
        {"effectChains.json", tornListOf(platform::maximumJsonEntries + 1, "{}") + ']', 0,
            "the list holds more than 1048576 entries"},
        {"scenes.json", tornListOf(platform::maximumJsonEntries + 1, "{}"), 0,
            "the list holds more than 1048576 entries"},
        // Lists of layers have room for the richer entries a save writes there.
        {"scenes.json", tornListOf(800'000, "[[0],[0],[0],[0]]") + ']', 0,
            "more values than 256 MB hold in memory"},
        {"effectChains.json", tornListOf(800'000, "[[0],[0]]"), 0, "more values than 128 MB hold in memory"},
    };
    for (const auto& c : cases) {
        ProjectTestFolder folder;
        ProjectManager store;
        const auto document = created(store, folder, QStringLiteral("Damaged"));
        ASSERT_TRUE(document);
        awaited(store.closeProject(*document->projectURL()));
        folder.write(QStringLiteral("Damaged.tsproj/") + c.file, c.bytes);

        const auto opened = awaited(store.openProject(*document->projectURL()));
        ASSERT_TRUE(opened) << c.file;
        const ProductionRecords& production = opened->document->production.get();
        // The new project has no layers, scenes or chains of its own, so the sum over the three
        // lists is the number of entries recovered from the one damaged file.
        const qsizetype kept
            = production.layers.size() + production.scenes.size() + production.effectChains.size();
        EXPECT_EQ(kept, c.kept) << c.file;
        const auto told = leftOutOf(*opened, Kind::entriesUnreadable);
        ASSERT_TRUE(told) << c.file;
        // The report has to name the file, since one kind of error covers all three lists and a
        // user could not tell them apart otherwise.
        EXPECT_TRUE(told->detail.startsWith(QString::fromUtf8(c.file))) << c.file;
        EXPECT_TRUE(told->detail.contains(QString::fromUtf8(c.lost))) << told->detail.toStdString();

        opened->document->markUnsaved();
        ASSERT_TRUE(awaited(store.saveProject(opened->document))) << c.file;
        const QStringList snapshots = folder.entries(QStringLiteral("Damaged.tsproj/.versions"));
        // Looks through every snapshot and accepts any that holds the damaged bytes exactly, so
        // the check does not depend on how the snapshots are numbered.
        bool keptDamaged = false;
        for (const QString& snapshot : snapshots)
            keptDamaged |= folder.read(QStringLiteral("Damaged.tsproj/.versions/") + snapshot + '/' + c.file)
                == c.bytes;
        EXPECT_TRUE(keptDamaged) << c.file;
    }
}

// Quitting while a save runs: the store is destroyed with the save between its jobs.
TEST(ProjectStore, DestroyingTheStoreLetsASaveUnderWayFinish)
{
    ProjectTestFolder folder;
    auto store = std::make_unique<ProjectManager>();
    const auto document = created(*store, folder, QStringLiteral("Quit"));
    ASSERT_TRUE(document);
    // An edit that no earlier save contains, so finding it in the file afterwards proves that the
    // pending save reached the disk.
    ProjectRouting routing = document->routing;
    routing.inputSources[0].deviceId = QStringLiteral("usb-quit");
    document->routing = routing;
    document->markUnsaved();

    // The task is kept and not awaited, so the store goes away while the save is still under way.
    auto pending = store->saveProject(document);
    store.reset();
    // Checked before the task is awaited: by the time the destructor returns, the file must be
    // written and the document marked saved. Nothing after that point could still do it.
    EXPECT_FALSE(document->hasUnsavedChanges);
    EXPECT_EQ(
        platform::decodeFromJson<ProjectRouting>(folder.read(QStringLiteral("Quit.tsproj/routing.json"))),
        routing);
    // The caller's task must still end, and with success, although the store it came from no
    // longer exists.
    const auto saved = QCoro::waitFor(pending);
    EXPECT_TRUE(saved);
}

// A value no file can hold costs only the record it is in: that file keeps the version saved
// before, the others are saved, the failure names the file, the value and where it is, and the
// bundle still opens as one whole save.
TEST(ProjectStore, ARecordThatCannotBeWrittenKeepsItsFileWhileTheRestSaves)
{
    // JSON has no form for NaN or infinity, so such a value cannot be written and read back as
    // itself.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The named text pins the form of the location: a list index in brackets, then the key, so the
    // second layer's value is found at "[1].opacity" and the mixer's at "levels.Master".
    const struct {
        const char* file;
        std::function<void(ProjectState&)> inject;
        const char* named;
    } cases[] = {
        {"layers.json",
            [&](ProjectState& document) {
                ProductionRecords production = document.production;
                // The first layer is sound. It shows that a single bad value holds back the whole
                // file and that the index counts from 0.
                production.layers = {nlohmann::json {{"name", "Logo"}, {"opacity", 1.0}},
                    nlohmann::json {{"name", "Bug"}, {"opacity", nan}}};
                document.production = production;
            },
            "layers.json: Number is not finite (NaN) at [1].opacity"},
        {"mixer.json",
            [](ProjectState& document) {
                ProjectMixer mixer = document.mixer;
                mixer.levels.insert(QStringLiteral("Master"), -std::numeric_limits<double>::infinity());
                document.mixer = mixer;
            },
            "mixer.json: Number is not finite (-Infinity) at levels.Master"},
    };
    for (const auto& c : cases) {
        ProjectTestFolder folder;
        ProjectManager store;
        const auto document = created(store, folder, QStringLiteral("NaN"));
        ASSERT_TRUE(document);
        const QString stored = QStringLiteral("NaN.tsproj/") + c.file;
        // Read before any edit, so that the file can be compared byte for byte after the save that
        // could not write it.
        const QByteArray storedBytes = folder.read(stored);
        // A good edit in another record, made together with the bad one. It must reach the disk
        // although saveProject reports a failure.
        ProjectRouting edited = document->routing;
        edited.inputSources[0].name = QStringLiteral("Renamed");
        document->routing = edited;
        c.inject(*document);
        document->markUnsaved();

        const auto saved = awaited(store.saveProject(document));
        ASSERT_FALSE(saved) << c.file;
        EXPECT_EQ(saved.error().kind, Kind::encoding) << c.file;
        EXPECT_EQ(saved.error().description(),
            QStringLiteral("Could not save %1. That file keeps the version saved before; the rest of the "
                           "project was saved.")
                .arg(QString::fromUtf8(c.named)))
            << c.file;
        // Part of the document is still only in memory, so it has to stay marked as unsaved.
        EXPECT_TRUE(document->hasUnsavedChanges) << c.file;
        EXPECT_EQ(folder.read(stored), storedBytes) << c.file;
        // nlohmann::json writes a number that is not finite as null. Such a file would look valid
        // but would have lost the value without a word.
        EXPECT_FALSE(folder.read(stored).contains("null")) << c.file;
        awaited(store.closeProject(*document->projectURL()));

        ProjectManager reader;
        const auto reopened = awaited(reader.openProject(*document->projectURL()));
        ASSERT_TRUE(reopened) << c.file;
        // One file is older than the rest, yet the open must not treat that as a save cut short,
        // or it would go back to the snapshot and lose the renamed input.
        EXPECT_TRUE(reopened->leftOut.isEmpty()) << c.file;
        EXPECT_EQ(reopened->document->routing.get(), edited) << c.file;
    }
}

// A bundle written before save sets existed is given one before its first save writes anything,
// so that save, cut short, opens as the save before it; and autosaves that keep failing take no
// snapshot of the mix they leave, so the whole one stays.
TEST(ProjectStore, AnOldBundleCutShortOnItsFirstSaveStillOpensWholeAfterManyFailingAutosaves)
{
    using namespace std::chrono_literals;
    ProjectTestFolder folder;
    QUrl bundle;
    ProjectRouting original;
    {
        // Lives in its own block, so this manager is gone before the one with the failing writer
        // opens the same bundle.
        ProjectManager maker;
        const auto made = created(maker, folder, QStringLiteral("Old"));
        ASSERT_TRUE(made);
        // The state of the last whole save. The final open must return exactly this, not the
        // half-saved edit.
        original = made->routing;
        bundle = *made->projectURL();
        awaited(maker.closeProject(bundle));
    }
    // As a version before save sets left it.
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("Old.tsproj/saveSet.json"))));

    // A disk that takes every file but the mixer's: each save stops half way.
    const auto writer = [](const platform::DirectoryHandle& in, const QString& name,
                            QByteArrayView bytes) -> std::expected<void, platform::FileError> {
        // Fails before touching the file, so the stored mixer stays as it was while the records
        // written before it are already new.
        if (name == QStringLiteral("mixer.json"))
            return std::unexpected(platform::FileError {platform::FileError::Kind::writeFailed, name});
        return platform::writeFileAtomicallyIn(in, name, bytes);
    };
    // Time moves only when the test advances it, so many autosave rounds pass without real
    // waiting.
    platform::ManualClock clock;
    ProjectManager store(clock, writer);
    const auto opened = awaited(store.openProject(bundle));
    ASSERT_TRUE(opened);
    const auto document = opened->document;
    // The device id marks the half-finished save: if it shows up after the final open, the mix of
    // two saves was taken for a whole one.
    ProjectRouting edited = document->routing;
    edited.inputSources[0].deviceId = QStringLiteral("usb-never-whole");
    document->routing = edited;
    document->markUnsaved();
    ASSERT_FALSE(awaited(store.saveProject(document)));
    // The routing went out before the mixer failed: the bundle holds a mix of two saves.
    EXPECT_EQ(
        platform::decodeFromJson<ProjectRouting>(folder.read(QStringLiteral("Old.tsproj/routing.json"))),
        edited);

    platform::CancellationSource autosave;
    int failuresHandedOn = 0;
    auto loop
        = store.enableAutoSave(document, autosave.token(), [&](const ProjectError&) { ++failuresHandedOn; });
    // Waits until the loop has set its timer and only then moves the clock; advancing with no
    // timer pending would wake nothing and waste the pass. The 200 passes are far more than the
    // fifty snapshots kept, so failing saves that each took one would push the whole snapshot out.
    for (int pass = 0; pass < 200; ++pass) {
        ASSERT_TRUE(spinUntil([&] { return clock.pendingTimerCount() >= 1; })) << pass;
        clock.advance(5s);
    }
    // Lets the last pass finish first: a pending timer means the loop is waiting again and not in
    // the middle of a save when it is cancelled.
    ASSERT_TRUE(spinUntil([&] { return clock.pendingTimerCount() >= 1; }));
    autosave.cancel();
    // The loop uses the callback and its counter by reference, so it has to end before the results
    // are read and before those locals go away.
    QCoro::waitFor(loop);
    // The same failure over and over is handed on once, so the user is not told again at each
    // round.
    EXPECT_EQ(failuresHandedOn, 1);
    EXPECT_TRUE(document->hasUnsavedChanges);
    const QStringList snapshots = folder.entries(QStringLiteral("Old.tsproj/.versions"));
    // At least one snapshot must still be a complete save, since that is what the open below falls
    // back on.
    EXPECT_TRUE(std::any_of(snapshots.begin(), snapshots.end(), [&](const QString& name) {
        return ProjectBundle::holdsWholeSave(folder.path(QStringLiteral("Old.tsproj/.versions/") + name));
    }));
    awaited(store.closeProject(bundle));

    ProjectManager reader;
    const auto reopened = awaited(reader.openProject(bundle));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->document->routing.get(), original);
    // Going back to an older save must not happen silently: the opening reports it in leftOut, in
    // words meant for the user.
    const auto told = leftOutOf(*reopened, Kind::unfinishedSave);
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->description().startsWith(
        QStringLiteral("The last save did not finish, so the project opened as it was saved before")));
}

// A save asked for while an autosave runs (a quit's, a close's) must not fail for it: the one
// superseded ends with the newer one's result, which holds every edit made before it.
TEST(ProjectStore, ASupersededSaveEndsWithTheNewerSavesResult)
{
    ProjectTestFolder folder;
    ProjectManager store;
    const auto document = created(store, folder, QStringLiteral("Twice"));
    ASSERT_TRUE(document);
    document->markUnsaved();
    // All three are started before any is awaited, so the later calls arrive while the first is
    // still pending.
    auto first = store.saveProject(document);
    auto second = store.saveProject(document);
    auto third = store.saveProject(document);
    // The superseded calls are awaited too, because each caller must receive an answer. An error
    // such as "cancelled" here would make a quit or close look like a failed save.
    const auto firstResult = QCoro::waitFor(first);
    EXPECT_TRUE(firstResult);
    EXPECT_TRUE(QCoro::waitFor(second));
    EXPECT_TRUE(QCoro::waitFor(third));
    EXPECT_FALSE(document->hasUnsavedChanges);
}

TEST(ProjectStore, SnapshotsKeepTheNewestFifty)
{
    ProjectTestFolder folder;
    ProjectManager store;
    const auto document = created(store, folder, QStringLiteral("History"));
    ASSERT_TRUE(document);
    const QString versions = QStringLiteral("History.tsproj/.versions");
    // Entries the program did not make neither count nor go: a stray file, a folder named like no
    // snapshot, and a link named like one (it could lead anywhere).
    folder.write(versions + QStringLiteral("/.stray"), "x");
    folder.write(versions + QStringLiteral("/mine/keep"), "x");
    folder.write(QStringLiteral("outside/keep"), "x");
    // Number 0 and an early date make this link look like the oldest snapshot, so it would be the
    // first to go if links were counted.
    const QString linkName
        = VersionSnapshots::snapshotName(0, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("outside")), folder.path(versions + '/' + linkName)));
    // Creating the project took snapshot v0 and these saves take v1 to v54, 55 in all. The
    // document is not edited in between, so each explicit save takes a snapshot even when nothing
    // has changed.
    for (int i = 0; i < 54; ++i)
        ASSERT_TRUE(awaited(store.saveProject(document)));

    QStringList entries = folder.entries(versions);
    // removeOne() checks that each foreign entry is still there and also takes it off the list,
    // leaving just the real snapshots to be counted.
    for (const QString& other : {QStringLiteral(".stray"), QStringLiteral("mine"), linkName})
        EXPECT_TRUE(entries.removeOne(other)) << other.toStdString();
    // Checks the far side of the link as well: following it while deleting would have emptied a
    // folder outside the project.
    EXPECT_TRUE(folder.exists(QStringLiteral("outside/keep")));
    ASSERT_EQ(entries.size(), ProjectManager::maxVersionHistory);
    QList<int> numbers;
    for (const QString& name : entries)
        numbers << name.section('_', 0, 0).mid(1).toInt();
    std::sort(numbers.begin(), numbers.end());
    // With 55 snapshots and room for 50, the five oldest, v0 to v4, are gone, which leaves v5 to
    // v54.
    EXPECT_EQ(numbers.first(), 5);
    EXPECT_EQ(numbers.last(), 54);
    // Each later snapshot holds the record files as they were before its save.
    const QString newest = *std::find_if(entries.begin(), entries.end(),
        [](const QString& name) { return name.startsWith(QStringLiteral("v54_")); });
    // A snapshot holds the record files and the save set only; media, thumbnails, the cache and
    // older snapshots are not copied into it.
    EXPECT_EQ(folder.entries(versions + '/' + newest),
        (QStringList {"director.json", "effectChains.json", "effects.json", "layers.json", "manifest.json",
            "mediaReferences.json", "mixer.json", "ptzCameras.json", "routing.json", "saveSet.json",
            "scenes.json", "timeline.json"}));
}

TEST(ProjectStore, DuplicateCopiesTheStoredBundleUnderANewIdentity)
{
    ProjectTestFolder folder;
    ProjectManager store;
    const auto source = created(store, folder, QStringLiteral("Show"));
    ASSERT_TRUE(source);
    folder.write(QStringLiteral("Show.tsproj/media/intro.mp4"), "video");
    // Changed in memory and deliberately not saved, so the source has an unsaved edit at the
    // moment it is duplicated.
    ProjectManifest unsaved = source->manifest;
    unsaved.title = QStringLiteral("Not saved");
    source->manifest = unsaved;
    source->markUnsaved();

    const auto copy = awaited(store.duplicateProject(source, QStringLiteral("Show/Final"), folder.url()));
    ASSERT_TRUE(copy) << copy.error().description().toStdString();
    const auto& document = *copy->document;
    EXPECT_EQ(document.projectURL(), folder.url(QStringLiteral("Show_Final.tsproj")));
    EXPECT_EQ(document.manifest->title, QStringLiteral("Show/Final"));
    // The copy needs a project id of its own, or the two bundles would claim to be the same
    // project. The manifest read back from disk below must carry that same new id, not just the
    // document in memory.
    EXPECT_NE(document.manifest->projectId, source->manifest->projectId);
    EXPECT_GE(document.manifest->createdAt, source->manifest->createdAt);
    EXPECT_EQ(document.routing.get(), source->routing.get());
    EXPECT_FALSE(document.hasUnsavedChanges);
    EXPECT_TRUE(folder.exists(QStringLiteral("Show_Final.tsproj/media/intro.mp4")));
    EXPECT_FALSE(folder.entries(QStringLiteral("Show_Final.tsproj/.versions")).isEmpty());
    const auto stored = platform::decodeFromJson<ProjectManifest>(
        folder.read(QStringLiteral("Show_Final.tsproj/manifest.json")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->projectId, document.manifest->projectId);

    // The same target a second time: the copy made above must be refused as taken and not
    // overwritten.
    const auto again = awaited(store.duplicateProject(source, QStringLiteral("Show/Final"), folder.url()));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().description(), QStringLiteral("A project already exists at Show_Final.tsproj"));

    // A document that was never given a folder has no stored bundle to copy, so the call fails
    // before it makes anything at the target.
    const auto unbound = std::make_shared<ProjectState>(ProjectTemplate::blank);
    EXPECT_EQ(awaited(store.duplicateProject(unbound, QStringLiteral("X"), folder.url())).error().kind,
        Kind::noProjectURL);
    EXPECT_FALSE(folder.exists(QStringLiteral("X.tsproj")));
}

// A copy that does not open leaves nothing behind: the next try meets the same reason, not the copy.
TEST(ProjectStore, ADuplicateThatDoesNotOpenIsRemovedAgain)
{
    ProjectTestFolder folder;
    ProjectManager store;
    const auto source = created(store, folder, QStringLiteral("Show"));
    ASSERT_TRUE(source);
    const QUrl bundle = *source->projectURL();
    awaited(store.closeProject(bundle));
    // The manifest is cut off in the middle. The files can still be copied, so the failure comes
    // only when the copy is opened, after its folder has been made.
    folder.write(QStringLiteral("Show.tsproj/manifest.json"), "{\"title\":");

    // The second round is the real test: a leftover from the first would turn the reason into
    // projectAlreadyExists and hide the damaged manifest.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto copy = awaited(store.duplicateProject(bundle, QStringLiteral("Copy"), folder.url()));
        ASSERT_FALSE(copy);
        EXPECT_NE(copy.error().kind, Kind::projectAlreadyExists) << copy.error().description().toStdString();
        EXPECT_FALSE(folder.exists(QStringLiteral("Copy.tsproj")));
    }
}

// A project kept behind a link, or in a folder reached through one (a documents folder that is a
// link): it is made and opened there, saves into the folder the link leads to, the link staying a
// link, and duplicates, open or closed, into the folder it was opened from.
TEST(ProjectStore, AProjectReachedThroughALinkOpensSavesAndDuplicates)
{
    // "link" is the path made as a symbolic link, "createdIn" the folder the project is made in,
    // and "opened" the path it is opened by. In the last row both creating and opening go through
    // the link.
    const struct {
        const char* name;
        const char* link;
        const char* target; // "@" stands for the test folder
        const char* createdIn;
        const char* opened;
    } cases[] = {
        {"the project folder a link", "Linked.tsproj", "@/Real/Show.tsproj", "Real", "Linked.tsproj"},
        {"the project folder a relative link", "Linked.tsproj", "Real/Show.tsproj", "Real", "Linked.tsproj"},
        {"a folder on the way a link", "Documents", "@/Real", "Documents", "Documents/Show.tsproj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTestFolder folder;
        ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("Real"))));
        // Puts the test folder in place of "@", so "@/Real" becomes an absolute target. The row
        // without "@" stays relative, and the system resolves it from the folder that holds the
        // link.
        const QByteArray target = QFile::encodeName(QString::fromUtf8(c.target).replace('@', folder.path()));
        // In the first two rows the target does not exist yet, which a symbolic link allows; the
        // project made below fills it in.
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(folder.path(c.link)).constData()), 0);
        {
            // The block ends this manager before the next one opens the same bundle by another
            // path.
            ProjectManager maker;
            const auto made = awaited(maker.createProject(QStringLiteral("Show"), ProjectTemplate::news,
                ProjectManifest::MediaPolicy::copy, folder.url(c.createdIn)));
            ASSERT_TRUE(made) << made.error().description().toStdString();
        }

        ProjectManager store;
        const QUrl opened = folder.url(c.opened);
        const auto open = awaited(store.openProject(opened));
        ASSERT_TRUE(open) << open.error().description().toStdString();
        const auto document = open->document;
        EXPECT_EQ(document->manifest->title, QStringLiteral("Show"));
        ProjectMixer mixer = document->mixer;
        mixer.levels.insert(QStringLiteral("linked"), 0.5);
        document->mixer = mixer;
        document->markUnsaved();
        const auto saved = awaited(store.saveProject(document));
        ASSERT_TRUE(saved) << saved.error().description().toStdString();
        // Read by the real path, not through the link, to show that the save went into the folder
        // the link leads to.
        EXPECT_TRUE(folder.read(QStringLiteral("Real/Show.tsproj/mixer.json")).contains("linked"));
        // Writing a new file and renaming it over the old name would replace the link itself, so
        // the link has to be resolved before anything is replaced.
        EXPECT_TRUE(QFileInfo(folder.path(c.link)).isSymLink());

        // The folder of the path as it was opened, not of the link's target. For "Linked.tsproj"
        // that is the test folder and for "Documents/Show.tsproj" it is "Documents", and the
        // copies are expected there.
        const QString besideIt = QFileInfo(opened.toLocalFile()).path();
        // Looks for the level saved above, so a copy passes only if it was made from the current
        // files behind the link.
        const auto holdsTheEdit = [&](const QString& bundle) {
            QFile stored(besideIt + '/' + bundle + QStringLiteral("/mixer.json"));
            return stored.open(QIODevice::ReadOnly) && stored.readAll().contains("linked");
        };
        const auto copy = awaited(
            store.duplicateProject(document, QStringLiteral("Copy"), QUrl::fromLocalFile(besideIt)));
        ASSERT_TRUE(copy) << copy.error().description().toStdString();
        EXPECT_TRUE(holdsTheEdit(QStringLiteral("Copy.tsproj")));
        // Closed by the path it was opened with. The second duplicate then starts from a URL
        // alone, with no open document to help it find the files.
        awaited(store.closeProject(opened));
        const auto closedCopy = awaited(
            store.duplicateProject(opened, QStringLiteral("Closed"), QUrl::fromLocalFile(besideIt)));
        ASSERT_TRUE(closedCopy) << closedCopy.error().description().toStdString();
        EXPECT_TRUE(holdsTheEdit(QStringLiteral("Closed.tsproj")));
    }
}

TEST(ProjectStore, DeleteTrashesOnlyProjectBundles)
{
    ProjectTestFolder folder;
    ProjectManager store;
    const auto document = created(store, folder, QStringLiteral("Gone"));
    ASSERT_TRUE(document);
    // Has the right ending but no project files, so the name alone must not be enough for the
    // folder to be thrown away.
    folder.write(QStringLiteral("Photos.tsproj/holiday.jpg"), "jpeg");

    // The project is still open in this store, and the store that holds it may delete it without
    // closing it first.
    EXPECT_TRUE(awaited(store.deleteProject(*document->projectURL())));
    EXPECT_FALSE(folder.exists(QStringLiteral("Gone.tsproj")));
    // Deleting something that is not there counts as success, since the wanted state is already
    // reached.
    EXPECT_TRUE(awaited(store.deleteProject(folder.url(QStringLiteral("Never.tsproj")))));

    const auto refused = awaited(store.deleteProject(folder.url(QStringLiteral("Photos.tsproj"))));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::invalidProjectStructure);
    // After the refusal the folder must be whole: the check has to come before anything is moved.
    EXPECT_TRUE(folder.exists(QStringLiteral("Photos.tsproj/holiday.jpg")));
}

TEST(ProjectStore, ASecondOpenerIsRefusedWhileTheBundleIsOpen)
{
    ProjectTestFolder folder;
    ProjectManager first;
    const auto document = created(first, folder, QStringLiteral("Shared"));
    ASSERT_TRUE(document);

    // The lock belongs to a manager, not to the process: two managers in one program shut each
    // other out as two programs would.
    ProjectManager second;
    const auto refused = awaited(second.openProject(*document->projectURL()));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::projectLocked);
    // The holder itself may open it again.
    EXPECT_TRUE(awaited(first.openProject(*document->projectURL())));

    awaited(first.closeProject(*document->projectURL()));
    // Closing is what hands the bundle over. The first manager still exists here, so the lock must
    // go with the close and not only when the manager is destroyed.
    EXPECT_TRUE(awaited(second.openProject(*document->projectURL())));
}

} // namespace
} // namespace tessaroy::project
