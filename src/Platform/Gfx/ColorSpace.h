// The colour description of a YCbCr picture: which matrix and which range. Plain value types.
#pragma once

namespace tessaroy::platform {

enum class YCbCrMatrix {
    unspecified,
    bt601,
    bt709,
    bt2020,
};

enum class ColorRange {
    video,
    full,
};

} // namespace tessaroy::platform
