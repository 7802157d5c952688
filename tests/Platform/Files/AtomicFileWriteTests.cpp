/*
 * Checks that a file is replaced as a whole: new bytes go into a temporary file beside the target,
 * which is then renamed over it. Besides the combined call, the tests run the two steps separately
 * to see the folder between them, and clear up after a writer that died there.
 */
#include "Platform/Files/AtomicFileWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FileContents.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessaroy::platform;

using tessaroy::test::fileContents;

TEST(AtomicFileWrite, ReplacesContentKeepsPermissionsAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("manifest.json"));
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    // A rename brings the temporary file's own permissions along, so the old ones survive only if
    // they are carried over first.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);

    ASSERT_TRUE(writeFileAtomically(path, "new content"));

    EXPECT_EQ(fileContents(path), "new content");
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("manifest.json")});
}

TEST(AtomicFileWrite, WriterKilledBeforeRenameLeavesOldContentAndARecognisableLeftover)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timeline.json"));
    ASSERT_TRUE(writeFileAtomically(path, "old content"));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not run on past this block, or its copy of dir would delete the folder the
    // parent still uses. _exit runs no destructors; it is reached only if the temporary file could
    // not be written, and the WIFSIGNALED check then fails.
    if (child == 0) {
        // Dies the hard way between flushing the new bytes and putting them in place.
        if (writeTemporaryFileBeside(path, "half-done new content"))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // Also reaps the child, which would otherwise keep its entry in the process table.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(fileContents(path), "old content");
    const QDir folder(dir.path());
    EXPECT_EQ(folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("timeline.json")});
    const QStringList leftovers = folder.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(leftovers.size(), 1);
    EXPECT_TRUE(isAtomicWriteTemporaryFile(leftovers.first()));
    EXPECT_FALSE(isAtomicWriteTemporaryFile(QStringLiteral("timeline.json")));

    // A temporary file of a writer that still runs (this process) is not stale.
    auto ours = writeTemporaryFileBeside(path, "in flight");
    ASSERT_TRUE(ours);
    // Two temporary files lie here, and only the killed child's is removed.
    EXPECT_EQ(removeStaleTemporaryFiles(*DirectoryHandle::open(dir.path())), 1);
    EXPECT_TRUE(QFile::exists(*ours));
    EXPECT_TRUE(replaceWithTemporaryFile(*ours, path));
    EXPECT_EQ(fileContents(path), "in flight");
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("timeline.json")});
}

TEST(AtomicFileWrite, UnwritableFolderIsAnErrorNotATornFile)
{
    const auto result = writeFileAtomically(QStringLiteral("/nonexistent-folder/file.json"), "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, FileError::Kind::openFailed);
    EXPECT_TRUE(result.error().description().startsWith(FileError::text(FileError::Kind::openFailed)));
}
