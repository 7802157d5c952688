/*
 * Words a file failure for display: the kind picks one fixed English sentence, and the detail
 * supplied by the failing code follows it unchanged.
 */
#include "Platform/Files/FileError.h"

namespace tessaroy::platform {

QString FileError::text(Kind kind)
{
    // There is no default label, so a compiler that checks enum switches can warn when a new Kind
    // has no sentence here.
    switch (kind) {
    case Kind::openFailed:
        return QStringLiteral("The file could not be opened.");
    case Kind::writeFailed:
        return QStringLiteral("The file could not be written.");
    case Kind::syncFailed:
        return QStringLiteral("The file could not be flushed to disk.");
    case Kind::renameFailed:
        return QStringLiteral("The file could not be put in place.");
    case Kind::notFound:
        return QStringLiteral("The file or folder does not exist.");
    case Kind::destinationExists:
        return QStringLiteral("The destination already exists.");
    case Kind::destinationInsideSource:
        return QStringLiteral("A folder cannot be copied into itself.");
    case Kind::copyFailed:
        return QStringLiteral("The file could not be copied.");
    case Kind::trashFailed:
        return QStringLiteral("The item could not be moved to the trash.");
    case Kind::removeFailed:
        return QStringLiteral("The file or folder could not be removed.");
    case Kind::notAFolder:
        return QStringLiteral("Not a folder (a link or another kind of entry is there).");
    case Kind::notARegularFile:
        return QStringLiteral(
            "Not a regular file (a link, a folder, a device, a pipe or a socket is there).");
    case Kind::tooLarge:
        return QStringLiteral("The file is larger than allowed.");
    case Kind::folderReplaced:
        return QStringLiteral("The folder was moved or replaced while it was in use.");
    }
    // Reached only by a value outside the enumerators; the text is then a null string.
    return {};
}

QString FileError::description() const
{
    // Returning early avoids a trailing space. With a detail of /a/b, notFound reads: The file or
    // folder does not exist. /a/b
    if (detail.isEmpty())
        return text(kind);
    return text(kind) + QStringLiteral(" ") + detail;
}

} // namespace tessaroy::platform
