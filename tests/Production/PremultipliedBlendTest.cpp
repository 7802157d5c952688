// The vector blend against the plain one, word for word, over random spans: every opacity from clear to
// full, lengths that leave a tail after the vectors, starts off the vector alignment, and sources both
// premultiplied and not (channels above alpha, alpha 0 with colour), which only the clamp and the
// alpha-0 rule keep in range; alphas mixed pixel by pixel or in runs, so whole vectors are clear or solid.
#include "Production/PremultipliedBlend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tessaroy;

namespace {

std::vector<std::uint32_t> randomPixels(
    std::mt19937& random, int count, bool premultiplied, bool inRuns = false)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count));
    std::uint32_t draw = random();
    int runLeft = 0;
    for (std::uint32_t& pixel : pixels) {
        // Alpha 0 and 255 often, as keyed-out and solid parts are.
        if (!inRuns || runLeft-- == 0) {
            draw = random();
            runLeft = int(random() % 20);
        }
        const std::uint32_t alpha = draw % 4 == 0 ? 0 : draw % 4 == 1 ? 255 : (draw >> 8) & 0xff;
        pixel = alpha << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t channel = random() & 0xff;
            pixel |= (premultiplied ? channel * alpha / 255 : channel) << shift;
        }
    }
    return pixels;
}

TEST(PremultipliedBlendTest, TheVectorLoopGivesThePlainLoopsWords)
{
    std::mt19937 random(43);
    for (const bool premultiplied : {true, false})
        for (const unsigned opacity : {0u, 1u, 77u, 128u, 255u, 256u})
            for (const int count : {1, 7, 8, 9, 31, 203})
                for (const int offset : {0, 3})
                    for (const bool inRuns : {false, true}) {
                        const auto source = randomPixels(random, count + offset, premultiplied, inRuns);
                        const auto below = randomPixels(random, count + offset, true);
                        auto plain = below;
                        auto fast = below;
                        production::blendPremultipliedOverPlain(
                            source.data() + offset, plain.data() + offset, count, opacity);
                        production::blendPremultipliedOver(
                            source.data() + offset, fast.data() + offset, count, opacity);
                        ASSERT_EQ(fast, plain)
                            << "opacity " << opacity << ", " << count << " pixels from " << offset
                            << (premultiplied ? "" : ", not premultiplied") << (inRuns ? ", in runs" : "");
                    }
}

} // namespace
