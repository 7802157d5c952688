// Bundles handed over by someone else: links, pipes, devices and oversized records among their
// files, and list records torn over a newer save.
#include "Platform/Json/JsonCodec.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Time/ManualClock.h"
#include "Project/BundleEntry.h"
#include "Project/ProjectBundle.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectManager.h"
#include "Project/VersionSnapshots.h"
#include "ProjectTestFolder.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessaroy::project {
namespace {

using Kind = ProjectError::Kind;

// Whether any of the errors names `entry` in its message.
bool names(const QList<ProjectError>& errors, const QString& entry)
{
    return std::any_of(errors.begin(), errors.end(),
        [&](const ProjectError& error) { return error.description().contains(entry); });
}

// Exchanges two entries again and again, at random short pauses, until finish(), which leaves them
// as they were. Each exchange is atomic, so both names always hold one of the two; while one of
// them is not there yet, nothing is exchanged.
class EntrySwapper {
public:
    EntrySwapper(const QString& first, const QString& second)
        : m_first(QFile::encodeName(first))
        , m_second(QFile::encodeName(second))
        , m_thread([this] { run(); })
    {
    }
    ~EntrySwapper() { finish(); }
    EntrySwapper(const EntrySwapper&) = delete;
    EntrySwapper& operator=(const EntrySwapper&) = delete;

    void finish()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_thread.join();
        if (m_swaps % 2 == 1) {
            EXPECT_EQ(exchange(), 0);
        }
    }

private:
    int exchange() const
    {
        return ::renameat2(AT_FDCWD, m_first.constData(), AT_FDCWD, m_second.constData(), RENAME_EXCHANGE);
    }
    void run()
    {
        while (!m_stop) {
            if (exchange() == 0)
                ++m_swaps;
            std::this_thread::sleep_for(
                std::chrono::microseconds(QRandomGenerator::global()->bounded(20, 200)));
        }
    }

    const QByteArray m_first;
    const QByteArray m_second;
    std::atomic<bool> m_stop = false;
    int m_swaps = 0; // the thread's until it is joined
    std::thread m_thread; // last: it starts once the rest is set
};

// A ".versions" that leads out of the bundle, to a folder of someone's files or to the folder
// holding the bundle: a save refuses with the entry's name and nothing outside changes, nor the
// bundle; opening refuses the bundle the same way.
TEST(HostileBundle, AVersionsFolderLeadingOutOfTheBundleChangesNothingOutside)
{
    const struct {
        const char* name;
        QString target; // "@" stands for the test folder
    } cases[] = {
        {"absolute, to a full folder", QStringLiteral("@/outside")},
        {"relative, to a full folder", QStringLiteral("../outside")},
        {"the folder holding the bundle", QStringLiteral("..")},
        {"the bundle itself", QStringLiteral(".")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTestFolder folder;
        for (int i = 0; i < 60; ++i)
            folder.write(QStringLiteral("outside/file%1").arg(i), "someone's");
        folder.write(QStringLiteral("outside/sub/deeper"), "someone's");
        ProjectManager store;
        const auto created = awaited(store.createProject(QStringLiteral("Given"), ProjectTemplate::news,
            ProjectManifest::MediaPolicy::copy, folder.url()));
        ASSERT_TRUE(created);
        // Opened again, so the store's own work after creating (the thumbnail) is done.
        const QUrl bundle = *created->document->projectURL();
        awaited(store.closeProject(bundle));
        const auto reopened = awaited(store.openProject(bundle));
        ASSERT_TRUE(reopened);
        const auto document = reopened->document;
        const QString versions = folder.path(QStringLiteral("Given.tsproj/.versions"));
        ASSERT_TRUE(QDir(versions).removeRecursively());
        ASSERT_TRUE(QFile::link(QString(c.target).replace('@', folder.path()), versions));
        const std::string before = folder.fingerprint();

        for (int save = 0; save < 2; ++save) {
            document->markUnsaved();
            const auto saved = awaited(store.saveProject(document));
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error().kind, Kind::unsafeEntry);
            EXPECT_TRUE(saved.error().description().contains(QStringLiteral(".versions")))
                << saved.error().description().toStdString();
        }
        EXPECT_EQ(folder.fingerprint(), before);

        awaited(store.closeProject(*document->projectURL()));
        const auto opened = awaited(store.openProject(*document->projectURL()));
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().kind, Kind::unsafeEntry);
        EXPECT_TRUE(opened.error().description().contains(QStringLiteral(".versions")));
        EXPECT_EQ(folder.fingerprint(), before);
    }
}

