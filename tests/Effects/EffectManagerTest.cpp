/*
 * Drives the effect manager as a user of the two output buses and of freely named source keys
 * would. Chains are looked up by key, filled by effect name, copied between keys, replaced by
 * presets and then run on a small grey texture. Where a chain is swapped for another object or
 * kept in place matters to holders of old handles, so several tests compare handles as well as
 * contents. Log texts are part of what is checked, and running is tested in blocking, callback and
 * coroutine form.
 */
#include "Effects/EffectManager.h"
#include "Effects/EffectRegistry.h"
#include "TestEffects.h"

#include "Platform/Log/LogCapture.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <condition_variable>
#include <limits>
#include <mutex>

using namespace tessaroy;
using namespace tessaroy::effects;
using sample::Bgra;

namespace {

class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample::registerTestEffects();
        // The kinds the preset chains name, standing in for the built-in effects.
        for (const char* name :
            {"Vintage Film", "Color Adjustment", "Black & White", "Chromatic Aberration", "Digital Glitch"}) {
            // The lambda keeps only the pointer. That is enough because the names are string
            // literals, which live as long as the program, while the registry outlasts this
            // function.
            EffectRegistry::shared().add(name, typeid(sample::FillTestEffect), [name] {
                auto effect = makeEffect<sample::FillTestEffect>();
                // Without this the effect would keep the name of the fill effect instead of the
                // one it is registered under.
                effect->name = name;
                return effect;
            });
        }
        // Comes after the registrations because the manager builds its presets while it is being
        // made, and their effects come from the registry.
        manager = *EffectManager::make(platform::Device::systemDefault());
    }

    // Gives one string per chain, such as "Cinematic/2" for a chain of two effects, so a whole
    // list can be compared at once.
    static std::vector<std::string> chainNames(const std::vector<SharedEffectChain>& chains)
    {
        std::vector<std::string> names;
        for (const auto& chain : chains)
            names.push_back(chain->name->toStdString() + "/" + std::to_string(chain->effects->size()));
        return names;
    }

    std::unique_ptr<EffectManager> manager;
    platform::SharedTexture input = sample::makeSolidTexture(8, 2, {100, 100, 100, 255});
};

TEST_F(EffectManagerTest, StartsWithEmptyBusChainsAndTheFourPresets)
{
    EXPECT_EQ(manager->getPreviewEffectChain()->name.get(), "Preview Effects");
    EXPECT_TRUE(manager->getPreviewEffectChain()->effects->empty());
    EXPECT_EQ(manager->getProgramEffectChain()->name.get(), "Program Effects");
    // Only the two buses count here; presets are kept in a list of their own.
    EXPECT_EQ(manager->effectChains().size(), 2u);
    EXPECT_EQ(chainNames(manager->presetChains.get()),
        (std::vector<std::string> {"Vintage Film/2", "Dramatic B&W/1", "Cinematic/2", "Glitch Art/2"}));
    EXPECT_FALSE(manager->selectedChain.get());
    EXPECT_EQ(manager->effectsLibrary.availableEffects->size(), 10);

    auto refused = EffectManager::make(nullptr);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), GraphicsInitializationError::deviceUnavailable);
}

TEST_F(EffectManagerTest, AddsByDisplayNameToBusesAndSourceKeys)
{
    platform::LogCapture capture;
    // Names are matched with case, and an unknown one is ignored without a log entry.
    manager->addEffectToPreview("test fill");
    EXPECT_TRUE(manager->getPreviewEffectChain()->effects->empty());
    EXPECT_TRUE(capture.entries().empty());

    manager->addEffectToPreview(sample::FillTestEffect::displayName);
    EXPECT_EQ(manager->getPreviewEffectChain()->effects->size(), 1u);
    // One call logs twice: first for the key preview_output, then for the bus, as adding to the
    // preview goes through the same path as any source key.
    EXPECT_TRUE(capture.contains(u"✨ Added Test Fill effect to source preview_output"));
    EXPECT_TRUE(capture.contains(u"✨ Added Test Fill effect to Preview output"));
    manager->addEffectToProgram(sample::FillTestEffect::displayName);
    EXPECT_TRUE(capture.contains(u"✨ Added Test Fill effect to Program output"));

    manager->clearPreviewEffects();
    manager->clearProgramEffects();
    EXPECT_TRUE(manager->getPreviewEffectChain()->effects->empty());
    EXPECT_TRUE(manager->getProgramEffectChain()->effects->empty());
    EXPECT_TRUE(capture.contains(u"🧹 Cleared all Preview effects"));
    EXPECT_TRUE(capture.contains(u"🧹 Cleared all Program effects"));

    // The key has no chain yet, so the first add makes one with the plain name "Effects". The
    // second add below finds that same chain and extends it.
    manager->addEffectToChain(sample::FillTestEffect::displayName, "CAMERA-1");
    const SharedEffectChain camera = manager->getEffectChain("CAMERA-1");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->name.get(), "Effects");
    manager->addEffectToChain(makeEffect<sample::FillTestEffect>(), "CAMERA-1");
    EXPECT_EQ(manager->getEffectChain("CAMERA-1"), camera);
    EXPECT_EQ(camera->effects->size(), 2u);
    // Keys are matched with case too, and a lookup gives null instead of creating a chain.
    EXPECT_FALSE(manager->getEffectChain("camera-1"));
}

