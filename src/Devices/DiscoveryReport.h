// The console report of the last discovery's figures, shared by the camera lists. Stateless.
#pragma once

#include "Devices/DeviceDiscoveryStats.h"

#include <string>
#include <vector>

namespace tessaroy::devices {

class DiscoveryReport {
public:
    // "Camera Detection Debug:", totals, connected, last discovery (UTC) or "Never", duration.
    static std::vector<std::string> lines(const DeviceDiscoveryStats& stats);
    // Writes each line to the console.
    static void print(const DeviceDiscoveryStats& stats);
    // The shortest text that reads back as the number, always with a fraction ("1.0", "0.25").
    static std::string decimal(double value);
};

} // namespace tessaroy::devices