// A record that is a link, a device or a pipe is refused with its name, before anything waits on
// it; one larger than any save writes costs what it held, like a torn one. Either way the session
// says so and opens the next project.
TEST(HostileBundle, RecordsThatAreNoRegularFileOrTooLargeAreRefusedAndTheNextOpenWorks)
{
    const struct {
        const char* name;
        const char* file;
        std::function<void(const QString& path)> make;
        bool opens; // with the record's loss told
    } cases[] = {
        {"a link to an endless device", "studio.json",
            [](const QString& path) {
                QFile::remove(path);
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
            },
            false},
        {"a named pipe", "scenes.json",
            [](const QString& path) {
                QFile::remove(path);
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            },
            false},
        {"a link to a file outside", "manifest.json",
            [](const QString& path) {
                const QString outside
                    = QFileInfo(path).absolutePath() + QStringLiteral("/../outside-manifest.json");
                ASSERT_TRUE(QFile::rename(path, outside));
                ASSERT_TRUE(QFile::link(outside, path));
            },
            false},
        {"300 MB", "layers.json",
            [](const QString& path) {
                ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 300 * 1024 * 1024), 0);
            },
            true},
    };
    platform::ManualClock clock;
    ProjectCoordinator session(clock);
    ProjectTestFolder folder;
    QList<ProjectAlert> alerts;
    const auto subscription = session.alert.connect([&](const ProjectAlert& alert) { alerts.append(alert); });
    ProjectManager maker;
    const auto good = awaited(maker.createProject(
        QStringLiteral("Good"), ProjectTemplate::news, ProjectManifest::MediaPolicy::copy, folder.url()));
    ASSERT_TRUE(good);
    awaited(maker.closeProject(*good->document->projectURL()));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = QString::fromUtf8(c.file).section('.', 0, 0);
        const auto created = awaited(maker.createProject(
            title, ProjectTemplate::news, ProjectManifest::MediaPolicy::copy, folder.url()));
        ASSERT_TRUE(created);
        const QUrl bundle = *created->document->projectURL();
        awaited(maker.closeProject(bundle));
        const QString path = QDir(bundle.toLocalFile()).filePath(QString::fromUtf8(c.file));
        c.make(path);
        alerts.clear();

        const auto opened = awaited(session.openProject(bundle));
        EXPECT_EQ(bool(opened), c.opens);
        EXPECT_FALSE(session.isLoadingProject);
        if (c.opens) {
            QList<ProjectError> told;
            for (const ProjectAlert& alert : alerts)
                told << alert.error;
            EXPECT_TRUE(names(told, QString::fromUtf8(c.file)));
            EXPECT_TRUE(names(told, QStringLiteral("larger than any save writes")));
        } else {
            ASSERT_TRUE(session.errorMessage());
            EXPECT_TRUE(session.errorMessage()->contains(QString::fromUtf8(c.file)))
                << session.errorMessage()->toStdString();
            EXPECT_EQ(opened.error().kind, Kind::unsafeEntry);
        }
        EXPECT_TRUE(awaited(session.openProject(*good->document->projectURL())));
    }
}

