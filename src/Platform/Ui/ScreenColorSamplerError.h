// Why no colour could be picked from the screen, with the text shown to the user. Plain value type.
#pragma once

#include <string_view>

namespace tessaroy::platform {

enum class ScreenColorSamplerError {
    // Neither the X11 screen nor the desktop portal offers picking here.
    unavailable,
    // The desktop portal refused or failed the request.
    portalFailed,
};

constexpr std::string_view screenColorSamplerErrorText(ScreenColorSamplerError error)
{
    switch (error) {
    case ScreenColorSamplerError::unavailable:
        return "Picking a colour from the screen is not available on this desktop.";
    case ScreenColorSamplerError::portalFailed:
        return "The desktop did not let a colour be picked from the screen.";
    }
    return "No colour could be picked from the screen.";
}

} // namespace tessaroy::platform
