// The one check every read, write and removal in a bundle goes through: what a project uses is a
// regular file or a real folder inside its bundle (or its snapshot folder), never a link, device,
// pipe or socket, and never reached through a link. A bundle comes from anyone, so a link there
// could lead the store to read, write or delete anything, and a pipe or an endless device would
// hold the store's thread forever. Blocking file work; stateless, any thread.
#pragma once

#include "Project/ProjectError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>

namespace tessaroy::project {

class BundleEntry {
public:
    enum class Type { file, folder };

    BundleEntry() = delete;

    // No record a save writes comes near this; a larger one is damage, refused like a torn one.
    static constexpr std::int64_t maxRecordBytes = std::int64_t(32) * 1024 * 1024;

    // Refuses `relative` (a path inside `root`) unless every folder on the way is a real folder
    // of `root`, its resolved path lies under `root`, and what is there is of `type`. Nothing
    // there passes, so it may be created.
    static std::expected<void, ProjectError> check(const QString& root, const QString& relative, Type type);
    // The bytes of the file at `relative`, checked as above, then opened name by name without
    // following a link or waiting on anything (so what was checked is what is read), and at most
    // maxRecordBytes long. The one way a record's bytes are read.
    static std::expected<QByteArray, ProjectError> read(const QString& root, const QString& relative);
};

} // namespace tessaroy::project
