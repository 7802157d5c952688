// What a file dialog, a download or a shared folder can hand over where a file is expected, each
// made in a folder of the test's: a named pipe (reading it waits for a writer that never comes), a
// device (it never ends), a folder, and a link to each.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace tessaroy::test {

struct HostileEntry {
    QString what;
    QString path;
};

inline std::vector<HostileEntry> plantHostileEntries(const QString& folder)
{
    const QDir at(folder);
    const QString pipe = at.filePath(QStringLiteral("pipe.json"));
    ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
    at.mkdir(QStringLiteral("folder.json"));
    std::vector<HostileEntry> entries {{QStringLiteral("a named pipe"), pipe},
        {QStringLiteral("a device"), QStringLiteral("/dev/zero")},
        {QStringLiteral("a folder"), at.filePath(QStringLiteral("folder.json"))}};
    for (const HostileEntry& target : std::vector(entries)) {
        const QString link = at.filePath(QStringLiteral("link to %1.json").arg(target.what));
        ::symlink(QFile::encodeName(target.path).constData(), QFile::encodeName(link).constData());
        entries.push_back(
            {QStringLiteral("a link to ") + target.what.mid(target.what.indexOf(u' ') + 1), link});
    }
    return entries;
}

} // namespace tessaroy::test
