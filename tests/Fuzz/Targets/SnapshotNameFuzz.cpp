// The names of the folders in a bundle's ".versions": a name read as a snapshot has a number
// that is a number, and its number and time make the same snapshot again.
#include "Project/VersionSnapshots.h"
#include "Targets/FuzzCheck.h"

namespace tessaroy::fuzz {

void fuzzSnapshotName(Bytes input)
{
    const QString name
        = QString::fromUtf8(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));
    const auto parsed = project::VersionSnapshots::parseSnapshotName(name);
    if (!parsed)
        return;
    fuzzCheck(parsed->second >= 0, "a snapshot number is not negative");
    const QString again = project::VersionSnapshots::snapshotName(parsed->second, parsed->first);
    fuzzCheck(project::VersionSnapshots::parseSnapshotName(again) == parsed,
        "a snapshot's number and time make the same snapshot again");
}

} // namespace tessaroy::fuzz
