/*
 * Formats discovery figures as five console lines: `print` writes what `lines` builds, and `lines`
 * uses `decimal` for the duration.
 */
#include "Devices/DiscoveryReport.h"

#include "Platform/Log/Console.h"

#include <fmt/format.h>

namespace tessaroy::devices {

std::string DiscoveryReport::decimal(double value)
{
    std::string text = fmt::format("{}", value);
    // fmt writes 1.0 as "1", so ".0" is added. A text with a point, an exponent ("1e+20"), "inf"
    // or "nan" holds one of these characters and stays as it is.
    if (text.find_first_of(".eni") == std::string::npos)
        text += ".0";
    return text;
}

std::vector<std::string> DiscoveryReport::lines(const DeviceDiscoveryStats& stats)
{
    // Converted to UTC first, because the "+0000" suffix is fixed text.
    const std::string last = stats.lastDiscoveryTime
        ? stats.lastDiscoveryTime->toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()
            + " +0000"
        : "Never";
    return {"Camera Detection Debug:", "- Total cameras: " + std::to_string(stats.totalCameraDevices),
        "- Connected cameras: " + std::to_string(stats.connectedCameraDevices), "- Last discovery: " + last,
        "- Discovery duration: " + decimal(stats.discoveryDuration) + "s"};
}

void DiscoveryReport::print(const DeviceDiscoveryStats& stats)
{
    for (const auto& line : lines(stats))
        platform::console(line);
}

} // namespace tessaroy::devices
