// Why a file operation failed: a fixed text per kind plus the path or system message.
// A plain value; any thread.
#pragma once

#include <QString>

namespace tessaroy::platform {

struct FileError {
    enum class Kind {
        openFailed,
        writeFailed,
        syncFailed,
        renameFailed,
        notFound,
        destinationExists,
        destinationInsideSource,
        copyFailed,
        trashFailed,
        removeFailed,
        notAFolder, // a link, a file or anything but a folder where a folder was to be
        notARegularFile, // a link, a folder, a pipe, a device or a socket where a file was to be
        tooLarge, // over the bound the reader set
        folderReplaced, // a folder held is no longer what its path names
    };

    Kind kind;
    QString detail;

    static QString text(Kind kind);
    // The fixed text, then the detail when there is one.
    QString description() const;
};

} // namespace tessaroy::platform
