// The project bundles one store has open, each held by its folder's descriptor from open or create
// to close (so every file operation on it goes relative to the folder opened, wherever its path
// leads by then) and locked (flock), so another store, in this process or another, cannot open
// and save the same bundle. The kernel drops a lock when its holder dies, so a crash never leaves
// a bundle locked. Owned by the project store and used on its executor only.
#pragma once

#include "Platform/Files/DirectoryHandle.h"
#include "Project/ProjectError.h"

#include <QString>

#include <expected>
#include <map>

namespace tessaroy::project {

class BundleLocks {
public:
    BundleLocks() = default;
    BundleLocks(const BundleLocks&) = delete;
    BundleLocks& operator=(const BundleLocks&) = delete;

    // The bundle held open (BundleEntry::openRoot: a link at the path followed once) and locked.
    // Holding it already is success; another holder gives projectLocked.
    std::expected<const platform::DirectoryHandle*, ProjectError> acquire(const QString& bundle);
    // `folder`, which the caller has just made at the path, held and locked as the bundle's, so
    // nothing opens the path again. A bundle held already gives projectLocked; on failure the
    // caller keeps `folder`.
    std::expected<const platform::DirectoryHandle*, ProjectError> acquire(
        const QString& bundle, platform::DirectoryHandle&& folder);
    // No lock held is no error.
    void release(const QString& bundle);
    bool holds(const QString& bundle) const { return m_held.contains(bundle); }
    // The folder held for the bundle, or null when none is.
    const platform::DirectoryHandle* held(const QString& bundle) const;

private:
    std::map<QString, platform::DirectoryHandle> m_held;
};

} // namespace tessaroy::project
