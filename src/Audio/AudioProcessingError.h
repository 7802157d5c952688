// The audio engine's errors, as values: a code with a fixed text, and for processingFailed the
// description of the failure it carries. A plain value; any thread.
#pragma once

#include <string>

namespace tessaroy::audio {

class AudioProcessingError {
public:
    enum class Code {
        processingFailed,
        deviceUnavailable,
        formatConversionFailed,
        bufferCreationFailed,
        cancelled
    };

    explicit AudioProcessingError(Code code, std::string detail = {})
        : code_(code)
        , detail_(std::move(detail))
    {
    }
    static AudioProcessingError processingFailed(std::string detail)
    {
        return AudioProcessingError(Code::processingFailed, std::move(detail));
    }

    Code code() const { return code_; }
    // The carried description (processingFailed), or what went wrong in more detail; may be empty.
    const std::string& detail() const { return detail_; }
    // The fixed text of the code, followed by the detail when there is one.
    std::string text() const;

    friend bool operator==(const AudioProcessingError&, const AudioProcessingError&) = default;

private:
    Code code_;
    std::string detail_;
};

} // namespace tessaroy::audio
