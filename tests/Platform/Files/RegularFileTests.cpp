/*
 * Checks RegularFile against real entries that each test plants in its own temporary folder, so no
 * state passes between tests. Failures are matched by error kind, and where the wording matters
 * also by the description. The cases cover which entries are opened, what a link does to a read,
 * where the size bound falls and what a positioned read returns near the end of a file.
 */
#include "Platform/Files/RegularFile.h"

#include "FileContents.h"
#include "Support/HostileEntries.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <unistd.h>

using tessaroy::platform::FileError;
using tessaroy::platform::LastLink;
using tessaroy::platform::RegularFile;

namespace {

// Neither way of taking links opens anything but a regular file, nor waits on one.
TEST(RegularFile, RefusesAnythingButARegularFileWithoutWaiting)
{
    QTemporaryDir folder;
    for (const auto& entry : tessaroy::test::plantHostileEntries(folder.path())) {
        for (const LastLink links : {LastLink::refused, LastLink::followed}) {
            SCOPED_TRACE(entry.what.toStdString());
            const auto read = RegularFile::read(entry.path, 1 << 20, links);
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, FileError::Kind::notARegularFile);
            EXPECT_TRUE(read.error().description().contains(entry.path));
        }
    }
    const auto missing = RegularFile::read(folder.filePath(QStringLiteral("missing.json")), 1 << 20);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, FileError::Kind::notFound);
}

TEST(RegularFile, FollowsALinkToAFileOnlyWhereAskedTo)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("presets.json"));
    const QString link = folder.filePath(QStringLiteral("chosen.json"));
    ASSERT_TRUE(tessaroy::test::plantFile(file, "{}"));
    ASSERT_EQ(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    // The bound of 2 is exactly the length of "{}", so it is measured on the file behind the link
    // and not on the link's much longer path.
    EXPECT_EQ(RegularFile::read(link, 2, LastLink::followed), QByteArray("{}"));
    // Leaving out the last argument has to mean LastLink::refused; following a link is something a
    // caller asks for.
    const auto refused = RegularFile::read(link, 2);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, FileError::Kind::notARegularFile);
}

TEST(RegularFile, ReadsUpToItsBoundAndSaysTheBoundPastIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.json"));
    ASSERT_TRUE(tessaroy::test::plantFile(path, QByteArray(1024, 'x')));
    EXPECT_EQ(RegularFile::read(path, 1024)->size(), 1024);
    // The bound is inclusive: 1024 bytes pass a bound of 1024 and fail one of 1023.
    const auto over = RegularFile::read(path, 1023);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, FileError::Kind::tooLarge);
    EXPECT_TRUE(over.error().description().endsWith(QStringLiteral("(more than 1023 bytes)")));
    // A sparse file holds nothing on the disk: refused before any of it is read.
    QFile huge(path);
    // The cast comes before the shift because a 32-bit int cannot be shifted by 40.
    ASSERT_TRUE(huge.resize(qint64(1) << 40));
    const auto sparse = RegularFile::read(path, qint64(64) << 20);
    ASSERT_FALSE(sparse);
    EXPECT_TRUE(sparse.error().description().endsWith(QStringLiteral("(more than 64 MB)")));
}

TEST(RegularFile, ReadsAPieceAnywhereAndLessWhereTheFileEnds)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("movie.mov"));
    ASSERT_TRUE(tessaroy::test::plantFile(path, "0123456789"));
    const auto file = RegularFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sizeBytes(), 10);
    EXPECT_EQ(file->readAt(2, 3), QByteArray("234"));
    // Only bytes 8 and 9 exist, so a request for 16 gives two.
    EXPECT_EQ(file->readAt(8, 16), QByteArray("89"));
    // An offset past the end is an empty success, not an error.
    EXPECT_EQ(file->readAt(12, 4), QByteArray());
}

} // namespace
