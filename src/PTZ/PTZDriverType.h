// The camera protocols a PTZ driver can be asked for, stored by their raw names. Any thread.
#pragma once

#include "Platform/Json/RawValue.h"

#include <array>
#include <string_view>

namespace tessaroy::ptz {

enum class PTZDriverType { viscaOverIP, onvif, ndi };

constexpr std::array<platform::RawValue<PTZDriverType>, 3> rawValueTable(PTZDriverType)
{
    return {{{PTZDriverType::viscaOverIP, "VISCA over IP"}, {PTZDriverType::onvif, "ONVIF"},
        {PTZDriverType::ndi, "NDI"}}};
}

constexpr std::string_view description(PTZDriverType type)
{
    switch (type) {
    case PTZDriverType::viscaOverIP:
        return "Sony VISCA protocol over UDP/TCP";
    case PTZDriverType::onvif:
        return "ONVIF-compliant cameras";
    case PTZDriverType::ndi:
        return "NDI PTZ cameras";
    }
    return {};
}

} // namespace tessaroy::ptz
