// Brings the numbers of records read from disk into the ranges the model works in: a bundle or a
// setting anyone may have edited must not hand an opacity of -7.5, a negative duration or a level
// of 1e9 to the engines. Out-of-range values are clamped, values that are not numbers take their
// defaults. Stateless; any thread.
#pragma once

#include "Project/ProjectBundle.h"
#include "Project/RecentProject.h"

namespace tessaroy::project {

class ProjectValueRanges {
public:
    ProjectValueRanges() = delete;

    static constexpr double maximumLevel = 2.0;

    static void clamp(BundleRecords& records);
    static void clamp(RecentProject& project);
};

} // namespace tessaroy::project
