/*
 * Builds the error values a decoder's owner receives, each with a domain, a number and a ready
 * text. The number has meaning only together with its domain, because the three domains number
 * their errors independently.
 */
#include "Video/VideoDecoderError.h"

#include <fmt/format.h>

namespace tessaroy::video {

namespace {

std::string descriptionOf(VideoDecoderError::Code code)
{
    switch (code) {
    case VideoDecoderError::Code::failedToLoadVideoTrack:
        return std::string(platform::mediaErrorText(platform::MediaError::noVideoTrack));
    case VideoDecoderError::Code::failedToStartReading:
        return "Failed to start reading";
    case VideoDecoderError::Code::missingFormatDescription:
        return "Missing format description";
    }
    // Reached only for a value outside the enumeration, which gets an empty text.
    return {};
}

} // namespace

VideoDecoderError::VideoDecoderError(Domain domain, int code, std::string description)
    : domain_(domain)
    , code_(code)
    , description_(std::move(description))
{
}

VideoDecoderError VideoDecoderError::of(Code code)
{
    return {Domain::videoDecoder, int(code), descriptionOf(code)};
}

VideoDecoderError VideoDecoderError::decodeFrameFailed(int status)
{
    return {Domain::status, status, fmt::format("DecodeFrame failed: {}", status)};
}

VideoDecoderError VideoDecoderError::of(platform::MediaError error)
{
    // A missing track is reported under the decoder's own domain with code -1, so owners see one
    // error whichever layer noticed it.
    if (error == platform::MediaError::noVideoTrack)
        return of(Code::failedToLoadVideoTrack);
    return {Domain::media, int(error), std::string(platform::mediaErrorText(error))};
}

} // namespace tessaroy::video
