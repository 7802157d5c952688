// The frame processor's errors, as values: a code with a fixed text, and for effectApplicationFailed
// the description of the failure it carries. A plain value; any thread.
#pragma once

#include <string>

namespace tessaroy::audio {

class ProcessingError {
public:
    enum class Code { effectApplicationFailed, metalDeviceUnavailable, textureCreationFailed, cancelled };

    explicit ProcessingError(Code code, std::string detail = {})
        : code_(code)
        , detail_(std::move(detail))
    {
    }

    Code code() const { return code_; }
    const std::string& detail() const { return detail_; }
    // The fixed text of the code, followed by the detail when there is one.
    std::string text() const;

    friend bool operator==(const ProcessingError&, const ProcessingError&) = default;

private:
    Code code_;
    std::string detail_;
};

} // namespace tessaroy::audio
