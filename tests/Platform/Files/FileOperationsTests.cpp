/*
 * Exercises copying, removing, trashing and revealing files on real temporary folders and a real
 * session bus. Copying is tested by path and through a DirectoryHandle, which stands for the
 * opened folder itself and not for its path; removal goes through a handle as well. Refusals are
 * told apart by the kind of FileError. The trash test changes XDG_DATA_HOME and the reveal test
 * registers on the shared bus connection, both of which reach beyond one test, so each puts things
 * back.
 */
#include "Platform/Files/DirectoryHandle.h"
#include "Platform/Files/FileManagerReveal.h"
#include "Platform/Files/RecursiveCopy.h"
#include "Platform/Files/Trash.h"

#include "Support/EventLoop.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FileContents.h"

using namespace tessaroy::platform;

using tessaroy::test::fileContents;
using tessaroy::test::plantFile;

TEST(RecursiveCopy, CopiesTreeWithHiddenFilesAndLinksButRefusesUnsafeTargets)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("Show.tsproj"));
    ASSERT_TRUE(plantFile(from + QStringLiteral("/manifest.json"), "{}"));
    ASSERT_TRUE(plantFile(from + QStringLiteral("/media/clip.mov"), "movie"));
    ASSERT_TRUE(plantFile(from + QStringLiteral("/.versions/1.json"), "v1"));
    // An empty folder, which a copy that only followed the files would lose.
    QDir().mkpath(from + QStringLiteral("/cache"));
    // The target is relative, so it is resolved from the folder the link lies in.
    ASSERT_TRUE(QFile::link(QStringLiteral("media/clip.mov"), from + QStringLiteral("/latest")));

    const QString to = dir.filePath(QStringLiteral("Copy.tsproj"));
    ASSERT_TRUE(copyRecursively(from, to));
    EXPECT_EQ(fileContents(to + QStringLiteral("/manifest.json")), "{}");
    EXPECT_EQ(fileContents(to + QStringLiteral("/media/clip.mov")), "movie");
    EXPECT_EQ(fileContents(to + QStringLiteral("/.versions/1.json")), "v1");
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/cache")).isDir());
    // A copy that followed the link would have left an ordinary file here.
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/latest")).isSymLink());

    // The first row relies on the copy made above, which is why its target exists. In the third,
    // several folders on the way to the target are missing, so being inside the source has to be
    // recognised without them. Copying a folder into itself would keep meeting its own output.
    const struct {
        QString from, to;
        FileError::Kind kind;
    } refusals[] = {
        {from, to, FileError::Kind::destinationExists},
        {from, from + QStringLiteral("/media/nested"), FileError::Kind::destinationInsideSource},
        {from, from + QStringLiteral("/not/yet/there"), FileError::Kind::destinationInsideSource},
        {dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("x")),
            FileError::Kind::notFound},
    };
    for (const auto& refusal : refusals) {
        const auto result = copyRecursively(refusal.from, refusal.to);
        ASSERT_FALSE(result) << refusal.to.toStdString();
        EXPECT_EQ(result.error().kind, refusal.kind) << refusal.to.toStdString();
    }

    // A pipe among the files would hold the copy until someone writes to it: refused, named.
    const QString pipe = from + QStringLiteral("/media/pipe.mov");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Comes after the other copies because from here on the source holds a pipe and can no longer
    // be copied.
    const auto withPipe = copyRecursively(from, dir.filePath(QStringLiteral("Piped.tsproj")));
    ASSERT_FALSE(withPipe);
    EXPECT_EQ(withPipe.error().kind, FileError::Kind::copyFailed);
    EXPECT_TRUE(withPipe.error().description().contains(QStringLiteral("pipe.mov")));
}

