// A project folder handed over by someone else, as the project store opens and saves it. A new
// project's bundle is copied, then the input changes its entries: each change is a byte picking the entry
// (a record, a snapshot's record, ".versions", "media", "cache" or the thumbnail), a byte picking
// what it becomes (a file of the bytes that follow, a link to an endless device, a link out of
// the bundle, a pipe, a folder, or a file just over the record bound), a length byte and the
// bytes. Reading, checking, snapshotting, pruning and saving then end, whatever the folder holds,
// and nothing outside the bundle changes.
#include "Platform/Files/RecursiveCopy.h"
#include "Project/BundleEntry.h"
#include "Project/ProjectBundle.h"
#include "Project/ProjectManager.h"
#include "Project/VersionSnapshots.h"
#include "Targets/FuzzCheck.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <sys/stat.h>

#include <filesystem>

namespace tessaroy::fuzz {

namespace {

using project::ProjectBundle;

// Far more changes than there are entries, fewer than make a run slow.
constexpr int maximumChanges = 24;

QStringList entryNames()
{
    QStringList names = ProjectBundle::recordFiles();
    const QString snapshot = project::VersionSnapshots::snapshotName(1, QDateTime::fromSecsSinceEpoch(0));
    for (const QString& record : ProjectBundle::recordFiles())
        names.append(QStringLiteral(".versions/%1/%2").arg(snapshot, record));
    names += {QStringLiteral(".versions"), QStringLiteral(".versions/%1").arg(snapshot),
        QStringLiteral("media"), QStringLiteral("media/clip.mp4"), QStringLiteral("cache"),
        QString::fromLatin1(ProjectBundle::thumbnailFile)};
    return names;
}

// Every path under `folder` with what it is and holds, links not followed.
QByteArray fingerprint(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    QStringList lines;
    while (entries.hasNext()) {
        const QFileInfo info = entries.nextFileInfo();
        QByteArray contents;
        if (info.isFile() && !info.isSymLink()) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                contents = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        lines.append(info.filePath() + u' ' + info.symLinkTarget() + u' ' + QString::fromLatin1(contents));
    }
    lines.sort();
    hash.addData(lines.join(u'\n').toUtf8());
    return hash.result();
}

void makeOutside(const QString& outside)
{
    QDir().mkpath(outside + QStringLiteral("/folder"));
    for (const QString& name : {QStringLiteral("keep.txt"), QStringLiteral("folder/also.txt")}) {
        QFile file(outside + u'/' + name);
        fuzzCheck(file.open(QIODevice::WriteOnly), "the outside file is written");
        file.write("not the project's");
    }
}

void replace(const QString& path, std::uint8_t kind, QByteArrayView bytes, const QString& outside)
{
    std::error_code ignored;
    std::filesystem::remove_all(ProjectBundle::fileSystemPath(path), ignored);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    switch (kind % 7) {
    case 0: {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data(), bytes.size());
        break;
    }
    case 1:
        QFile::link(QStringLiteral("/dev/zero"), path);
        break;
    case 2:
        QFile::link(outside + QStringLiteral("/keep.txt"), path);
        break;
    case 3:
        QFile::link(outside, path);
        break;
    case 4:
        ::mkfifo(native.constData(), 0600);
        break;
    case 5:
        QDir().mkpath(path);
        break;
    case 6: {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.resize(project::BundleEntry::maxRecordBytes + 1);
        break;
    }
    }
}

// A bundle as the store creates it, made once.
const QString& givenBundle()
{
    static const QTemporaryDir folder;
    static const QString bundle = [] {
        project::ProjectManager store;
        const auto created = QCoro::waitFor(store.createProject(QStringLiteral("Given"),
            project::ProjectTemplate::news, project::ProjectManifest::MediaPolicy::copy,
            QUrl::fromLocalFile(folder.path())));
        fuzzCheck(created.has_value(), "the given bundle is created");
        const QUrl url = *created->document->projectURL();
        QCoro::waitFor(store.closeProject(url));
        return url.toLocalFile();
    }();
    return bundle;
}

} // namespace

void fuzzProjectBundle(Bytes input)
{
    const QTemporaryDir root;
    const QString outside = root.filePath(QStringLiteral("outside"));
    const QString bundle = root.filePath(QStringLiteral("show.tsproj"));
    makeOutside(outside);
    fuzzCheck(platform::copyRecursively(givenBundle(), bundle).has_value(), "the given bundle is copied");
    const QString snapshot = project::VersionSnapshots::snapshotName(1, QDateTime::fromSecsSinceEpoch(0));
    fuzzCheck(project::VersionSnapshots::take(bundle, snapshot).has_value(), "a snapshot is taken");

    static const QStringList names = entryNames();
    std::size_t at = 0;
    for (int change = 0; change < maximumChanges && at + 3 <= input.size(); ++change) {
        const QString& name = names[input[at] % names.size()];
        const std::uint8_t kind = input[at + 1];
        const std::size_t length = std::min<std::size_t>(input[at + 2], input.size() - at - 3);
        replace(bundle + u'/' + name, kind,
            QByteArrayView(reinterpret_cast<const char*>(input.data() + at + 3), qsizetype(length)), outside);
        at += 3 + length;
    }
    const QByteArray before = fingerprint(outside);

    std::ignore = ProjectBundle::checkEntries(bundle);
    std::ignore = ProjectBundle::holdsWholeSave(bundle);
    std::ignore = ProjectBundle::scanMediaFolder(bundle);
    const auto read = ProjectBundle::read(bundle);
    std::ignore = project::VersionSnapshots::nextNumber(bundle + QStringLiteral("/.versions"));
    std::ignore = project::VersionSnapshots::take(
        bundle, project::VersionSnapshots::snapshotName(2, QDateTime::currentDateTimeUtc()));
    std::ignore = project::VersionSnapshots::prune(bundle, 0);
    if (read)
        std::ignore = ProjectBundle::write(bundle, *read);
    std::ignore = ProjectBundle::validate(bundle);
    fuzzCheck(fingerprint(outside) == before, "nothing outside the bundle changes");
}

} // namespace tessaroy::fuzz
