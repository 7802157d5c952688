// What the director panel's buttons do, each run as a task of its own that outlives the panel:
// the follow button looks at the follow flag when it runs, stops following when set and otherwise
// follows the source's first subject (none: nothing happens); the home button drops a refusal,
// such as a camera without a PTZ link. Free functions; main thread.
#pragma once

#include "Platform/Runtime/Task.h"

#include <QString>

namespace tessaroy::director {
class AIEngineerViewModel;
}

namespace tessaroy::views {

QCoro::Task<> toggleFollow(director::AIEngineerViewModel& viewModel, QString sourceID);
QCoro::Task<> goHome(director::AIEngineerViewModel& viewModel, QString sourceID);

} // namespace tessaroy::views