// A record that turns into a link or a pipe while the project is open: the save refuses with its
// name instead of copying it into a snapshot, and nothing outside the bundle changes.
TEST(HostileBundle, ASaveRefusesARecordThatBecameNoRegularFile)
{
    ProjectTestFolder folder;
    folder.write(QStringLiteral("outside/secret"), "someone's");
    ProjectManager store;
    const auto created = awaited(store.createProject(
        QStringLiteral("Open"), ProjectTemplate::news, ProjectManifest::MediaPolicy::copy, folder.url()));
    ASSERT_TRUE(created);
    const QString records = folder.path(QStringLiteral("Open.tsproj/"));
    QFile::remove(records + QStringLiteral("scenes.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(records + QStringLiteral("scenes.json")).constData(), 0600), 0);
    QFile::remove(records + QStringLiteral("routing.json"));
    ASSERT_TRUE(
        QFile::link(folder.path(QStringLiteral("outside/secret")), records + QStringLiteral("routing.json")));
    const std::string before = folder.fingerprint(QStringLiteral("outside"));

    created->document->markUnsaved();
    const auto saved = awaited(store.saveProject(created->document));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, Kind::unsafeEntry);
    EXPECT_TRUE(saved.error().description().contains(QStringLiteral(".json")));
    EXPECT_EQ(folder.fingerprint(QStringLiteral("outside")), before);
}

// The project folder moved aside after the open and another project put in its place, as a link
// or as a folder, or a project opened through a link that then leads to another one: every save,
// and a duplicate, is refused with the reason, and neither folder changes; the project opens again
// from where it is now.
TEST(HostileBundle, ASaveIntoAProjectFolderReplacedSinceItsOpenIsRefused)
{
    const struct {
        const char* name;
        const char* opened; // a link to "Show.tsproj" unless it is that
        bool movedAside; // the project opened, moved to "Aside" before the other is put in its place
        bool asLink; // the other project put at the path opened as a link, or moved there
        const char* other; // the other project, where it is then
        const char* held; // the project opened, where it is then
    } cases[] = {
        {"a link to another project", "Show.tsproj", true, true, "Other.tsproj", "Aside"},
        {"another project moved in", "Show.tsproj", true, false, "Show.tsproj", "Aside"},
        {"opened through a link that now leads to another project", "Linked.tsproj", false, true,
            "Other.tsproj", "Show.tsproj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTestFolder folder;
        ProjectManager store;
        for (const QString& title : {QStringLiteral("Other"), QStringLiteral("Show")}) {
            const auto created = awaited(store.createProject(
                title, ProjectTemplate::news, ProjectManifest::MediaPolicy::copy, folder.url()));
            ASSERT_TRUE(created);
            awaited(store.closeProject(*created->document->projectURL()));
        }
        const QString show = folder.path(QStringLiteral("Show.tsproj"));
        const QString opened = folder.path(c.opened);
        if (opened != show) {
            ASSERT_TRUE(QFile::link(show, opened));
        }
        const QUrl bundle = QUrl::fromLocalFile(opened);
        const auto open = awaited(store.openProject(bundle));
        ASSERT_TRUE(open) << open.error().description().toStdString();
        const auto document = open->document;

        if (c.movedAside) {
            ASSERT_TRUE(QFile::rename(show, folder.path(QStringLiteral("Aside"))));
        } else {
            ASSERT_TRUE(QFile::remove(opened));
        }
        const QString otherProject = folder.path(QStringLiteral("Other.tsproj"));
        ASSERT_TRUE(c.asLink ? QFile::link(otherProject, opened) : QFile::rename(otherProject, opened));
        const QString other = QString::fromUtf8(c.other);
        const QString held = QString::fromUtf8(c.held);
        const std::string otherBefore = folder.fingerprint(other);
        const std::string heldBefore = folder.fingerprint(held);

        for (int save = 0; save < 2; ++save) {
            document->markUnsaved();
            const auto saved = awaited(store.saveProject(document));
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error().kind, Kind::folderReplaced);
            EXPECT_TRUE(saved.error().description().contains(QStringLiteral("moved or replaced")))
                << saved.error().description().toStdString();
        }
        const auto duplicated
            = awaited(store.duplicateProject(document, QStringLiteral("Copy"), folder.url()));
        ASSERT_FALSE(duplicated);
        EXPECT_EQ(duplicated.error().kind, Kind::folderReplaced);
        EXPECT_FALSE(folder.exists(QStringLiteral("Copy.tsproj")));
        EXPECT_EQ(folder.fingerprint(other), otherBefore);
        EXPECT_EQ(folder.fingerprint(held), heldBefore);

        awaited(store.closeProject(bundle));
        ProjectManager next;
        EXPECT_TRUE(awaited(next.openProject(folder.url(held))));
    }
}

// A project's folder that is no folder by the time it is saved or duplicated (a file, or a link
// to a file or to itself) is refused as the project's own folder, named, never as an entry inside
// the project.
TEST(HostileBundle, AProjectFolderThatIsNoFolderIsRefusedAsItself)
{
    const struct {
        const char* name;
        std::function<void(const ProjectTestFolder&, const QString& bundle)> make;
    } cases[] = {
        {"a file",
            [](const ProjectTestFolder& folder, const QString&) {
                folder.write(QStringLiteral("Show.tsproj"), "not a folder");
            }},
        {"a link to a file",
            [](const ProjectTestFolder& folder, const QString& bundle) {
                folder.write(QStringLiteral("file"), "not a folder");
                ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("file")), bundle));
            }},
        {"a link to itself",
            [](const ProjectTestFolder&, const QString& bundle) {
                ASSERT_EQ(
                    ::symlink(QFile::encodeName(bundle).constData(), QFile::encodeName(bundle).constData()),
                    0);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTestFolder folder;
        ProjectManager store;
        const auto created = awaited(store.createProject(
            QStringLiteral("Show"), ProjectTemplate::news, ProjectManifest::MediaPolicy::copy, folder.url()));
        ASSERT_TRUE(created);
        const QUrl bundle = *created->document->projectURL();
        awaited(store.closeProject(bundle));
        ASSERT_TRUE(QDir(bundle.toLocalFile()).removeRecursively());
        c.make(folder, bundle.toLocalFile());

        created->document->markUnsaved();
        const auto saved = awaited(store.saveProject(created->document));
        const auto duplicated = awaited(store.duplicateProject(bundle, QStringLiteral("Copy"), folder.url()));
        ASSERT_FALSE(saved);
        ASSERT_FALSE(duplicated);
        for (const auto& refused : {saved.error(), duplicated.error()}) {
            EXPECT_EQ(refused.kind, Kind::notAProjectFolder);
            EXPECT_TRUE(refused.description().contains(QStringLiteral("Show.tsproj")))
                << refused.description().toStdString();
            EXPECT_FALSE(refused.description().contains(QStringLiteral("inside the project")))
                << refused.description().toStdString();
        }
        EXPECT_FALSE(folder.exists(QStringLiteral("Copy.tsproj")));
    }
}

