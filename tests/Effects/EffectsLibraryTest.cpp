/*
 * Pins down the effect library: which effects it offers, in what order, and how instances come
 * about. The static createEffect makes one effect from a display name, a library object holds a
 * list of such effects, and registerBuiltInEffects hands the kinds to the shared registry, which
 * can then rebuild or duplicate them. Effects are compared by pointer or id wherever a new
 * instance is expected, since name and category alone would match.
 */
#include "Effects/EffectsLibrary.h"
#include "Effects/ChromaKeyEffect.h"
#include "Effects/EffectRegistry.h"

#include <gtest/gtest.h>

using namespace tessaroy::effects;

TEST(EffectsLibrary, ListsTheTenEffectsWithTheirIdentityInOrder)
{
    struct Row {
        const char* name;
        EffectCategory category;
        const char* icon;
    };
    const Row table[] = {
        {"Gaussian Blur", EffectCategory::blur, "camera.filters"},
        {"Unsharp Mask", EffectCategory::blur, "camera.macro"},
        {"Color Adjustment", EffectCategory::color, "slider.horizontal.3"},
        {"Black & White", EffectCategory::color, "circle.lefthalf.filled"},
        {"Vintage Film", EffectCategory::artistic, "camera.viewfinder"},
        {"Chromatic Aberration", EffectCategory::distortion, "rays"},
        {"Pixelate", EffectCategory::distortion, "squareshape.split.3x3"},
        {"Digital Glitch", EffectCategory::stylize, "waveform.path.ecg"},
        {"Edge Detection", EffectCategory::stylize, "square.dashed"},
        {"Chroma Key", EffectCategory::keying, "person.crop.rectangle"},
    };
    EffectsLibrary library;
    // ASSERT stops the test here if the count is off; the loop below would otherwise index past
    // the list or the table.
    ASSERT_EQ(library.availableEffects->size(), 10);
    for (int i = 0; i < 10; ++i) {
        const auto& effect = library.availableEffects->at(i);
        EXPECT_EQ(effect->name.get(), table[i].name);
        EXPECT_EQ(effect->category.get(), table[i].category);
        EXPECT_EQ(effect->icon.get(), table[i].icon);
        EXPECT_TRUE(effect->isEnabled.get());
        const auto made = EffectsLibrary::createEffect(table[i].name);
        ASSERT_TRUE(made) << table[i].name;
        EXPECT_EQ(made->name.get(), table[i].name);
        // Equal name but another id: the factory makes a separate effect and does not hand out the
        // one in the library.
        EXPECT_NE(made->id(), effect->id());
    }
}

TEST(EffectsLibrary, CreatesOnlyByExactDisplayName)
{
    // Near misses in letter case, trailing space and wording must yield null, so the lookup
    // neither trims nor folds its input.
    for (const char* name : {"gaussian blur", "Gaussian Blur ", "BlurEffect", "blur", ""})
        EXPECT_FALSE(EffectsLibrary::createEffect(name)) << name;
    const auto first = EffectsLibrary::createEffect("Gaussian Blur");
    const auto second = EffectsLibrary::createEffect("Gaussian Blur");
    EXPECT_NE(first, second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_TRUE(std::dynamic_pointer_cast<ChromaKeyEffect>(EffectsLibrary::createEffect("Chroma Key")));
}

TEST(EffectsLibrary, GroupsByCategoryAndReloadsNewInstances)
{
    EffectsLibrary library;
    EXPECT_TRUE(library.effects(EffectCategory::transition).isEmpty());
    const auto blur = library.effects(EffectCategory::blur);
    ASSERT_EQ(blur.size(), 2);
    // Pointers are compared, so the group must share the library's own instance instead of a copy.
    EXPECT_EQ(blur[0], library.availableEffects->at(0));
    EXPECT_EQ(blur[1]->name.get(), "Unsharp Mask");
    const auto stylize = library.effects(EffectCategory::stylize);
    ASSERT_EQ(stylize.size(), 2);
    EXPECT_EQ(stylize[0]->name.get(), "Digital Glitch");
    EXPECT_EQ(stylize[1]->name.get(), "Edge Detection");

    // Copying the list keeps the old effects alive across the reload. Were they freed, a new
    // effect could land at an old address and the pointer comparison below would mean nothing.
    const auto before = library.availableEffects.get();
    int announcements = 0;
    auto subscription = library.objectWillChange.connect([&] { ++announcements; });
    library.loadEffects();
    // Ten effects are replaced, yet observers hear of it once.
    EXPECT_EQ(announcements, 1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NE(library.availableEffects->at(i), before[i]);
        EXPECT_EQ(library.availableEffects->at(i)->name.get(), before[i]->name.get());
    }
}

TEST(EffectsLibrary, RegistersItsKindsForChainsToRebuildAndDuplicate)
{
    EffectsLibrary::registerBuiltInEffects();
    for (const QString& name : EffectsLibrary::displayNames()) {
        const auto made = EffectRegistry::shared().createEffect(name);
        ASSERT_TRUE(made) << name.toStdString();
        const auto like = EffectRegistry::shared().createEffectLike(*made);
        ASSERT_TRUE(like);
        // typeid of the dereferenced pointers gives the runtime type, so a duplicate of another
        // kind fails even though both share a base.
        EXPECT_EQ(typeid(*like), typeid(*made));
    }
}

TEST(EffectsLibrary, EveryEffectItMakesIsDestroyedOnTheMainThread)
{
    // A render thread may drop the last reference to an effect that an old chain snapshot held.
    EffectsLibrary library;
    // get_deleter returns null unless the pointer was built with exactly this deleter type, which
    // a plain make_shared does not do.
    for (const SharedBaseVideoEffect& effect : library.availableEffects.get())
        EXPECT_TRUE(std::get_deleter<MainThreadDeleter>(effect)) << effect->name.get().toStdString();
    for (const QString& name : EffectsLibrary::displayNames())
        EXPECT_TRUE(std::get_deleter<MainThreadDeleter>(EffectsLibrary::createEffect(name)))
            << name.toStdString();
}
