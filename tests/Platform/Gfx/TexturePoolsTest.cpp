/*
 * Checks how three stores recycle graphics memory: effect textures kept in rings, a heap with room
 * for three textures, and pixel buffers under a fixed limit. In the ring and pixel buffer tests,
 * memory may come round again only once nothing outside the pool refers to it. Those tests
 * therefore keep or drop shared handles on purpose and compare addresses afterwards, while stats()
 * confirms what was created, refused or evicted. The heap test watches instead when a request
 * replaces the heap.
 */
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/PixelBufferPool.h"
#include "Platform/Gfx/TextureHeapPool.h"

#include <gtest/gtest.h>

#include <set>

#include <QImage>

using namespace tessaroy::platform;

namespace {

const TextureUsage readWrite = TextureUsage::shaderRead | TextureUsage::shaderWrite;

} // namespace

TEST(EffectTexturePool, RingOfThreeReusedOnlyOnceReleased)
{
    EffectTexturePool pool(Device::systemDefault());
    EXPECT_EQ(pool.stats(), EffectTexturePoolStats {});
    EXPECT_EQ(EffectTexturePool::key(1920, 1080, PixelFormat::bgra8Unorm), "1920x1080x80");

    // Released between requests: 0, 1, 2, then 0 again.
    std::vector<Texture*> seen;
    // The returned handle dies at the end of the statement, so the texture is free before the next
    // request; only its raw address is kept. A free texture is not taken again at once: the ring
    // first goes through all three.
    for (int i = 0; i < 4; ++i)
        seen.push_back(pool.acquire(64, 36, PixelFormat::bgra8Unorm).get());
    EXPECT_EQ(seen[3], seen[0]);
    EXPECT_EQ(std::set<Texture*>(seen.begin(), seen.end()).size(), 3u);
    // The fifth request lands on slot 1, as its label shows. Held from here on, it is the one
    // texture in use below, while bytes still counts the whole ring.
    auto first = pool.acquire(64, 36, PixelFormat::bgra8Unorm);
    EXPECT_EQ(first->label(), "EffectPool 64x36 #1");
    EXPECT_TRUE(hasUsage(first->usage(), TextureUsage::renderTarget));
    EXPECT_EQ(pool.stats().poolCount, 1);
    EXPECT_EQ(pool.stats().textureCount, 3);
    EXPECT_EQ(pool.stats().texturesInUse, 1);
    EXPECT_EQ(pool.stats().bytes, 3 * first->allocatedSize());

    // Held: a fourth request gets a new texture, never one still held; past the limit, nothing.
    std::vector<SharedTexture> held {first};
    // Starts at 1 because `first` is already held. The order of `held` is #1, #2, #0, and then #3,
    // the first texture made beyond the usual three.
    for (int i = 1; i < EffectTexturePool::maximumRingSize; ++i) {
        auto texture = pool.acquire(64, 36, PixelFormat::bgra8Unorm);
        ASSERT_TRUE(texture);
        for (const auto& other : held)
            ASSERT_NE(texture, other);
        held.push_back(texture);
    }
    EXPECT_EQ(held[3]->label(), "EffectPool 64x36 #3");
    EXPECT_EQ(pool.acquire(64, 36, PixelFormat::bgra8Unorm), nullptr);
    EXPECT_EQ(pool.stats().refusedCount, 1u);
    // Only the address is kept, so erasing the handle really releases the texture. With every
    // other one held, the next request can be met by this one alone.
    Texture* released = held[5].get();
    held.erase(held.begin() + 5);
    EXPECT_EQ(pool.acquire(64, 36, PixelFormat::bgra8Unorm).get(), released);

    // Another size or another format is another ring.
    auto other = pool.acquire(32, 32, PixelFormat::bgra8Unorm);
    auto otherFormat = pool.acquire(32, 32, PixelFormat::rgba16Float);
    EXPECT_EQ(other->label(), "EffectPool 32x32 #0");
    EXPECT_EQ(otherFormat->pixelFormat(), PixelFormat::rgba16Float);
    // One ring for 64x36 and two for 32x32, one per format.
    EXPECT_EQ(pool.stats().poolCount, 3);

    // Clear forgets the rings; held textures stay usable.
    pool.clear();
    EXPECT_EQ(pool.stats().textureCount, 0);
    EXPECT_EQ(held[0]->width(), 64);
    EXPECT_NE(pool.acquire(64, 36, PixelFormat::bgra8Unorm), held[0]);
}

TEST(EffectTexturePool, AnImageOfAPooledTextureKeepsItOutOfTheRing)
{
    EffectTexturePool pool(Device::systemDefault());
    auto texture = pool.acquire(16, 16, PixelFormat::bgra8Unorm);
    const Texture* shown = texture.get();
    QImage image = texture->toImage(); // what a monitor shows
    texture.reset();
    // Six requests go round a ring of three twice, so the texture would come up if the image did
    // not hold it.
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(pool.acquire(16, 16, PixelFormat::bgra8Unorm).get(), shown);
    image = QImage();
    bool returned = false;
    // One full round reaches the released texture wherever the ring's turn stands.
    for (int i = 0; i < 3; ++i)
        returned = returned || pool.acquire(16, 16, PixelFormat::bgra8Unorm).get() == shown;
    EXPECT_TRUE(returned);
}

