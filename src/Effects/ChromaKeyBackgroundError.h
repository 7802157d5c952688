// Why a keyer background could not be set, with the texts shown to the user. Plain value type.
#pragma once

#include <string_view>

namespace tessaroy::effects {

enum class ChromaKeyBackgroundError {
    unreadableImage,
    videoUnavailable,
};

constexpr std::string_view chromaKeyBackgroundErrorText(ChromaKeyBackgroundError error)
{
    switch (error) {
    case ChromaKeyBackgroundError::unreadableImage:
        return "The file is not a picture that can be read.";
    case ChromaKeyBackgroundError::videoUnavailable:
        return "The video cannot be played as a background.";
    }
    return "The background could not be set.";
}

} // namespace tessaroy::effects
