/*
 * Maps each switch reason to a translated phrase, looked up under the "DecisionReason" context,
 * which translation files must match.
 */
#include "Views/Director/DecisionReasonText.h"

#include <QCoreApplication>

namespace tessaroy::views {

QString decisionReasonText(director::DirectorDecision::Reason reason)
{
    using Reason = director::DirectorDecision::Reason;
    // There is no default case, so a compiler that checks enum switches can point out a reason
    // added without a phrase.
    switch (reason) {
    case Reason::audioSwitch:
        return QCoreApplication::translate("DecisionReason", "Someone is speaking");
    case Reason::motionSwitch:
        return QCoreApplication::translate("DecisionReason", "Movement");
    case Reason::varietySwitch:
        return QCoreApplication::translate("DecisionReason", "For variety");
    case Reason::compositionSwitch:
        return QCoreApplication::translate("DecisionReason", "Better framing");
    case Reason::manualOverride:
        return QCoreApplication::translate("DecisionReason", "Switched by hand");
    case Reason::subjectLost:
        return QCoreApplication::translate("DecisionReason", "Subject lost");
    case Reason::scheduled:
        return QCoreApplication::translate("DecisionReason", "Scheduled");
    }
    // Reached only by a value none of the cases names; it shows the reason's raw value instead of
    // an empty text.
    return director::rawValue(reason);
}

} // namespace tessaroy::views