TEST_F(EffectManagerTest, TakeCopiesThePreviewChainOverTheProgramChain)
{
    manager->addEffectToPreview(sample::FillTestEffect::displayName);
    manager->getPreviewEffectChain()->effects->front()->setParameterValue("level", 33);
    const SharedEffectChain oldProgram = manager->getProgramEffectChain();

    // The false does not hold back the copy; it only matters when the source key has no chain.
    manager->copyPreviewEffectsToProgram(false);
    const SharedEffectChain program = manager->getProgramEffectChain();
    // The program chain is replaced by a new object, so a handle taken before the copy no longer
    // leads to what the bus shows.
    EXPECT_NE(program, oldProgram);
    EXPECT_EQ(program->name.get(), "Program Effects");
    ASSERT_EQ(program->effects->size(), 1u);
    EXPECT_NE(program->effects->front(), manager->getPreviewEffectChain()->effects->front());
    EXPECT_EQ(program->effects->front()->parameters->value("level").value, 33);

    // Editing the program copy leaves the preview chain as it was.
    program->effects->front()->setParameterValue("level", 1);
    EXPECT_EQ(manager->getPreviewEffectChain()->effects->front()->parameters->value("level").value, 33);

    manager->cloneChain(EffectManager::previewSourceID, "SOURCE-9", false);
    // A plain clone keeps the duplicate's "Copy" name; only the copy to the program bus is
    // renamed, to "Program Effects".
    EXPECT_EQ(manager->getEffectChain("SOURCE-9")->name.get(), "Preview Effects Copy");
}

TEST_F(EffectManagerTest, CloningFromAKeyWithoutAChainEmptiesOnlyWithOverwrite)
{
    manager->addEffectToProgram(sample::FillTestEffect::displayName);
    const SharedEffectChain program = manager->getProgramEffectChain();
    const std::uint64_t revision = program->revision();

    platform::LogCapture capture;
    // Without overwrite a missing source changes nothing and logs nothing.
    manager->cloneChain("NOWHERE", EffectManager::programSourceID, false);
    EXPECT_EQ(program->effects->size(), 1u);
    EXPECT_TRUE(capture.entries().empty());

    manager->cloneChain("NOWHERE", EffectManager::programSourceID, true);
    // With overwrite the existing chain is emptied in place, so old handles stay current, unlike
    // in a real copy.
    EXPECT_EQ(manager->getProgramEffectChain(), program);
    EXPECT_TRUE(program->effects->empty());
    // This clearing leaves the revision alone, whereas removeAllEffects advances it by one. Code
    // that watches only the revision will not notice the change.
    EXPECT_EQ(program->revision(), revision);
    EXPECT_TRUE(capture.contains(u"✨ Cleared chain for program_output (no source chain to clone)"));
}

TEST_F(EffectManagerTest, PresetsSelectionAndRemoval)
{
    // Index 2 follows the fixed preset order: Vintage Film, Dramatic B&W, Cinematic, Glitch Art.
    const SharedEffectChain cinematic = manager->presetChains->at(2);
    manager->applyPreset(*cinematic, EffectManager::previewSourceID);
    const SharedEffectChain applied = manager->getPreviewEffectChain();
    EXPECT_EQ(applied->name.get(), "Applied: Cinematic");
    EXPECT_EQ(manager->selectedChain.get(), applied);
    // The preset is applied as a renamed copy, so the entry in the list stays the same object
    // under its own name and can be applied again.
    EXPECT_EQ(manager->presetChains->at(2), cinematic);
    EXPECT_EQ(cinematic->name.get(), "Cinematic");

    manager->removeEffectChain(EffectManager::previewSourceID);
    EXPECT_FALSE(manager->selectedChain.get());
    // Even a bus has no chain after removal, so callers must expect null here.
    EXPECT_FALSE(manager->getPreviewEffectChain());
    manager->addEffectToPreview(sample::FillTestEffect::displayName);
    // The replacement is made like that of any other key, so the bus does not get its "Preview
    // Effects" name back.
    EXPECT_EQ(manager->getPreviewEffectChain()->name.get(), "Effects");

    const SharedEffectChain duplicate = manager->duplicateChain(*cinematic);
    EXPECT_EQ(manager->presetChains->back(), duplicate);
    EXPECT_EQ(duplicate->name.get(), "Cinematic Copy");
}