// ".versions" swapped for a link out of the bundle and back, again and again, while the project
// is saved in a loop: a save may be refused, but nothing is ever written, renamed or removed
// outside, and the project still opens.
TEST(HostileBundle, AVersionsFolderSwappedForALinkDuringSavesWritesNothingOutside)
{
    ProjectTestFolder folder;
    for (int i = 0; i < 5; ++i)
        folder.write(QStringLiteral("outside/file%1").arg(i), "someone's");
    ProjectManager store;
    const auto created = awaited(store.createProject(
        QStringLiteral("Raced"), ProjectTemplate::news, ProjectManifest::MediaPolicy::copy, folder.url()));
    ASSERT_TRUE(created);
    const auto document = created->document;
    const QString swapped = folder.path(QStringLiteral("Raced.tsproj/.swapped"));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("outside")), swapped));
    const std::string before = folder.fingerprint(QStringLiteral("outside"));

    EntrySwapper swapper(folder.path(QStringLiteral("Raced.tsproj/.versions")), swapped);
    // Many saves, each over many swaps, so swaps land on every step of one.
    for (int save = 0; save < 200; ++save) {
        ProjectMixer mixer = document->mixer;
        mixer.levels.insert(QStringLiteral("save"), save);
        document->mixer = mixer;
        std::ignore = awaited(store.saveProject(document));
    }
    swapper.finish();

    EXPECT_EQ(folder.fingerprint(QStringLiteral("outside")), before);
    awaited(store.closeProject(*document->projectURL()));
    ProjectManager next;
    const auto opened = awaited(next.openProject(*document->projectURL()));
    ASSERT_TRUE(opened) << opened.error().description().toStdString();
}

// A duplicate's new folder swapped for a link to another project and back, again and again, while
// the project is copied into it, opened and saved: a duplicate may be refused, with the reason and
// without what it had copied, but nothing is ever written into the other project, and a duplicate
// that succeeds is the copy, where its path says.
TEST(HostileBundle, ADuplicatesFolderSwappedForALinkDuringTheCopyWritesNothingElsewhere)
{
    ProjectTestFolder folder;
    ProjectManager store;
    for (const QString& title : {QStringLiteral("Other"), QStringLiteral("Show")}) {
        const auto created = awaited(store.createProject(
            title, ProjectTemplate::news, ProjectManifest::MediaPolicy::copy, folder.url()));
        ASSERT_TRUE(created);
        awaited(store.closeProject(*created->document->projectURL()));
    }
    const auto source = awaited(store.openProject(folder.url(QStringLiteral("Show.tsproj"))));
    ASSERT_TRUE(source);
    // A few files, so the copy takes a while for the swaps to land in.
    for (int i = 0; i < 20; ++i)
        folder.write(QStringLiteral("Show.tsproj/media/clip%1.mov").arg(i), QByteArray(4096, 'v'));
    const QString copy = folder.path(QStringLiteral("Copy.tsproj"));
    const QString swapped = folder.path(QStringLiteral(".swapped"));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("Other.tsproj")), swapped));
    const std::string otherBefore = folder.fingerprint(QStringLiteral("Other.tsproj"));

    for (int trial = 0; trial < 200; ++trial) {
        // Swapping once the copy has made its folder.
        EntrySwapper swapper(copy, swapped);
        const auto duplicated
            = awaited(store.duplicateProject(source->document, QStringLiteral("Copy"), folder.url()));
        swapper.finish();

        EXPECT_EQ(folder.fingerprint(QStringLiteral("Other.tsproj")), otherBefore);
        if (duplicated) {
            const auto stored = platform::decodeFromJson<ProjectManifest>(
                folder.read(QStringLiteral("Copy.tsproj/manifest.json")));
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->projectId, duplicated->document->manifest->projectId);
        } else {
            EXPECT_TRUE(duplicated.error().description().contains(QStringLiteral("moved or replaced")))
                << duplicated.error().description().toStdString();
            if (duplicated.error().kind == Kind::newFolderReplaced) {
                EXPECT_TRUE(folder.entries(QStringLiteral("Copy.tsproj")).isEmpty());
            }
        }
        awaited(store.closeProject(QUrl::fromLocalFile(copy)));
        ASSERT_TRUE(!QFileInfo::exists(copy) || QDir(copy).removeRecursively());
    }
}