// The folder held is the folder copied: its path moved and a link to another folder put there
// since it was opened change nothing in the copy, and nothing of the other folder comes along; a
// copy into the folder itself is refused.
TEST(RecursiveCopy, CopiesTheFolderHeldWhateverItsPathNamesByNow)
{
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("Show.tsproj"));
    ASSERT_TRUE(plantFile(show + QStringLiteral("/manifest.json"), "show"));
    ASSERT_TRUE(plantFile(show + QStringLiteral("/media/clip.mov"), "movie"));
    ASSERT_TRUE(plantFile(dir.filePath(QStringLiteral("Other/manifest.json")), "other"));
    const auto held = DirectoryHandle::open(show);
    ASSERT_TRUE(held);
    // The order matters: the old path must be free before the link can take it. A copy that went
    // by path would now read "other" where "show" is expected.
    ASSERT_TRUE(QFile::rename(show, dir.filePath(QStringLiteral("Moved.tsproj"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Other")), show));
    // isAt compares the held folder with what the path leads to now, and the old path leads to
    // Other.
    EXPECT_FALSE(held->isAt(show));
    EXPECT_TRUE(held->isAt(dir.filePath(QStringLiteral("Moved.tsproj"))));

    const auto into = DirectoryHandle::open(dir.path());
    ASSERT_TRUE(into);
    ASSERT_TRUE(copyFolder(*held, *into, QStringLiteral("Copy.tsproj")));
    EXPECT_EQ(fileContents(dir.filePath(QStringLiteral("Copy.tsproj/manifest.json"))), "show");
    EXPECT_EQ(fileContents(dir.filePath(QStringLiteral("Copy.tsproj/media/clip.mov"))), "movie");

    // Opened through the handle, so this is the media folder inside the moved one. Source and
    // destination are both handles here, and the refusal cannot come from comparing two given
    // paths.
    const auto media = held->openFolder(QStringLiteral("media"));
    ASSERT_TRUE(media);
    const auto nested = copyFolder(*held, *media, QStringLiteral("nested"));
    ASSERT_FALSE(nested);
    EXPECT_EQ(nested.error().kind, FileError::Kind::destinationInsideSource);
}

// Removing a folder empties it name by name and never through a link: what a link inside leads
// to stays, and a folder asked for by way of a link is not entered.
TEST(DirectoryHandle, RemovesATreeWithoutFollowingItsLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(plantFile(dir.filePath(QStringLiteral("outside/kept")), "someone's"));
    ASSERT_TRUE(plantFile(dir.filePath(QStringLiteral("tree/deeper/file")), "ours"));
    // One link lies inside the tree and another, made next, beside it: the first is met while the
    // tree is being emptied, the second is removed by its own name.
    ASSERT_TRUE(QFile::link(
        dir.filePath(QStringLiteral("outside")), dir.filePath(QStringLiteral("tree/deeper/out"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), dir.filePath(QStringLiteral("link"))));
    const auto root = DirectoryHandle::open(dir.path());
    ASSERT_TRUE(root);
    const auto throughLink = root->openFolder(QStringLiteral("link"));
    ASSERT_FALSE(throughLink);
    // The link does lead to a folder, yet it is refused as if it were none.
    EXPECT_EQ(throughLink.error().kind, FileError::Kind::notAFolder);

    ASSERT_TRUE(root->remove(QStringLiteral("tree")));
    ASSERT_TRUE(root->remove(QStringLiteral("link")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("tree"))));
    // QFileInfo::exists follows links and would also be false for one left dangling; isSymLink
    // looks at the link itself.
    EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("link"))).isSymLink());
    EXPECT_EQ(fileContents(dir.filePath(QStringLiteral("outside/kept"))), "someone's");
}

TEST(Trash, MovesIntoTheUsersTrashWithRestoreInformation)
{
    QTemporaryDir home;
    // Null if the variable was not set, which is different from set but empty; the restore below
    // depends on that.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));

    // A data folder that does not exist yet is made, not replaced by a trash in the working
    // directory.
    const QString freshData = home.filePath(QStringLiteral("fresh/share"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(freshData));
    ASSERT_TRUE(plantFile(home.filePath(QStringLiteral("Early.tsproj/manifest.json")), "{}"));
    const auto early = moveToTrash(home.filePath(QStringLiteral("Early.tsproj")));
    ASSERT_TRUE(early) << early.error().description().toStdString();
    // The trash has to be under the new data folder, of which neither level existed before the
    // move.
    EXPECT_TRUE(early->startsWith(freshData + QStringLiteral("/Trash/files/"))) << early->toStdString();
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));

    const QString item = home.filePath(QStringLiteral("Old Show.tsproj/manifest.json"));
    ASSERT_TRUE(plantFile(item, "{}"));
    // Only stored here and checked after the variable is restored, because a failing ASSERT would
    // leave the test at once.
    const auto trashed = moveToTrash(home.filePath(QStringLiteral("Old Show.tsproj")));

    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);

    ASSERT_TRUE(trashed) << trashed.error().description().toStdString();
    EXPECT_TRUE(trashed->startsWith(home.filePath(QStringLiteral("Trash/files/"))));
    EXPECT_EQ(fileContents(*trashed + QStringLiteral("/manifest.json")), "{}");
    // The restore information sits in a folder of its own beside files, under the item's name with
    // .trashinfo added.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Trash/info/Old Show.tsproj.trashinfo"))));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Old Show.tsproj"))));

    // The earlier XDG_DATA_HOME applies again by now, but nothing reaches that trash because the
    // item does not exist.
    const auto missing = moveToTrash(home.filePath(QStringLiteral("gone")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, FileError::Kind::notFound);
}

namespace {

// Stands in for the desktop's file manager on the private test bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shownUris;

public Q_SLOTS:
    // The name and the argument types must match the D-Bus call, since ExportAllSlots offers the
    // slot under its own name. The second argument, the startup id, is ignored.
    void ShowItems(const QStringList& uris, const QString&) { shownUris = uris; }
};

} // namespace

TEST(FileManagerReveal, AsksTheFileManagerToShowTheItemsAsFileUris)
{
    auto bus = QDBusConnection::sessionBus();
    // The test needs a bus and the file manager's name on it. A name has one owner at a time, so
    // on a running desktop it may be taken; both cases skip the test and do not fail it.
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    FakeFileManager fileManager;
    if (!bus.registerService(QStringLiteral("org.freedesktop.FileManager1")))
        GTEST_SKIP() << "a file manager already owns the name";
    ASSERT_TRUE(bus.registerObject(
        QStringLiteral("/org/freedesktop/FileManager1"), &fileManager, QDBusConnection::ExportAllSlots));

    revealInFileManager({QStringLiteral("/tmp/My Show/Recording 1.mov")});
    // The call reaches the slot through this thread's event loop, so the loop has to run before
    // there is something to compare.
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return !fileManager.shownUris.isEmpty(); }));
    // Spaces become %20 in the URI, while the slashes between folders stay as they are.
    EXPECT_EQ(fileManager.shownUris, QStringList {QStringLiteral("file:///tmp/My%20Show/Recording%201.mov")});

    // The bus connection outlives this test, so the object and the name are withdrawn before
    // fileManager is destroyed.
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
}

#include "FileOperationsTests.moc"
