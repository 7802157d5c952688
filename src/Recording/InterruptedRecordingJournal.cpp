/*
 * Keeps the list of unfinished recordings in the file alone, with no copy in memory. add() and
 * remove() each read the whole list through entries(), change it and hand it to write(), which
 * replaces the file. Failures to read or write are only reported on the console, so callers cannot
 * tell that a note was lost.
 */
#include "Recording/InterruptedRecordingJournal.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/Log/Console.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace tessaroy::recording {

namespace {

// A journal written before paths were kept as JSON strings held one path a line.
QStringList linesOf(const QByteArray& bytes)
{
    QStringList paths;
    for (const QByteArray& line : bytes.split('\n'))
        paths.append(QString::fromUtf8(line));
    return paths;
}

QStringList pathsOf(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The older form starts with a path, which is not JSON, so it fails to parse and is read as
    // lines. An empty file goes the same way and gives one empty line, which entries() drops as
    // not absolute.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return linesOf(bytes);
    QStringList paths;
    for (const QJsonValue& value : document.array())
        paths.append(value.toString());
    return paths;
}

} // namespace

InterruptedRecordingJournal::InterruptedRecordingJournal(QString path)
    : path_(std::move(path))
{
}

QStringList InterruptedRecordingJournal::entries() const
{
    if (path_.isEmpty())
        return {};
    const auto bytes = platform::RegularFile::read(path_, maximumBytes);
    if (!bytes) {
        // No file is the normal state before the first recording, so it is not reported.
        if (bytes.error().kind != platform::FileError::Kind::notFound)
            platform::console(
                QStringLiteral("🎬 RecordingService: The note of the recordings under way was not read: ")
                + bytes.error().description());
        return {};
    }
    QStringList entries;
    // Only absolute paths are ours.
    for (const QString& entry : pathsOf(*bytes))
        if (QFileInfo(entry).isAbsolute() && !entries.contains(entry))
            entries.append(entry);
    return entries;
}

void InterruptedRecordingJournal::add(const QString& recordingPath)
{
    QStringList kept = entries();
    // An entry already present costs no write. With an empty `path_` this check keeps write() from
    // being reached; in remove() the empty list does.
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
    // The folder may not exist yet when the first recording is noted.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // One JSON string a path: any name the file system allows, line breaks included, comes back whole.
    const QByteArray bytes = QJsonDocument(QJsonArray::fromStringList(entries)).toJson();
    if (auto written = platform::writeFileAtomically(path_, bytes); !written)
        platform::console(QStringLiteral("🎬 RecordingService: Could not note the recordings under way: ")
            + written.error().description());
}

} // namespace tessaroy::recording
