// What ends a VideoDecoder pass or a failed sample, as its owner is told: the decoder's own failures with
// their codes, a status of the decoding library, or the media layer's error passed on as it is. Plain
// value type.
#pragma once

#include "Platform/Media/MediaError.h"

#include <string>

namespace tessaroy::video {

class VideoDecoderError {
public:
    enum class Domain {
        videoDecoder,
        status,
        media,
    };
    enum class Code {
        failedToLoadVideoTrack = -1,
        failedToStartReading = -3,
        missingFormatDescription = -4,
    };

    static VideoDecoderError of(Code code);
    // One sample the decoder refused; `status` is the library's.
    static VideoDecoderError decodeFrameFailed(int status);
    static VideoDecoderError of(platform::MediaError error);

    Domain domain() const { return domain_; }
    int code() const { return code_; }
    const std::string& description() const { return description_; }

    bool operator==(const VideoDecoderError&) const = default;

private:
    VideoDecoderError(Domain domain, int code, std::string description);

    Domain domain_;
    int code_;
    std::string description_;
};

} // namespace tessaroy::video
