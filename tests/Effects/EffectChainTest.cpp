/*
 * Exercises an effect chain from three sides: editing it, identifying its state, and rendering
 * through it. Edits are checked by their effect on the list, the revision, the change
 * announcements and the cache signature. Rendering fills small grey textures with known levels, so
 * the expected pixels can be worked out by hand. The last tests cover the split between the main
 * thread, which edits, and render threads, which work from a snapshot and may be the last to hold
 * an effect.
 */
#include "Effects/EffectChain.h"
#include "Effects/EffectRegistry.h"
#include "Support/EventLoop.h"
#include "TestEffects.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace tessaroy;
using namespace tessaroy::effects;
using sample::Bgra;

namespace {

class EffectChainTest : public ::testing::Test {
protected:
    void SetUp() override { sample::registerTestEffects(); }

    // Static so that the captureless lambdas in the case tables can call it without a fixture
    // object.
    static SharedBaseVideoEffect fill(float level)
    {
        auto effect = makeEffect<sample::FillTestEffect>();
        effect->setParameterValue("level", level);
        return effect;
    }

    // Runs the chain on a 4x4 input of grey 100 and returns the result once the work is done.
    platform::SharedTexture run(const EffectChain& chain, platform::EffectTexturePool* pool = nullptr)
    {
        auto buffer = queue->makeCommandBuffer();
        auto result = chain.apply(input, *buffer, *device, pool);
        // The chain only encodes into the buffer; the pixels exist after the commit and the wait,
        // so callers may read the result at once.
        EXPECT_TRUE(buffer->commit());
        buffer->waitUntilCompleted();
        return result;
    }

    std::vector<std::string> names(const EffectChain& chain)
    {
        std::vector<std::string> list;
        for (const auto& effect : chain.effects.get())
            list.push_back(effect->name->toStdString());
        return list;
    }

