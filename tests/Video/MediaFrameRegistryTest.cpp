#include "Video/MediaFrameRegistry.h"

#include "Platform/Gfx/Device.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using video::MediaFrameRegistry;

namespace {

platform::SharedTexture makeTexture()
{
    return *platform::Device::systemDefault()->makeTexture(
        {8, 8, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead, "frame"});
}

} // namespace

TEST(MediaFrameRegistry, OneProducerPerSourceAndTick)
{
    MediaFrameRegistry registry;
    const std::string key = "url:file:///a.mp4|effects:none";
    EXPECT_TRUE(registry.acquireFrameSlot(key, 10).produce);
    auto waiting = registry.acquireFrameSlot(key, 10);
    EXPECT_FALSE(waiting.produce);
    EXPECT_FALSE(waiting.shared);

    const auto texture = makeTexture();
    registry.publish(key, 10, texture);
    auto shared = registry.acquireFrameSlot(key, 10);
    EXPECT_FALSE(shared.produce);
    EXPECT_EQ(shared.shared, texture);

    // Cancelled, or published without a texture: nobody produces that tick any more.
    EXPECT_TRUE(registry.acquireFrameSlot(key, 11).produce);
    registry.cancelProduction(key, 11);
    EXPECT_FALSE(registry.acquireFrameSlot(key, 11).produce);
    EXPECT_TRUE(registry.acquireFrameSlot(key, 12).produce);
    registry.publish(key, 12, nullptr);
    auto empty = registry.acquireFrameSlot(key, 12);
    EXPECT_FALSE(empty.produce);
    EXPECT_FALSE(empty.shared);

    // Unknown sources and slots change nothing.
    registry.publish("never", 1, texture);
    registry.cancelProduction("never", 1);
    registry.cancelProduction(key, 99);
    EXPECT_EQ(registry.frameCount("never"), 0u);
    EXPECT_EQ(registry.sourceCount(), 1u);
}

TEST(MediaFrameRegistry, KeepsTheSixNewestHostTimesByValue)
{
    MediaFrameRegistry registry;
    const std::string key = "k";
    std::vector<platform::SharedTexture> held;
    for (std::uint64_t time : {3, 1, 6, 2, 5, 4}) {
        registry.acquireFrameSlot(key, time);
        held.push_back(makeTexture());
        registry.publish(key, time, held.back());
    }
    registry.acquireFrameSlot(key, 7);
    EXPECT_EQ(registry.frameCount(key), 7u);
    held.push_back(makeTexture());
    registry.publish(key, 7, held.back());
    EXPECT_EQ(registry.frameCount(key), 6u);
    // Host time 1 went first: asking for it again makes a new slot.
    EXPECT_TRUE(registry.acquireFrameSlot(key, 1).produce);
    EXPECT_EQ(registry.acquireFrameSlot(key, 2).shared, held[3]);
}

TEST(MediaFrameRegistry, HoldsFramesWeaklyAndDropsIdleKeys)
{
    MediaFrameRegistry registry(6, 1'000'000'000);
    auto texture = makeTexture();
    registry.acquireFrameSlot("old", 1'000);
    registry.publish("old", 1'000, texture);
    EXPECT_EQ(texture.use_count(), 1);
    texture.reset();
    EXPECT_FALSE(registry.acquireFrameSlot("old", 1'000).shared);

    // Every edit of a chain makes a new key; the old ones go once no tick asks for them.
    for (int edit = 0; edit < 50; ++edit) {
        const std::uint64_t time = 2'000'000'000ull + std::uint64_t(edit) * 100'000'000ull;
        registry.acquireFrameSlot("live", time);
        registry.acquireFrameSlot("edit " + std::to_string(edit), time);
    }
    EXPECT_LE(registry.sourceCount(), 16u);
    EXPECT_EQ(registry.frameCount("old"), 0u);
    EXPECT_GT(registry.frameCount("live"), 0u);
}

TEST(MediaFrameRegistry, ATextureTakenBackForRewritingIsNeverHandedOutAgain)
{
    MediaFrameRegistry registry;
    auto texture = makeTexture();
    registry.acquireFrameSlot("clip", 1'000);
    registry.publish("clip", 1'000, texture);

    // While a reader holds it, the producer may not have it back.
    auto reader = registry.acquireFrameSlot("clip", 1'000).shared;
    ASSERT_EQ(reader, texture);
    EXPECT_FALSE(registry.reclaim(texture));
    reader.reset();

    // Once taken back, a late reader of that tick gets nothing rather than a texture being rewritten.
    EXPECT_TRUE(registry.reclaim(texture));
    EXPECT_FALSE(registry.acquireFrameSlot("clip", 1'000).shared);
    EXPECT_EQ(texture.use_count(), 1);
}
