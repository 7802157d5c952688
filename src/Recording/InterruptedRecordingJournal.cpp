#include "Recording/InterruptedRecordingJournal.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Log/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaroy::recording {

InterruptedRecordingJournal::InterruptedRecordingJournal(QString path)
    : path_(std::move(path))
{
}

QStringList InterruptedRecordingJournal::entries() const
{
    QFile file(path_);
    if (path_.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    // One absolute path a line; anything else is not ours.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString entry = QString::fromUtf8(line);
        if (QFileInfo(entry).isAbsolute() && !entries.contains(entry))
            entries.append(entry);
    }
    return entries;
}

void InterruptedRecordingJournal::add(const QString& recordingPath)
{
    QStringList kept = entries();
    if (path_.isEmpty() || kept.contains(recordingPath))
        return;
    kept.append(recordingPath);
    write(kept);
}

void InterruptedRecordingJournal::remove(const QString& recordingPath)
{
    QStringList kept = entries();
    if (kept.removeAll(recordingPath) > 0)
        write(kept);
}

void InterruptedRecordingJournal::write(const QStringList& entries) const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QByteArray bytes;
    for (const QString& entry : entries)
        bytes += entry.toUtf8() + '\n';
    if (auto written = platform::writeFileAtomically(path_, bytes); !written)
        platform::console(QStringLiteral("🎬 RecordingService: Could not note the recordings under way: ")
            + written.error().description());
}

} // namespace tessaroy::recording
