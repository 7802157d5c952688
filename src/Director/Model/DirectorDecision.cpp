#include "Director/Model/DirectorDecision.h"

namespace tessaroy::director {

QString rawValue(DirectorDecision::Reason reason)
{
    using Reason = DirectorDecision::Reason;
    switch (reason) {
    case Reason::audioSwitch:
        return QStringLiteral("audioSwitch");
    case Reason::motionSwitch:
        return QStringLiteral("motionSwitch");
    case Reason::varietySwitch:
        return QStringLiteral("varietySwitch");
    case Reason::compositionSwitch:
        return QStringLiteral("compositionSwitch");
    case Reason::manualOverride:
        return QStringLiteral("manualOverride");
    case Reason::subjectLost:
        return QStringLiteral("subjectLost");
    case Reason::scheduled:
        return QStringLiteral("scheduled");
    }
    return {};
}

} // namespace tessaroy::director