// However many layers a project holds it opens with all of them: 44,895 title layers as the
// program saves them fill 31 MB and take about 210 MB as they are read. Also with a list led by a
// byte order mark, which the parser that reads the entries allows.
TEST(HostileBundle, AProjectOfManyLayersOpensWithAllOfThem)
{
    const nlohmann::json layer = nlohmann::json::parse(R"({"id": "00000000-0000-0000-0000-00000000AF5C",
        "name": "Layer 44891", "isEnabled": true, "zIndex": 44892, "centerX": 0.5, "centerY": 0.8,
        "width": 0.6, "height": 0.1, "rotationDegrees": 0, "opacity": 1,
        "source": {"kind": "title", "id": "10000000-0000-0000-0000-00000000AF5B",
            "text": "Lower third 44891 for the evening show", "fontSize": 48,
            "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "alignment": "center", "autoFit": true},
        "audioMuted": false, "audioGain": 1, "audioSolo": false, "audioPan": 0,
        "chromaKey": {"enabled": false, "keyR": 0, "keyG": 1, "keyB": 0, "strength": 0.5, "softness": 0.1,
            "balance": 0.5, "matteShift": 0, "edgeSoftness": 0.5, "blackClip": 0, "whiteClip": 1,
            "spillStrength": 0.5, "spillDesat": 0.5, "despillBias": 0.5, "lightWrap": 0, "viewMatte": false},
        "stack": "program"})");
    for (const bool byteOrderMark : {false, true}) {
        SCOPED_TRACE(byteOrderMark ? "led by a byte order mark" : "plain");
        ProjectTestFolder folder;
        ProjectManager store;
        const auto created = awaited(store.createProject(QStringLiteral("Layers"), ProjectTemplate::blank,
            ProjectManifest::MediaPolicy::copy, folder.url()));
        ASSERT_TRUE(created);
        const QUrl bundle = *created->document->projectURL();
        awaited(store.closeProject(bundle));
        auto records = ProjectBundle::read(bundle.toLocalFile());
        ASSERT_TRUE(records);
        records->production.layers = QList<nlohmann::json>(44'895, layer);
        ASSERT_TRUE(ProjectBundle::write(bundle.toLocalFile(), *records));
        if (byteOrderMark) {
            const QString layers = QStringLiteral("Layers.tsproj/layers.json");
            folder.write(layers, "\xEF\xBB\xBF" + folder.read(layers));
            // Made by hand, as a file of another tool's making: no save set names its records.
            ASSERT_TRUE(QFile::remove(QDir(bundle.toLocalFile()).filePath(ProjectBundle::saveSetFile)));
        }

        const auto opened = awaited(store.openProject(bundle));
        ASSERT_TRUE(opened) << opened.error().description().toStdString();
        EXPECT_EQ(opened->document->production->layers.size(), 44'895);
        EXPECT_TRUE(opened->leftOut.isEmpty());
    }
}

// A save that would write a record an open reads no more, over the size bound or over the memory
// bound of its parse, is refused with the reason before anything is written: the bundle stays as
// last saved and opens again.
TEST(HostileBundle, ASaveOfARecordTooLargeToOpenWritesNothing)
{
    const nlohmann::json smallLists = nlohmann::json::parse("[[0],[0]]");
    const struct {
        const char* name;
        QList<nlohmann::json> ProductionRecords::*entries;
        QList<nlohmann::json> saved;
        const char* reason;
    } cases[] = {
        {"a layer over the size bound", &ProductionRecords::layers,
            {nlohmann::json {{"name", std::string(BundleEntry::maxRecordBytes, 'x')}}},
            "layers.json (over 32 MB)"},
        {"chains of more values than memory holds", &ProductionRecords::effectChains,
            QList<nlohmann::json>(800'000, smallLists),
            "effectChains.json (Too many entries: more values than 128 MB hold in memory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTestFolder folder;
        ProjectManager store;
        const auto created = awaited(store.createProject(QStringLiteral("Large"), ProjectTemplate::blank,
            ProjectManifest::MediaPolicy::copy, folder.url()));
        ASSERT_TRUE(created);
        const auto document = created->document;
        // The save's snapshot of the last save may be taken: the records themselves stay.
        const QStringList records = {QStringLiteral("layers.json"), QStringLiteral("effectChains.json"),
            QStringLiteral("saveSet.json"), QStringLiteral("manifest.json")};
        QList<QByteArray> before;
        for (const QString& record : records)
            before.append(folder.read(QStringLiteral("Large.tsproj/") + record));

        ProductionRecords production = document->production;
        production.*c.entries = c.saved;
        document->production = std::move(production);
        document->markUnsaved();
        const auto saved = awaited(store.saveProject(document));
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().kind, Kind::recordTooLargeToSave);
        EXPECT_TRUE(saved.error().description().contains(QString::fromUtf8(c.reason)))
            << saved.error().description().toStdString();
        EXPECT_TRUE(document->hasUnsavedChanges.get());
        for (qsizetype index = 0; index < records.size(); ++index)
            EXPECT_EQ(folder.read(QStringLiteral("Large.tsproj/") + records[index]), before[index])
                << records[index].toStdString();

        awaited(store.closeProject(*document->projectURL()));
        const auto reopened = awaited(store.openProject(*document->projectURL()));
        ASSERT_TRUE(reopened) << reopened.error().description().toStdString();
        EXPECT_TRUE(reopened->leftOut.isEmpty());
        EXPECT_TRUE((reopened->document->production.get().*c.entries).isEmpty());
    }
}

// A cancelled open ends before the next record it would read, and says so; the store's cancel
// touches only the opens already under way, so the next one goes ahead.
TEST(HostileBundle, ACancelledOpenEndsBeforeItsNextRecordAndTheNextOpenWorks)
{
    ProjectTestFolder folder;
    ProjectManager store;
    const auto created = awaited(store.createProject(
        QStringLiteral("Slow"), ProjectTemplate::news, ProjectManifest::MediaPolicy::copy, folder.url()));
    ASSERT_TRUE(created);
    const QUrl bundle = *created->document->projectURL();
    awaited(store.closeProject(bundle));

    platform::CancellationSource cancel;
    cancel.cancel();
    const auto read = ProjectBundle::read(bundle.toLocalFile(), nullptr, cancel.token());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, Kind::openCancelled);
    EXPECT_FALSE(read.error().description().isEmpty());

    store.cancelOpening();
    const auto opened = awaited(store.openProject(bundle));
    ASSERT_TRUE(opened) << opened.error().description().toStdString();
    EXPECT_EQ(opened->document->manifest->title, QStringLiteral("Slow"));
}

// A cancel or the store's end (the program quitting) while a long list record is being parsed ends
// the open there as cancelled, and the store goes on with the next open and save at once.
TEST(HostileBundle, ACancelOrAQuitInTheMiddleOfALongRecordEndsTheOpenAndHoldsNothingUp)
{
    ProjectTestFolder folder;
    const QString bundle = folder.path(QStringLiteral("Long.tsproj"));
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/media")));
    BundleRecords records {ProjectManifest(QStringLiteral("Long")), {}, {}, {}, {}, {}, {}};
    nlohmann::json entries = nlohmann::json::array();
    for (int entry = 0; entry < 300'000; ++entry)
        entries.push_back({{"name", "Layer"}, {"entry", entry}});
    records.production.scenes = {entries.begin(), entries.end()};
    ASSERT_TRUE(ProjectBundle::write(bundle, records));
    // Without a save set nothing reads the manifest before the open's records do. Made long by a
    // list under a key no reader knows, its parse takes far longer than this thread takes to
    // cancel once the store's thread has begun to read it.
    ASSERT_TRUE(QFile::remove(QDir(bundle).filePath(QString::fromUtf8(ProjectBundle::saveSetFile))));
    const QString manifest = QStringLiteral("Long.tsproj/") + QString::fromUtf8(ProjectBundle::manifestFile);
    auto padded = nlohmann::json::parse(folder.read(manifest).toStdString());
    padded["padding"] = entries;
    folder.write(manifest, QByteArray::fromStdString(padded.dump()));
    const QUrl url = QUrl::fromLocalFile(bundle);
    const auto openedWhileReading = [&](ProjectManager& store) {
        const int reads = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(
            ::inotify_add_watch(reads, QFile::encodeName(folder.path(manifest)).constData(), IN_ACCESS), 0);
        auto opening = store.openProject(url);
        EXPECT_TRUE(test::spinUntil(
            [&] {
                char event[1024];
                return ::read(reads, event, sizeof event) > 0;
            },
            std::chrono::seconds(60)));
        ::close(reads);
        return opening;
    };

    ProjectManager store;
    auto cancelled = openedWhileReading(store);
    store.cancelOpening();
    // Only a guard against a hang: the parse looks at the cancel every few thousand values.
    EXPECT_TRUE(test::spinUntil([&] { return cancelled.isReady(); }, std::chrono::seconds(10)));
    const auto outcome = awaited(std::move(cancelled));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, Kind::openCancelled);

    auto quitting = std::make_unique<ProjectManager>();
    auto interrupted = openedWhileReading(*quitting);
    quitting.reset();
    const auto ended = awaited(std::move(interrupted));
    ASSERT_FALSE(ended);
    EXPECT_EQ(ended.error().kind, Kind::openCancelled);

    const auto opened = awaited(store.openProject(url));
    ASSERT_TRUE(opened) << opened.error().description().toStdString();
    EXPECT_EQ(opened->document->production->scenes.size(), records.production.scenes.size());
    opened->document->markUnsaved();
    EXPECT_TRUE(awaited(store.saveProject(opened->document)));
}

// Every record of the bundle, torn over a newer save with a whole snapshot of the one before: a
// record read in part (any record stored as a JSON list, the studio set and the director's switch)
// keeps what it still holds, names its loss and keeps the newer save's other records; a record of
// the show's one whole value cannot be taken in part, so the snapshot is opened and that is said.
TEST(HostileBundle, ATornRecordOverANewerSaveFollowsOneRuleForEveryRecord)
{
    const auto records = [](const char* title, int entry) {
        BundleRecords made {ProjectManifest(QString::fromUtf8(title)), {}, {}, {}, {}, {}, {}};
        ProjectMediaReference linked(QStringLiteral("/elsewhere/clip.mov"), QStringLiteral("clip.mov"),
            ProjectMediaReference::MediaType::video, true);
        made.mediaReferences = {linked, linked};
        const QList<nlohmann::json> entries {
            nlohmann::json {{"entry", entry}}, nlohmann::json {{"entry", entry}}};
        made.production = {entries, entries, entries, entries, nlohmann::json {{"entry", entry}}};
        made.production.directorEnabled = true;
        return made;
    };
    ProjectTestFolder layout;
    const QString sample = layout.path(QStringLiteral("Sample.tsproj"));
    ASSERT_TRUE(QDir().mkpath(sample));
    ASSERT_TRUE(ProjectBundle::write(sample, records("New", 2)));
    QStringList walked;
    for (const QString& name : layout.entries(QStringLiteral("Sample.tsproj"))) {
        if (name != QLatin1String(ProjectBundle::saveSetFile))
            walked << name;
    }
    ASSERT_FALSE(walked.isEmpty());

    for (const QString& name : walked) {
        SCOPED_TRACE(name.toStdString());
        ProjectTestFolder folder;
        const QString bundle = folder.path(QStringLiteral("Torn.tsproj"));
        ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/media")));
        ASSERT_TRUE(ProjectBundle::write(bundle, records("Old", 1)));
        ASSERT_TRUE(VersionSnapshots::take(
            bundle, VersionSnapshots::snapshotName(0, QDateTime::currentDateTimeUtc())));
        ASSERT_TRUE(ProjectBundle::write(bundle, records("New", 2)));
        const QString relative = QStringLiteral("Torn.tsproj/") + name;
        const QByteArray whole = folder.read(relative);
        folder.write(relative, whole.chopped(3));

        BundleReadNotes notes;
        const auto read = ProjectBundle::read(bundle, &notes);
        ASSERT_TRUE(read);
        const QStringList wholeValues {
            "manifest.json", "timeline.json", "routing.json", "mixer.json", "effects.json"};
        const bool inPart = !wholeValues.contains(name);
        EXPECT_EQ(ProjectBundle::listRecordFiles().contains(name), whole.startsWith('['));
        EXPECT_EQ(ProjectBundle::isReadInPart(name), inPart);
        const bool rolledBack = std::any_of(notes.leftOut.begin(), notes.leftOut.end(),
            [](const ProjectError& error) { return error.kind == Kind::unfinishedSave; });
        EXPECT_EQ(rolledBack, !inPart);
        EXPECT_EQ(read->manifest.title, inPart ? "New" : "Old");
        // Torn, the switch is off; either save had it on.
        EXPECT_EQ(read->production.directorEnabled, name != QLatin1String(ProductionRecords::directorFile));
        if (inPart) {
            EXPECT_TRUE(names(notes.leftOut, name));
            const QList<nlohmann::json> newer {nlohmann::json {{"entry", 2}}, nlohmann::json {{"entry", 2}}};
            const QList<nlohmann::json> kept {nlohmann::json {{"entry", 2}}};
            EXPECT_EQ(read->production.layers, name == "layers.json" ? kept : newer);
            EXPECT_EQ(read->production.ptzCameras, name == "ptzCameras.json" ? kept : newer);
        }
    }
}

// A record that is a link or a pipe, or lies behind a linked folder, is refused by the read and by
// the snapshot that copies it, without waiting on the pipe or leading out; nothing is named as a
// snapshot and nothing outside changes.
TEST(HostileBundle, ARecordThatIsALinkOrAPipeIsNeitherReadNorSnapshotted)
{
    const struct {
        const char* name;
        const char* record;
        std::function<void(const QString& bundle, const QString& outside)> make;
    } cases[] = {
        {"a link to a file outside", "routing.json",
            [](const QString& bundle, const QString& outside) {
                ASSERT_TRUE(QFile::link(
                    outside + QStringLiteral("/secret"), bundle + QStringLiteral("/routing.json")));
            }},
        {"a named pipe", "scenes.json",
            [](const QString& bundle, const QString&) {
                const QString pipe = bundle + QStringLiteral("/scenes.json");
                ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            }},
        {"behind a linked folder", "cache/secret",
            [](const QString& bundle, const QString& outside) {
                ASSERT_TRUE(QFile::link(outside, bundle + QStringLiteral("/cache")));
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTestFolder folder;
        folder.write(QStringLiteral("outside/secret"), "someone's");
        folder.write(QStringLiteral("Given.tsproj/manifest.json"), "{}");
        ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("Given.tsproj/.versions"))));
        const QString bundle = folder.path(QStringLiteral("Given.tsproj"));
        c.make(bundle, folder.path(QStringLiteral("outside")));
        const std::string before = folder.fingerprint(QStringLiteral("outside"));

        const auto read = BundleEntry::read(bundle, QString::fromUtf8(c.record));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, Kind::unsafeEntry);
        EXPECT_TRUE(read.error().description().contains(QString::fromUtf8(c.record)));
        if (ProjectBundle::recordFiles().contains(QString::fromUtf8(c.record))) {
            const auto taken = VersionSnapshots::take(
                bundle, VersionSnapshots::snapshotName(0, QDateTime::currentDateTimeUtc()));
            ASSERT_FALSE(taken);
            EXPECT_EQ(taken.error().kind, Kind::unsafeEntry);
            EXPECT_EQ(VersionSnapshots::nextNumber(bundle + QStringLiteral("/.versions")), 0);
        }
        EXPECT_EQ(folder.fingerprint(QStringLiteral("outside")), before);
    }
}

