// Advisory locks (flock) on the project bundles one store has open, so another store, in this
// process or another, cannot open and save the same bundle. The kernel drops a lock when its
// holder dies, so a crash never leaves a bundle locked. Owned by the project store and used on
// its executor only.
#pragma once

#include "Project/ProjectError.h"

#include <QMap>
#include <QString>

#include <expected>

namespace tessaroy::project {

class BundleLocks {
public:
    BundleLocks() = default;
    BundleLocks(const BundleLocks&) = delete;
    BundleLocks& operator=(const BundleLocks&) = delete;
    ~BundleLocks();

    // Holding it already is success; another holder gives projectLocked.
    std::expected<void, ProjectError> acquire(const QString& bundle);
    // No lock held is no error.
    void release(const QString& bundle);
    bool holds(const QString& bundle) const { return m_descriptors.contains(bundle); }

private:
    QMap<QString, int> m_descriptors;
};

} // namespace tessaroy::project
