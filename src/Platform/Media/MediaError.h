// Errors of media files and playback, as values with fixed texts. A media file is untrusted input: any
// of these ends that one source, never the program. Plain value type.
#pragma once

#include <string_view>

namespace tessaroy::platform {

// MediaFileInput reports notARegularFile and openFailed; MediaContainer passes these on and adds
// notALocalFile and readFailed. A new value also needs a case in mediaErrorText, or it gets the
// general text.
enum class MediaError {
    notALocalFile,
    notARegularFile,
    openFailed,
    noVideoTrack,
    decoderUnavailable,
    readFailed,
    decodeFailed,
    unsupportedPixelFormat,
    notAnImage,
    pictureTooLarge,
    pictureTooLargeToDecode,
};

// The views point at string literals, so they stay valid for the whole run and can be kept without
// copying.
constexpr std::string_view mediaErrorText(MediaError error)
{
    // There is no default case, which lets a compiler warn about an enumerator that has no text.
    switch (error) {
    case MediaError::notALocalFile:
        return "The media is not a local file.";
    case MediaError::notARegularFile:
        return "The media is not a regular file (it is a pipe, a device or a folder), so it was not read.";
    case MediaError::openFailed:
        return "The file could not be opened as media. It may be damaged or of an unknown kind.";
    case MediaError::noVideoTrack:
        return "Failed to load video track";
    case MediaError::decoderUnavailable:
        return "No decoder for the media in this file is available.";
    case MediaError::readFailed:
        return "The media file could not be read to its end. It may be damaged.";
    case MediaError::decodeFailed:
        return "The media in this file could not be decoded. It may be damaged.";
    case MediaError::unsupportedPixelFormat:
        return "The video in this file uses a picture format that cannot be shown.";
    case MediaError::notAnImage:
        return "The file is not an image that can be shown.";
    case MediaError::pictureTooLarge:
        // The limit is spelled out in the text, so the two must change together.
        return "The picture is larger than 16384 pixels on a side, the most a picture can have here.";
    case MediaError::pictureTooLargeToDecode:
        return "The picture is too large to be decoded in this image format.";
    }
    // Reached only by a number cast to MediaError that matches none of the enumerators.
    return "Unknown media error.";
}

} // namespace tessaroy::platform