    // Members are initialised in the order of declaration, so device has to stay above queue,
    // which is made from it.
    std::shared_ptr<platform::Device> device = platform::Device::systemDefault();
    std::shared_ptr<platform::CommandQueue> queue = device->makeCommandQueue();
    platform::SharedTexture input = sample::makeSolidTexture(4, 4, {100, 100, 100, 255});
};

// Every case starts from A, B, C and applies one edit. A list edit that is accepted advances the
// revision by one and announces twice, a parameter change advances it by one and announces once,
// and an opacity write announces once without touching the revision. Refused edits leave
// everything as it was.
TEST_F(EffectChainTest, EditsMoveTheListAndTheRevisionAsExpected)
{
    struct Case {
        const char* what;
        std::function<void(EffectChain&)> edit;
        std::vector<std::string> expected;
        std::uint64_t revisionAdvance;
        int announcements;
    };
    const std::vector<Case> cases = {
        {"add", [](EffectChain& c) { c.addEffect(fill(1)); }, {"A", "B", "C", "Test Fill"}, 1, 2},
        {"remove middle", [](EffectChain& c) { c.removeEffect(1); }, {"A", "C"}, 1, 2},
        {"remove at count", [](EffectChain& c) { c.removeEffect(3); }, {"A", "B", "C"}, 0, 0},
        {"remove at -1", [](EffectChain& c) { c.removeEffect(-1); }, {"A", "B", "C"}, 0, 0},
        {"remove all", [](EffectChain& c) { c.removeAllEffects(); }, {}, 1, 2},
        {"move {0} to 2", [](EffectChain& c) { c.moveEffect({0}, 2); }, {"B", "A", "C"}, 1, 2},
        {"move {2} to 0", [](EffectChain& c) { c.moveEffect({2}, 0); }, {"C", "A", "B"}, 1, 2},
        {"move {0,1} to end",
            [](EffectChain& c) {
                // 3 is the position after the last effect and is still valid; 4, used below, is
                // outside and makes the whole move a refused edit.
                c.moveEffect({0, 1}, 3);
            },
            {"C", "A", "B"}, 1, 2},
        {"move nothing", [](EffectChain& c) { c.moveEffect({1}, 1); }, {"A", "B", "C"}, 1, 2},
        {"move from outside", [](EffectChain& c) { c.moveEffect({3}, 0); }, {"A", "B", "C"}, 0, 0},
        {"move to outside", [](EffectChain& c) { c.moveEffect({0}, 4); }, {"A", "B", "C"}, 0, 0},
        {"effect parameter", [](EffectChain& c) { c.effects->at(0)->setParameterValue("level", 9); },
            {"A", "B", "C"}, 1, 1},
        {"direct opacity write", [](EffectChain& c) { c.opacity = 0.5f; }, {"A", "B", "C"}, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto chainHandle = EffectChain::make("Edits");
        EffectChain& chain = *chainHandle;
        for (const char* name : {"A", "B", "C"}) {
            auto effect = fill(1);
            // Named before it is added, while the chain is not yet observing it, so the renaming
            // has no part in the counts.
            effect->name = name;
            chain.addEffect(effect);
        }
        const std::uint64_t revision = chain.revision();
        const std::string signature = chain.cacheSignature();
        int announcements = 0;
        // Connected after the three adds so that only the tested edit is counted. The returned
        // subscription is kept in a variable for the length of the edit.
        auto subscription = chain.objectWillChange.connect([&] { ++announcements; });
        test.edit(chain);
        EXPECT_EQ(names(chain), test.expected);
        EXPECT_EQ(chain.revision(), revision + test.revisionAdvance);
        EXPECT_EQ(announcements, test.announcements);
        // Whatever is announced must also change the signature. The opacity write shows why the
        // revision alone is not enough: it stays put, yet the picture changes.
        EXPECT_EQ(chain.cacheSignature() != signature, test.announcements > 0);
    }
}

TEST_F(EffectChainTest, RemovedEffectsNoLongerAdvanceTheRevision)
{
    const auto chainHandle = EffectChain::make("Observed");
    EffectChain& chain = *chainHandle;
    auto effect = fill(1);
    chain.addEffect(effect);
    chain.addEffect(effect); // the same object twice is observed twice
    const std::uint64_t afterAdds = chain.revision();
    effect->setParameterValue("level", 3);
    // One parameter write advances the revision twice, once for each place the effect has in the
    // list.
    EXPECT_EQ(chain.revision(), afterAdds + 2);
    chain.removeAllEffects();
    const std::uint64_t afterRemove = chain.revision();
    effect->setParameterValue("level", 4);
    // Removal must end both observations; one left behind would advance the revision here.
    EXPECT_EQ(chain.revision(), afterRemove);
}

TEST_F(EffectChainTest, SignatureOfANewChainAndOfItsEffects)
{
    const auto chainHandle = EffectChain::make("Signed");
    EffectChain& chain = *chainHandle;
    const std::string empty = chain.cacheSignature();
    const auto firstColon = empty.find(':');
    // After the chain's own prefix come the revision 0, the enabled flag 1, the opacity 1.0 and an
    // empty effect part.
    EXPECT_EQ(empty.substr(firstColon), ":0:1:1.0:");
    EXPECT_NO_THROW((void)std::stoll(empty.substr(0, firstColon)));
    // The first chain is still alive here, so the prefix must tell apart two chains that exist
    // together with the same settings.
    EXPECT_NE(EffectChain::make("Other")->cacheSignature().substr(0, firstColon + 1),
        empty.substr(0, firstColon + 1));

    auto effect = fill(1);
    chain.addEffect(effect);
    chain.opacity = 0.75f;
    effect->isEnabled = false;
    // An effect adds its name, its enabled flag and its id. The revision is read from the chain,
    // so this test does not depend on how many steps the edits above took.
    const std::string expectedTail
        = fmt::format(":{}:1:0.75:Test Fill:0:{}", chain.revision(), effect->idText().toStdString());
    // Reusing the offset found on the empty chain relies on the prefix keeping its length through
    // edits.
    EXPECT_EQ(chain.cacheSignature().substr(firstColon), expectedTail);
}

TEST_F(EffectChainTest, DuplicateCopiesKindsValuesAndSwitchesWithNewIdentities)
{
    const auto chainHandle = EffectChain::make("Look");
    EffectChain& chain = *chainHandle;
    chain.isEnabled = false;
    chain.opacity = 0.25f;
    chain.addEffect(fill(42));
    auto off = fill(7);
    off->isEnabled = false;
    chain.addEffect(off);
    // Its kind is not in the registry, so it cannot be made anew and is missing from the copy. It
    // stands last, which keeps indices 0 and 1 matched between the two lists below.
    chain.addEffect(makeEffect<BaseVideoEffect>("Unregistered", EffectCategory::color, "x"));

    auto copy = chain.duplicate();
    EXPECT_EQ(copy->name.get(), "Look Copy");
    EXPECT_EQ(copy->duplicate()->name.get(), "Look Copy Copy");
    EXPECT_NE(copy->id(), chain.id());
    EXPECT_FALSE(copy->isEnabled.get());
    EXPECT_EQ(copy->opacity.get(), 0.25f);
    ASSERT_EQ(copy->effects->size(), 2u);
    // Counts the two effects added to the copy; the name, switch and opacity add nothing.
    EXPECT_EQ(copy->revision(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        const auto& original = chain.effects->at(index);
        const auto& twin = copy->effects->at(index);
        EXPECT_NE(twin->id(), original->id());
        EXPECT_EQ(twin->isEnabled.get(), original->isEnabled.get());
        // Unlike the JSON form, a duplicate carries parameter values over: 42 and 7 rather than
        // the default.
        EXPECT_EQ(twin->parameters->value("level").value, original->parameters->value("level").value);
    }
    EXPECT_EQ(chain.effects->size(), 3u);
}

TEST_F(EffectChainTest, HandsBackTheVeryInputWhenNothingIsApplied)
{
    struct Case {
        const char* what;
        std::function<void(EffectChain&)> setUp;
    };
    const std::vector<Case> cases = {
        {"no effects", [](EffectChain&) {}},
        {"chain disabled",
            [](EffectChain& c) {
                c.addEffect(fill(1));
                c.isEnabled = false;
            }},
        {"only disabled effects",
            [](EffectChain& c) {
                c.addEffect(fill(1));
                c.effects->at(0)->isEnabled = false;
            }},
        {"effects that yield nothing",
            [](EffectChain& c) { c.addEffect(makeEffect<sample::NoOutputTestEffect>()); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto chainHandle = EffectChain::make("Idle");
        EffectChain& chain = *chainHandle;
        test.setUp(chain);
        // Compares the handles, not the pixels: the caller must get the same texture object back,
        // with no copy made.
        EXPECT_EQ(run(chain), input);
    }
}

TEST_F(EffectChainTest, OpacityThresholdsAndTheBlend)
{
    struct Case {
        float opacity;
        // The enumerator shares its name with the fixture's input texture, so the outcome has to
        // be written Case::input, while a bare input means the texture.
        enum { input, processed, blended } expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Up to and including 0.001 the input is returned, from 0.999 on the processed picture, and in
    // between a blend. Values outside 0 to 1 fall to the nearer side. NaN compares false with
    // everything, so its outcome depends on how the thresholds are tested; it has to give the
    // input.
    const std::vector<Case> cases = {{0.0005f, Case::input}, {0.001f, Case::input}, {0.0015f, Case::blended},
        {0.5f, Case::blended}, {0.9985f, Case::blended}, {0.999f, Case::processed},
        {0.9995f, Case::processed}, {1.5f, Case::processed}, {-1.0f, Case::input}, {nan, Case::input}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.opacity);
        const auto chainHandle = EffectChain::make("Fade");
        EffectChain& chain = *chainHandle;
        chain.addEffect(fill(200));
        chain.opacity = test.opacity;
        auto result = run(chain);
        switch (test.expected) {
        case Case::input:
            EXPECT_EQ(result, input);
            break;
        case Case::processed:
            EXPECT_EQ(sample::pixelAt(*result, 3, 3), (Bgra {200, 200, 200, 255}));
            break;
        case Case::blended:
            // At opacity 0.0015 the blend is 100.15, which rounds to the input's own 100. Only the
            // different texture shows that a blend took place.
            EXPECT_NE(result, input);
            EXPECT_EQ(result->width(), input->width());
            EXPECT_EQ(result->pixelFormat(), input->pixelFormat());
            // Input grey 100 under a fill of 200: opacity 0.5 gives 100 + 100 * 0.5 = 150. These
            // locals need no braces only because this is the last label; C++ rejects a later case
            // that would jump past their initialisation.
            const int expected = int(std::lround(100 + 100 * double(test.opacity)));
            const Bgra pixel = sample::pixelAt(*result, 2, 1);
            EXPECT_NEAR(pixel[0], expected, 1);
            EXPECT_EQ(pixel[3], 255);
            break;
        }
    }
}

TEST_F(EffectChainTest, EachEffectRunsOnThePreviousResultInAPooledTexture)
{
    platform::EffectTexturePool pool(device);
    const auto chainHandle = EffectChain::make("Pooled");
    EffectChain& chain = *chainHandle;
    chain.addEffect(fill(10));
    chain.addEffect(fill(20));
    auto result = run(chain, &pool);
    // The second fill covers the first, so 20 shows that the last effect's output is the one
    // returned.
    EXPECT_EQ(sample::pixelAt(*result, 0, 0), (Bgra {20, 20, 20, 255}));
    EXPECT_EQ(pool.stats().poolCount, 1);
}

TEST_F(EffectChainTest, ARenderKeepsTheSnapshotItTookWhileTheChainIsEdited)
{
    const auto chainHandle = EffectChain::make("Live");
    EffectChain& chain = *chainHandle;
    auto effect = fill(50);
    chain.addEffect(effect);
    // Taken before the edits, so it must go on standing for one fill of level 50 at full opacity.
    const SharedEffectChainSnapshot held = chain.snapshot();

    effect->setParameterValue("level", 150);
    chain.addEffect(fill(250));
    chain.opacity = 0.5f;

    auto buffer = queue->makeCommandBuffer();
    // Both versions go into the same buffer after the edits, so an effect that was read live would
    // show up as 150 here.
    auto old = held->apply(input, *buffer, *device, nullptr);
    auto current = chain.apply(input, *buffer, *device);
    ASSERT_TRUE(buffer->commit());
    buffer->waitUntilCompleted();
    EXPECT_EQ(sample::pixelAt(*old, 1, 1), (Bgra {50, 50, 50, 255}));
    // The second fill of 250 hides the 150, and half opacity over the grey 100 input gives (100 +
    // 250) / 2 = 175.
    EXPECT_NEAR(sample::pixelAt(*current, 1, 1)[0], 175, 1);
    EXPECT_NE(held->cacheSignature, chain.cacheSignature());
}

TEST_F(EffectChainTest, RenderThreadsRunWhileTheMainThreadEdits)
{
    const auto chainHandle = EffectChain::make("Busy");
    EffectChain& chain = *chainHandle;
    chain.addEffect(fill(60));
    std::atomic<bool> stop {false};
    // The renderer only counts failures; the main thread judges the count after the join.
    std::atomic<int> wrongResults {0};
    std::thread renderer([&] {
        auto renderQueue = device->makeCommandQueue();
        while (!stop) {
            auto buffer = renderQueue->makeCommandBuffer();
            auto result = chain.apply(input, *buffer, *device);
            (void)chain.cacheSignature();
            (void)buffer->commit();
            buffer->waitUntilCompleted();
            if (!result || result->width() != 4)
                ++wrongResults;
        }
    });
    // The list grows to two and shrinks back to one in each pass, so the renderer does not meet an
    // empty chain. The opacity runs through 0, 0.5 and 1, which covers returning the input,
    // blending and returning the processed picture.
    for (int edit = 0; edit < 300; ++edit) {
        chain.addEffect(fill(float(edit % 255)));
        chain.effects->front()->setParameterValue("level", float(edit % 7));
        chain.opacity = float(edit % 3) / 2.0f;
        chain.removeEffect(0);
    }
    // Has to come before the join, since the renderer loops until it sees the flag.
    stop = true;
    renderer.join();
    EXPECT_EQ(wrongResults, 0);
}

TEST_F(EffectChainTest, AnEffectLastHeldByARenderThreadIsDeletedOnTheMainThread)
{
    struct ProbeEffect : sample::NoOutputTestEffect {
        std::function<void()> destroyed;
        // Calls the function unconditionally, so destroyed must be set on every probe: an empty
        // std::function would throw out of the destructor and end the program.
        ~ProbeEffect() override { destroyed(); }
    };
    // Both flags are declared before the chain, so they outlive it and whatever it still holds
    // when the probe's callback writes to them.
    std::atomic<bool> deleted {false};
    std::atomic<bool> deletedOnMainThread {false};
    const auto chainHandle = EffectChain::make("Probe");
    {
        auto probe = makeEffect<ProbeEffect>();
        probe->destroyed = [&] {
            // Written before deleted, so once the waiting loop sees deleted as true this answer is
            // already there.
            deletedOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            deleted = true;
        };
        chainHandle->addEffect(probe);
    }
    // The local handle ended with the block above. After the removal below, this snapshot is what
    // keeps the probe alive.
    SharedEffectChainSnapshot held = chainHandle->snapshot();
    chainHandle->removeAllEffects();
    // The snapshot is moved into the thread, not copied; a copy left here would keep the probe
    // alive past the reset.
    std::thread([held = std::move(held)]() mutable { held.reset(); }).join();
    // The thread has let go and been joined, but the deletion is only queued for the main thread.
    // It happens once spinUntil lets the event loop run.
    EXPECT_FALSE(deleted);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return deleted.load(); }));
    EXPECT_TRUE(deletedOnMainThread);
}

TEST_F(EffectChainTest, TheBlendOverATranslucentInputKeepsTheRightAlpha)
{
    // Premultiplied grey 50 at half alpha under an opaque grey 200, mixed half and half.
    const auto translucent = sample::makeSolidTexture(5, 3, {50, 50, 50, 128});
    const auto opaque = sample::makeSolidTexture(5, 3, {200, 200, 200, 255});
    auto buffer = queue->makeCommandBuffer();
    auto mixed = EffectChainSnapshot::blend(opaque, translucent, 0.5f, *buffer, *device);
    ASSERT_TRUE(buffer->commit());
    buffer->waitUntilCompleted();
    const Bgra pixel = sample::pixelAt(*mixed, 4, 2);
    // Colour gives (200 + 50) / 2 = 125 and alpha (255 + 128) / 2 = 191.5, so alpha is mixed like
    // the colours and not forced to opaque.
    EXPECT_NEAR(pixel[0], 125, 2);
    EXPECT_NEAR(pixel[3], 192, 2);
}

} // namespace
