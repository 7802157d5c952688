// Why the director switched, in the words an operator reads ("Someone is speaking", "Better
// framing"). A free function; main thread.
#pragma once

#include "Director/Model/DirectorDecision.h"

#include <QString>

namespace tessaroy::views {

QString decisionReasonText(director::DirectorDecision::Reason reason);

} // namespace tessaroy::views
