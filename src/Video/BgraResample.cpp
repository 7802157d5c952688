/*
 * Scales a BGRA picture bilinearly in fixed point. tapsFor works out once per axis which two
 * source samples each destination column or row mixes, and in what ratio. resampleBgra then blends
 * four source pixels per destination pixel from those tables and rounds the colour value once, at
 * the end.
 */
#include "Video/BgraResample.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tessaroy::video {

namespace {

// Where each destination column or row samples the source: the lower neighbour and the weight of the
// upper one in 1/256.
struct Tap {
    int index;
    int weight;
};

// Lines up pixel centres and clamps positions outside the source to its edge samples. Going from 2
// to 4, the positions -0.25, 0.25, 0.75 and 1.25 become {0, 0}, {0, 64}, {0, 192} and {1, 0}.
// sourceSize must be at least 1, or the clamp's bounds cross.
std::vector<Tap> tapsFor(int sourceSize, int destinationSize)
{
    std::vector<Tap> taps(static_cast<std::size_t>(destinationSize));
    const double step = double(sourceSize) / double(destinationSize);
    for (int i = 0; i < destinationSize; ++i) {
        const double position = std::clamp((i + 0.5) * step - 0.5, 0.0, double(sourceSize - 1));
        const int index = std::min(int(position), sourceSize - 1);
        taps[std::size_t(i)] = {index, int((position - index) * 256.0 + 0.5)};
    }
    return taps;
}

} // namespace

void resampleBgra(const platform::Texture& source, platform::Texture& destination)
{
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    const auto columns = tapsFor(sourceWidth, destination.width());
    const auto rows = tapsFor(sourceHeight, destination.height());
    for (int y = 0; y < destination.height(); ++y) {
        const Tap row = rows[std::size_t(y)];
        const std::uint8_t* top = source.row(row.index);
        // On the last source row the weight is 0, but the pointer must still name a real row.
        const std::uint8_t* bottom = source.row(std::min(row.index + 1, sourceHeight - 1));
        std::uint8_t* out = destination.mutableRow(y);
        for (int x = 0; x < destination.width(); ++x) {
            const Tap column = columns[std::size_t(x)];
            const std::size_t left = std::size_t(column.index) * 4;
            const std::size_t right = std::size_t(std::min(column.index + 1, sourceWidth - 1)) * 4;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                const int upper
                    = top[left + channel] * (256 - column.weight) + top[right + channel] * column.weight;
                const int lower = bottom[left + channel] * (256 - column.weight)
                    + bottom[right + channel] * column.weight;
                // The four weights add up to 65536, so a flat 200 becomes 13107200 and shifts back
                // to 200; even 255 * 65536 plus the rounding half fits an int.
                const int value = upper * (256 - row.weight) + lower * row.weight;
                out[std::size_t(x) * 4 + channel] = std::uint8_t((value + (1 << 15)) >> 16);
            }
        }
    }
}

} // namespace tessaroy::video
