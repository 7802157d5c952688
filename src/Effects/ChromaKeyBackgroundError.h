// Why a keyer background could not be set, with the texts shown to the user. Plain value type.
#pragma once

#include <string_view>

namespace tessaroy::effects {

enum class ChromaKeyBackgroundError {
    unreadableImage,
    unreadableVideo,
    videoUnavailable, // the pictures cannot be converted on this device
    superseded, // another background was chosen while this one was read
};

constexpr std::string_view chromaKeyBackgroundErrorText(ChromaKeyBackgroundError error)
{
    switch (error) {
    case ChromaKeyBackgroundError::unreadableImage:
        return "The file is not a picture that can be read.";
    case ChromaKeyBackgroundError::unreadableVideo:
        return "The file is not a video that can be read. It may be damaged or hold no pictures.";
    case ChromaKeyBackgroundError::videoUnavailable:
        return "The video cannot be played as a background.";
    case ChromaKeyBackgroundError::superseded:
        return "Another background was chosen meanwhile.";
    }
    return "The background could not be set.";
}

} // namespace tessaroy::effects
