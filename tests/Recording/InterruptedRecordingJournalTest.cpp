#include "Recording/InterruptedRecordingJournal.h"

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
        file.write("/recordings/first.mov\nnot absolute.mov\n/recordings/second.mp4\n");
    }
    const QStringList older {
        QStringLiteral("/recordings/first.mov"), QStringLiteral("/recordings/second.mp4")};
    EXPECT_EQ(InterruptedRecordingJournal(journal).entries(), older);

    InterruptedRecordingJournal(journal).add(QStringLiteral("/recordings/third\n.mov"));
    EXPECT_EQ(
        InterruptedRecordingJournal(journal).entries(), older + QStringList {"/recordings/third\n.mov"});
}
