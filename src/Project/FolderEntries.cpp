#include "Project/FolderEntries.h"

#include "Project/ProjectBundle.h"

namespace tessaroy::project {

namespace fs = std::filesystem;

std::expected<FolderEntries::Entries, ProjectError> FolderEntries::list(const QString& folder)
{
    std::error_code error;
    Entries entries;
    // The range-for form of the iterator throws when reading the next entry fails.
    fs::directory_iterator entry(ProjectBundle::fileSystemPath(folder), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error))
        entries.push_back(*entry);
    if (error)
        return std::unexpected(ProjectError::fileSystem(folder, error));
    return entries;
}

} // namespace tessaroy::project