TEST(EffectTexturePool, EvictsIdleRingsAndRemembersKindsItCannotMake)
{
    // The 3 is the number of ticks a ring may go without a request. The 16x16 ring gets none and
    // is gone after the loop; the 8x8 ring is asked for after each tick.
    EffectTexturePool pool(Device::systemDefault(), 3);
    pool.acquire(16, 16, PixelFormat::bgra8Unorm);
    pool.acquire(8, 8, PixelFormat::bgra8Unorm);
    for (int tick = 0; tick < 3; ++tick) {
        pool.tick();
        pool.acquire(8, 8, PixelFormat::bgra8Unorm); // keeps this one alive
    }
    EXPECT_EQ(pool.stats().poolCount, 1);
    EXPECT_EQ(pool.stats().evictedPoolCount, 1u);

    // A width of zero yields no texture, yet the kind is remembered: the pool count rises from 1
    // to 2 while the texture count stays at the three of the 8x8 ring.
    EXPECT_EQ(pool.acquire(0, 10, PixelFormat::bgra8Unorm), nullptr);
    EXPECT_EQ(pool.stats().poolCount, 2);
    EXPECT_EQ(pool.stats().textureCount, 3);
}

TEST(TextureHeapPool, OneHeapPerKindWithRoomForThree)
{
    // Unlike the effect pool's key, this one ends with the usage, so the same size and format with
    // another usage is another kind.
    EXPECT_EQ(TextureHeapPool::key(1920, 1080, PixelFormat::bgra8Unorm, readWrite), "1920x1080-80-3");
    TextureHeapPool pool(Device::systemDefault());
    EXPECT_EQ(pool.heap(), nullptr);
    pool.ensureHeap(1920, 1080, PixelFormat::bgra8Unorm, readWrite);
    auto heap = pool.heap();
    ASSERT_TRUE(heap);
    pool.ensureHeap(1920, 1080, PixelFormat::bgra8Unorm, readWrite);
    EXPECT_EQ(pool.heap(), heap);

    const TextureDescriptor output {1920, 1080, PixelFormat::bgra8Unorm, readWrite, {}};
    std::vector<SharedTexture> ring;
    for (int i = 0; i < 3; ++i)
        ring.push_back(heap->makeTexture(output).value());
    // The fourth texture finds no room. Dropping one of the three gives its room back to the same
    // heap.
    EXPECT_EQ(heap->makeTexture(output).error(), GfxError::heapFull);
    ring.pop_back();
    EXPECT_TRUE(heap->makeTexture(output));

    // Each row differs from the one before in a single property: width, height, format, then
    // usage. Any one of them alone must bring a new heap.
    struct Change {
        int width, height;
        PixelFormat format;
        TextureUsage usage;
    } changes[] = {{1280, 1080, PixelFormat::bgra8Unorm, readWrite},
        {1280, 720, PixelFormat::bgra8Unorm, readWrite}, {1280, 720, PixelFormat::rgba16Float, readWrite},
        {1280, 720, PixelFormat::rgba16Float, TextureUsage::shaderRead}};
    for (const Change& change : changes) {
        auto before = pool.heap();
        pool.ensureHeap(change.width, change.height, change.format, change.usage);
        EXPECT_NE(pool.heap(), before);
    }
    // Textures of the replaced heap stay valid.
    EXPECT_EQ(ring[0]->width(), 1920);
}

TEST(PixelBufferPool, HeldBuffersAreNeverHandedOutAgain)
{
    auto pool = PixelBufferPool::make(PixelBufferFormat::nv12VideoRange, 64, 48, 3).value();
    auto a = pool->makePixelBuffer().value();
    // The address identifies the buffer later, after `a` itself has been moved away.
    const std::uint8_t* memoryOfA = a->plane(0).data;
    auto b = pool->makePixelBuffer().value();
    EXPECT_NE(b->plane(0).data, memoryOfA);

    // A texture over a published buffer's plane keeps it out of the pool.
    auto luma = Texture::wrapPlane(SharedPixelBuffer(std::move(a)), 0, PixelFormat::r8Unorm).value();
    // The third and last buffer: `a` lives on through `luma`, and `b` and `c` are held, so the
    // next request fails.
    auto c = pool->makePixelBuffer().value();
    EXPECT_NE(c->plane(0).data, memoryOfA);
    EXPECT_EQ(pool->makePixelBuffer().error(), GfxError::poolExhausted);
    EXPECT_EQ(pool->stats(),
        (PixelBufferPoolStats {
            3, 3, 3 * PixelBuffer::layoutFor(PixelBufferFormat::nv12VideoRange, 64, 48)->byteCount, 1}));

    luma.reset();
    auto reused = pool->makePixelBuffer().value();
    EXPECT_EQ(reused->plane(0).data, memoryOfA);
    EXPECT_EQ(reused->width(), 64);
    // NV12 stores colour at half the width, so 64 becomes 32.
    EXPECT_EQ(reused->plane(1).width, 32);

    b.reset();
    // Only `b` is free at this point. The flush drops it and leaves `c` and `reused`, hence 2.
    pool->flush();
    EXPECT_EQ(pool->stats().bufferCount, 2);
    // Buffers may outlive their pool.
    pool.reset();
    // Writes to the memory itself, since a live handle alone would not show that the bytes outlast
    // the pool.
    c->mutablePlane(0).data[0] = 1;
}