// A record over the size bound opened as damage, holding nothing: the snapshot of the next save
// leaves it out instead of failing the save, and keeps the other records.
TEST(HostileBundle, ASnapshotLeavesOutARecordOverTheBound)
{
    ProjectTestFolder folder;
    folder.write(QStringLiteral("Given.tsproj/manifest.json"), "{}");
    folder.write(QStringLiteral("Given.tsproj/layers.json"), {});
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("Given.tsproj/.versions"))));
    const QString bundle = folder.path(QStringLiteral("Given.tsproj"));
    ASSERT_EQ(::truncate(QFile::encodeName(bundle + QStringLiteral("/layers.json")).constData(),
                  BundleEntry::maxRecordBytes + 1),
        0);

    const QString name = VersionSnapshots::snapshotName(0, QDateTime::currentDateTimeUtc());
    const auto taken = VersionSnapshots::take(bundle, name);
    ASSERT_TRUE(taken) << taken.error().description().toStdString();
    EXPECT_EQ(
        folder.entries(QStringLiteral("Given.tsproj/.versions/") + name), QStringList {"manifest.json"});
}

// The size bound and the link rule on their own: a path that climbs out, a folder on the way that
// is a link, and a record just over the bound.
TEST(HostileBundle, ABundleEntryIsInsideItsBundleAndBounded)
{
    ProjectTestFolder folder;
    folder.write(QStringLiteral("bundle/media/own.mov"), "x");
    folder.write(QStringLiteral("outside/secret"), "x");
    ASSERT_TRUE(
        QFile::link(folder.path(QStringLiteral("outside")), folder.path(QStringLiteral("bundle/cache"))));
    const QString bundle = folder.path(QStringLiteral("bundle"));
    using Type = BundleEntry::Type;
    EXPECT_TRUE(BundleEntry::check(bundle, QStringLiteral("media/own.mov"), Type::file));
    EXPECT_TRUE(BundleEntry::check(bundle, QStringLiteral("media/new.mov"), Type::file));
    EXPECT_FALSE(BundleEntry::check(bundle, QStringLiteral("media/own.mov"), Type::folder));
    EXPECT_FALSE(BundleEntry::check(bundle, QStringLiteral("../outside/secret"), Type::file));
    EXPECT_FALSE(BundleEntry::check(bundle, QStringLiteral("media/../../outside/secret"), Type::file));
    EXPECT_FALSE(BundleEntry::check(bundle, folder.path(QStringLiteral("outside/secret")), Type::file));
    EXPECT_FALSE(BundleEntry::check(bundle, QStringLiteral("cache/secret"), Type::file));
    EXPECT_FALSE(BundleEntry::check(bundle, QStringLiteral("cache/new"), Type::file));

    const QString large = folder.path(QStringLiteral("bundle/large.json"));
    folder.write(QStringLiteral("bundle/large.json"), {});
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), BundleEntry::maxRecordBytes), 0);
    EXPECT_EQ(
        BundleEntry::read(bundle, QStringLiteral("large.json")).value().size(), BundleEntry::maxRecordBytes);
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), BundleEntry::maxRecordBytes + 1), 0);
    const auto over = BundleEntry::read(bundle, QStringLiteral("large.json"));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, Kind::recordTooLarge);
}

} // namespace
} // namespace tessaroy::project
