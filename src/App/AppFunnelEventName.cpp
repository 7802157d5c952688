/*
 * Converts between the event enumerators and their text names, with rawValue() as the only table,
 * so both directions stay in step.
 */
#include "App/AppFunnelEventName.h"

namespace tessaroy::app {

QString rawValue(AppFunnelEventName name)
{
    switch (name) {
    case AppFunnelEventName::appLaunched:
        return QStringLiteral("app_launched");
    case AppFunnelEventName::firstInputAdded:
        return QStringLiteral("first_input_added");
    case AppFunnelEventName::firstSwitchCompleted:
        return QStringLiteral("first_switch_completed");
    case AppFunnelEventName::overlayAdded:
        return QStringLiteral("overlay_added");
    case AppFunnelEventName::recordingCompleted:
        return QStringLiteral("recording_completed");
    }
    // Reached only by a value outside the enumerators, which gives a null string.
    return {};
}

std::optional<AppFunnelEventName> appFunnelEventName(QStringView text)
{
    // An enumerator left out of the array would have a name but never be recognised.
    for (const AppFunnelEventName name : allAppFunnelEventNames) {
        if (rawValue(name) == text)
            return name;
    }
    return std::nullopt;
}

} // namespace tessaroy::app
