// The product-funnel milestones the application reports, by the names the receiver knows.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tessaroy::app {

enum class AppFunnelEventName {
    appLaunched,
    firstInputAdded,
    firstSwitchCompleted,
    overlayAdded,
    recordingCompleted,
};

inline constexpr std::array allAppFunnelEventNames {AppFunnelEventName::appLaunched,
    AppFunnelEventName::firstInputAdded, AppFunnelEventName::firstSwitchCompleted,
    AppFunnelEventName::overlayAdded, AppFunnelEventName::recordingCompleted};

QString rawValue(AppFunnelEventName name);
// Exactly the five raw values, letter case included.
std::optional<AppFunnelEventName> appFunnelEventName(QStringView rawValue);

} // namespace tessaroy::app
