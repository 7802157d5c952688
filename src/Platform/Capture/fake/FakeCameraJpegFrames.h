// The synthetic camera's MJPEG frames, made cheap: its frames differ only in where the moving bar
// stands and in the counter along the top, so each bar position's picture is encoded once, with a
// restart marker after every row of blocks, and a later frame of that position is the stored one
// with its top rows, the counter's, encoded anew and spliced in. The decoder sees an ordinary
// baseline JPEG, byte for byte what encoding the whole picture would give. One per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace tessaroy::platform {

class FakeCameraJpegFrames {
public:
    // The JPEG of `bgra`, a picture whose rows below `changingRows` are those of every picture with
    // the same `background`, into `out`; empty when it could not be encoded.
    void encode(std::vector<uint8_t>& out, const std::vector<uint8_t>& bgra, int32_t width, int32_t height,
        int32_t changingRows, uint64_t background);

private:
    struct Size {
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const Size&) const = default;
    };

    Size m_size;
    std::map<uint64_t, std::vector<uint8_t>> m_stored;
    std::size_t m_storedBytes = 0;
    std::vector<uint8_t> m_top;
};

} // namespace tessaroy::platform
