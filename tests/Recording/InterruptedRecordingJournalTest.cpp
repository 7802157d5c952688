/*
 * Writes paths to a journal file and reads them back through a fresh InterruptedRecordingJournal
 * for each call, so what comes back was stored in the file and not in the object that added it.
 * The tests cover names that are awkward in a text format, a journal laid out as one path a line,
 * and journal paths that lead to something other than a small regular file.
 */
#include "Recording/InterruptedRecordingJournal.h"

#include "Platform/Log/LogCapture.h"
#include "Support/HostileEntries.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaroy::recording;

TEST(InterruptedRecordingJournal, KeepsEveryNameTheFileSystemAllowsWhole)
{
    QTemporaryDir folder;
    const QString journal = folder.filePath(QStringLiteral("recordings-under-way"));
    const QStringList names {QStringLiteral("show\nsecond line.mov"), QStringLiteral("carriage\rreturn.mov"),
        QStringLiteral("quote \" and back\\slash.mp4"), QStringLiteral("tab\tand ünïcödé 🎬.mov"),
        QStringLiteral("[not, json].mov"), QStringLiteral(" leading and trailing .mov ")};
    QStringList paths;
    for (const QString& name : names) {
        paths.append(folder.filePath(name));
        InterruptedRecordingJournal(journal).add(paths.back());
    }
    EXPECT_EQ(InterruptedRecordingJournal(journal).entries(), paths);

    InterruptedRecordingJournal(journal).remove(paths.front());
    paths.removeFirst();
    EXPECT_EQ(InterruptedRecordingJournal(journal).entries(), paths);
}

TEST(InterruptedRecordingJournal, ReadsAJournalWrittenOnePathALineAndKeepsItsEntriesOnTheNextWrite)
{
    QTemporaryDir folder;
    const QString journal = folder.filePath(QStringLiteral("recordings-under-way"));
    {
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The middle line is not an absolute path, so it is skipped while its neighbours are kept
        // in their order.
        file.write("/recordings/first.mov\nnot absolute.mov\n/recordings/second.mp4\n");
    }
    const QStringList older {
        QStringLiteral("/recordings/first.mov"), QStringLiteral("/recordings/second.mp4")};
    EXPECT_EQ(InterruptedRecordingJournal(journal).entries(), older);

    // A path with a line break cannot be stored as one line, so this write has to carry the two
    // older entries over into a form that can hold all three.
    InterruptedRecordingJournal(journal).add(QStringLiteral("/recordings/third\n.mov"));
    EXPECT_EQ(
        InterruptedRecordingJournal(journal).entries(), older + QStringList {"/recordings/third\n.mov"});
}

// A journal that is no small regular file holds nothing and says why, without waiting on it.
TEST(InterruptedRecordingJournal, ReadsNothingButASmallRegularFile)
{
    QTemporaryDir folder;
    auto entries = tessaroy::test::plantHostileEntries(folder.path());
    const QString large = folder.filePath(QStringLiteral("large"));
    // The unnamed QFile creates the empty file that resize needs and closes it at the end of the
    // statement.
    QFile(large).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::resize(large, InterruptedRecordingJournal::maximumBytes + 1));
    entries.push_back({QStringLiteral("a file over the size bound"), large});
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.what.toStdString());
        tessaroy::platform::LogCapture capture;
        EXPECT_TRUE(InterruptedRecordingJournal(entry.path).entries().isEmpty());
        EXPECT_TRUE(capture.contains(QStringLiteral("was not read: ")));
        EXPECT_TRUE(capture.contains(entry.path));
    }
}
