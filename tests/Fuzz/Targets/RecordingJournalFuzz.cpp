// What the recorder finds at start after a crash: the journal of recordings under way, and each
// file it names, which is rewritten only when it is a fragmented movie as the recorder writes
// them. The input is both the journal's file and the named file. The journal gives only absolute
// paths, each once, and a path added, line breaks and all, comes back whole and goes on removal.
#include "Recording/FragmentedMovieCheck.h"
#include "Recording/InterruptedRecordingJournal.h"
#include "Targets/FuzzCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace tessaroy::fuzz {

namespace {

void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the fixture file opens");
    file.write(bytes.data(), bytes.size());
}

} // namespace

void fuzzRecordingJournal(Bytes input)
{
    static const QTemporaryDir folder;
    const QByteArrayView bytes(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));

    const QString moviePath = folder.filePath(QStringLiteral("recording.mov"));
    writeFile(moviePath, bytes);
    const bool fragmented = recording::FragmentedMovieCheck::isFragmentedMovie(moviePath);
    fuzzCheck(!fragmented || bytes.size() >= 24, "a fragmented movie holds at least the headers of its three boxes");

    const QString journalPath = folder.filePath(QStringLiteral("journal.json"));
    writeFile(journalPath, bytes);
    recording::InterruptedRecordingJournal journal(journalPath);
    const QStringList found = journal.entries();
    for (const QString& entry : found)
        fuzzCheck(QFileInfo(entry).isAbsolute(), "the journal gives absolute paths only");
    fuzzCheck(QSet<QString>(found.begin(), found.end()).size() == found.size(),
        "the journal gives each path once");

    const QString added = folder.filePath(QStringLiteral("show\n%1.mov").arg(found.size()));
    journal.add(added);
    const QStringList withAdded = journal.entries();
    fuzzCheck(withAdded.contains(added), "a path added comes back whole");
    fuzzCheck(withAdded.size() == found.size() + (found.contains(added) ? 0 : 1),
        "adding keeps what the journal held");
    journal.remove(added);
    fuzzCheck(!journal.entries().contains(added), "a path removed is gone");
}

} // namespace tessaroy::fuzz
