// The direct entries of a folder, read whole before anyone looks at them, so a failure part way
// through the listing is an error value rather than an exception out of a loop. Blocking file
// work; stateless, any thread.
#pragma once

#include "Project/ProjectError.h"

#include <QString>

#include <expected>
#include <filesystem>
#include <vector>

namespace tessaroy::project {

class FolderEntries {
public:
    using Entries = std::vector<std::filesystem::directory_entry>;

    FolderEntries() = delete;

    // In the order the system lists them, hidden entries included.
    static std::expected<Entries, ProjectError> list(const QString& folder);
};

} // namespace tessaroy::project
