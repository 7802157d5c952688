// The reading of the audio level panel: left, right and the program mix of the two. A plain value;
// any thread.
#pragma once

#include "Views/Switcher/AudioChannelLevel.h"

namespace tessaroy::views {

struct AudioLevelData {
    AudioChannelLevel left;
    AudioChannelLevel right;
    AudioChannelLevel program;

    static constexpr AudioLevelData silent() { return {}; }
    bool operator==(const AudioLevelData&) const = default;
};

} // namespace tessaroy::views