TEST_F(EffectManagerTest, RunsAKeysChainAndHandsBackTheInputWithoutOne)
{
    auto queue = manager->metalDevice()->makeCommandQueue();
    auto buffer = queue->makeCommandBuffer();
    // Neither call has an effect to run, one for lack of a chain and one for an empty chain, so
    // the buffer is left without a commit.
    EXPECT_EQ(manager->encodeEffects(input, "NO-CHAIN", *buffer), input);
    EXPECT_EQ(manager->applyPreviewEffects(input, *buffer), input);

    manager->addEffectToProgram(sample::FillTestEffect::displayName);
    auto blocking = manager->applyProgramEffects(input);
    EXPECT_EQ(sample::pixelAt(*blocking, 7, 1), (Bgra {200, 200, 200, 255}));

    std::mutex mutex;
    std::condition_variable done;
    platform::SharedTexture delivered;
    manager->applyProgramEffects(input, [&](platform::SharedTexture result) {
        // The result may arrive on another thread. Notifying while the lock is held means the
        // waiter cannot move on, and let these locals go, before the callback is done with them.
        std::lock_guard lock(mutex);
        delivered = std::move(result);
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    // The condition also covers a callback that ran before the wait began, whose notification
    // would otherwise be missed.
    done.wait(lock, [&] { return delivered != nullptr; });
    EXPECT_EQ(sample::pixelAt(*delivered, 0, 0), (Bgra {200, 200, 200, 255}));
    lock.unlock();

    // The coroutine forms go on once the work is done: the pixels are there to read.
    const platform::SharedTexture awaited = QCoro::waitFor(manager->applyProgramEffectsAsync(input));
    EXPECT_EQ(sample::pixelAt(*awaited, 7, 1), (Bgra {200, 200, 200, 255}));
    // waitFor runs the event loop until the task ends; with the preview chain empty it hands back
    // the input texture itself.
    EXPECT_EQ(QCoro::waitFor(manager->applyPreviewEffectsAsync(input)), input);
}

TEST_F(EffectManagerTest, PreviewTexturesStartFromColourBarsNotUndefinedMemory)
{
    const BaseVideoEffect passThrough("Plain", EffectCategory::color, "paintpalette");
    // Fractions are cut off, not rounded: 70.9 by 10.2 becomes 70 by 10.
    auto preview = manager->generatePreviewTexture(passThrough, QSizeF(70.9, 10.2));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width(), 70);
    EXPECT_EQ(preview->height(), 10);
    // The base effect changes nothing, so the bars show through: white at the left edge and, in
    // BGRA order, blue at the right.
    EXPECT_EQ(sample::pixelAt(*preview, 0, 0), (Bgra {255, 255, 255, 255}));
    EXPECT_EQ(sample::pixelAt(*preview, 69, 9), (Bgra {255, 0, 0, 255}));

    const sample::FillTestEffect fill;
    EXPECT_EQ(sample::pixelAt(*manager->generatePreviewTexture(fill, QSizeF(4, 4)), 3, 3),
        (Bgra {200, 200, 200, 255}));
    const platform::SharedTexture awaited
        = QCoro::waitFor(manager->generatePreviewTextureAsync(fill, QSizeF(4, 4)));
    ASSERT_TRUE(awaited);
    EXPECT_EQ(sample::pixelAt(*awaited, 3, 3), (Bgra {200, 200, 200, 255}));
    EXPECT_FALSE(QCoro::waitFor(manager->generatePreviewTextureAsync(passThrough, QSizeF(0, 4))));

    const double infinity = std::numeric_limits<double>::infinity();
    // 0.5 is cut to a width of 0. Infinity and NaN have to be caught before the conversion, which
    // C++ leaves undefined for them. 1e9 fits an int, so it needs an upper limit on the size.
    for (QSizeF size :
        {QSizeF(0.5, 4), QSizeF(4, -1), QSizeF(infinity, 4), QSizeF(4, std::nan("")), QSizeF(1e9, 1)})
        EXPECT_FALSE(manager->generatePreviewTexture(passThrough, size));
}

} // namespace
