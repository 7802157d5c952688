/*
 * Builds errors from a kind and a detail string and turns them into the sentence shown or logged.
 * The factories store the raw fact, such as a full path, and description() adds the wording for
 * the kind when asked. What a detail must hold therefore depends on its kind: a path, a finished
 * message or nothing. Equality compares kind and detail, so changing a detail also changes which
 * failures enableAutoSave takes as repeats.
 */
#include "Project/ProjectError.h"

#include "Project/BundleEntry.h"

#include <QFileInfo>

namespace tessaroy::project {

ProjectError ProjectError::projectAlreadyExists(const QString& bundlePath)
{
    return {Kind::projectAlreadyExists, bundlePath};
}

ProjectError ProjectError::missingRequiredFile(const QString& fileName)
{
    // description() puts its own prefix before this one, so "a.json" reads "Invalid project
    // structure: Missing required file: a.json".
    return {Kind::invalidProjectStructure, QStringLiteral("Missing required file: ") + fileName};
}

ProjectError ProjectError::fileSystem(const QString& path, const std::error_code& error)
{
    // The system's message names no file, so the path is joined here; description() returns this
    // detail as it is.
    return {Kind::fileSystem, path + QStringLiteral(": ") + QString::fromStdString(error.message())};
}

ProjectError ProjectError::fileSystem(const platform::FileError& error)
{
    // Only the text survives: a caller that needs the FileError's kind must branch on it before
    // converting, as newBundleFolder does.
    return {Kind::fileSystem, error.description()};
}

QString ProjectError::description() const
{
    switch (kind) {
    case Kind::projectAlreadyExists:
        // Shows the last path component: "/home/a/Song.tsproj" gives "Song.tsproj". A path ending
        // in a slash would give an empty name; bundlePath and bundleKey clean theirs first.
        return QStringLiteral("A project already exists at ") + QFileInfo(detail).fileName();
    case Kind::invalidProjectStructure:
        return QStringLiteral("Invalid project structure: ") + detail;
    case Kind::unsupportedSchemaVersion:
        return QStringLiteral("Unsupported project schema version: ") + detail;
    case Kind::saveFailed:
        return QStringLiteral("Failed to save project: ") + detail;
    case Kind::loadFailed:
        // Also the text of a default-constructed error, then with nothing after the colon.
        // openProject puts the what() of a caught exception here.
        return QStringLiteral("Failed to load project: ") + detail;
    case Kind::noProjectURL:
        return QStringLiteral("No project URL specified");
    case Kind::invalidTitle:
        return QStringLiteral("A project title needs at least one character other than a dot: \"%1\"")
            .arg(detail);
    case Kind::projectLocked:
        return QStringLiteral("The project is open in another window or application: ")
            + QFileInfo(detail).fileName();
    case Kind::openInProgress:
        return QStringLiteral("Another project is still opening");
    case Kind::invalidMediaPath:
        return QStringLiteral("Media path leaves the project folder: ") + detail;
    case Kind::cancelled:
        return QStringLiteral("The save was superseded by a newer save");
    case Kind::openCancelled:
        return QStringLiteral("The project was not opened: its opening was cancelled");
    case Kind::mediaReferencesUnreadable:
        return QStringLiteral("Linked media could not be restored from mediaReferences.json, so the "
                              "project opened without them: ")
            + detail;
    case Kind::entriesUnreadable:
        return QStringLiteral("Part of the project could not be restored, so it opened without it: ")
            + detail;
    case Kind::unfinishedSave:
        // An empty detail selects the first text, so a caller with a snapshot to name must fill
        // it. Both the detail and the closing bracket belong to the second branch, since + binds
        // tighter than ?:.
        return detail.isEmpty()
            ? QStringLiteral("Some project files are not the ones the last save wrote (a save that did not "
                             "finish, or a file changed since), and no earlier version is whole: they were "
                             "opened as they are")
            : QStringLiteral("The last save did not finish, so the project opened as it was saved before "
                             "(version ")
                + detail + ')';
    case Kind::partlyUnavailable:
        return QStringLiteral("Part of the project is not available here: ") + detail;
    case Kind::unsafeEntry:
        return QStringLiteral("Not a file or folder inside the project (a link, a device, a pipe, a socket "
                              "or a path that leads out of it), so it was not used: ")
            + detail;
    case Kind::folderReplaced:
        return QStringLiteral("The project folder was moved or replaced since it was opened, so nothing was "
                              "written; open the project again from where it is now: ")
            + detail;
    case Kind::newFolderReplaced:
        return QStringLiteral("The new project's folder was moved or replaced while it was being filled, so "
                              "what was put in it was removed and nothing was written anywhere else: ")
            + detail;
    case Kind::notAProjectFolder:
        return QStringLiteral("The project's folder is not a folder (a file, or a link that leads to no "
                              "folder), so it was not used: ")
            + detail;
    case Kind::recordTooLarge:
        // arg() runs on the literal before the detail is appended, so a "%1" within the path stays
        // as written.
        return QStringLiteral("A project file is larger than any save writes (over %1 MB), so it was not "
                              "read: ")
                   .arg(BundleEntry::maxRecordBytes / (1024 * 1024))
            + detail;
    case Kind::recordTooLargeToSave:
        return QStringLiteral("The project was not saved: a project file would be larger than opening a "
                              "project reads, so nothing was written and the project stays as last saved: ")
            + detail;
    case Kind::fileSystem:
    case Kind::decoding:
    case Kind::encoding:
        return detail;
    }
    // Reached only by a value outside the enumerators, as each case returns. Without a default
    // label, compilers can warn when a new kind has no text.
    return detail;
}

} // namespace tessaroy::project
