// Why a project operation failed. The project's own conditions have fixed texts; failures of
// the file system and of the JSON coder keep their own description unchanged. A plain value;
// any thread.
#pragma once

#include "Platform/Files/FileError.h"

#include <QString>

#include <system_error>

namespace tessaroy::project {

struct ProjectError {
    enum class Kind {
        projectAlreadyExists, // detail: the bundle path; the text shows its folder name
        invalidProjectStructure, // detail: what is missing
        unsupportedSchemaVersion, // detail: the version number
        saveFailed,
        loadFailed,
        noProjectURL,
        invalidTitle, // detail: the title as given
        projectLocked, // detail: the bundle path; another opener holds it
        openInProgress, // another open of this session is still loading; nothing was done
        invalidMediaPath, // detail: the stored path that leaves the bundle
        cancelled, // superseded by a newer save of the same bundle
        openCancelled, // the open was cancelled, or the store closed, before the records were read
        mediaReferencesUnreadable, // detail: what could not be read; the project opened without it
        entriesUnreadable, // detail: the record and what of it could not be read; opened without it
        unfinishedSave, // detail: the snapshot opened instead, or empty when none held a whole save
        partlyUnavailable, // detail: what was restored but cannot work here (unknown kinds, missing files)
        unsafeEntry, // detail: the path; a link, device, pipe or socket, or a way out of the bundle
        folderReplaced, // detail: the bundle path; it names another folder than the one opened
        newFolderReplaced, // detail: the new bundle's path; it named another folder while being filled
        notAProjectFolder, // detail: the bundle path; a file there, or a link that leads to no folder
        recordTooLarge, // detail: the path of a record over BundleEntry::maxRecordBytes
        recordTooLargeToSave, // detail: the record a save encoded and why an open would refuse it
        fileSystem, // detail: the file system's own description
        decoding, // detail: the decoder's own description
        encoding, // detail: the encoder's own description
    };

    Kind kind = Kind::loadFailed;
    QString detail;

    static ProjectError projectAlreadyExists(const QString& bundlePath);
    static ProjectError missingRequiredFile(const QString& fileName);
    static ProjectError noProjectURL() { return {Kind::noProjectURL, {}}; }
    // A failed file-system call on `path`, with the system's message.
    static ProjectError fileSystem(const QString& path, const std::error_code& error);
    static ProjectError fileSystem(const platform::FileError& error);

    QString description() const;
    // An open that did not happen for a reason the user already sees: another open still loading,
    // or the user's own cancel, which the window tells.
    bool isUnreportedOpenEnd() const { return kind == Kind::openInProgress || kind == Kind::openCancelled; }

    bool operator==(const ProjectError&) const = default;
};

} // namespace tessaroy::project
