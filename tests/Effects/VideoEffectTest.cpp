/*
 * Pins down what an effect promises its callers: pass-through by default, parameter edits that
 * notify listeners, and snapshots of its state for rendering. Edits go to the effect, while
 * rendering reads the state object it hands out, so one test compares snapshots taken before and
 * after an edit. The fallbacks passed to the lookups differ from the values expected of real
 * parameters, so a missing parameter cannot pass for a present one.
 */
#include "Effects/BaseVideoEffect.h"
#include "Effects/EffectCategory.h"
#include "TestEffects.h"

#include "Platform/Gfx/Device.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaroy;
using namespace tessaroy::effects;

TEST(VideoEffect, NewBaseEffectIsEnabledWithoutParametersAndHandsBackItsInput)
{
    auto device = platform::Device::systemDefault();
    auto queue = device->makeCommandQueue();
    BaseVideoEffect effect("Plain", EffectCategory::stylize, "sparkles");
    EXPECT_TRUE(effect.isEnabled.get());
    EXPECT_TRUE(effect.parameters->isEmpty());
    EXPECT_EQ(effect.idText(), effect.idText().toUpper());
    EXPECT_EQ(effect.idText().size(), 36);

    auto input = sample::makeSolidTexture(4, 4, {1, 2, 3, 255});
    auto offered = sample::makeSolidTexture(4, 4, {0, 0, 0, 0});
    auto buffer = queue->makeCommandBuffer();
    // The very same texture must come back, not a copy, even though another was offered for the
    // output.
    EXPECT_EQ(effect.apply(input, offered, *buffer, *device), input);
    EXPECT_EQ(effect.apply(input, *buffer, *device), input);
}

TEST(VideoEffect, ResetRestoresDefaultsAndAnnouncesOnceMore)
{
    sample::FillTestEffect effect;
    EXPECT_TRUE(effect.setParameterValue("level", 17));
    // An unknown key is refused and must not be added to the table as a side effect.
    EXPECT_FALSE(effect.setParameterValue("missing", 1));
    EXPECT_FALSE(effect.parameters->contains("missing"));
    int announcements = 0;
    // Connected after the edit to 17, so the count holds only what the reset sends.
    auto subscription = effect.objectWillChange.connect([&] { ++announcements; });
    effect.reset();
    const EffectParameter& level = effect.parameters->value("level");
    EXPECT_EQ(level.value, 200);
    EXPECT_EQ(level.name, "Level");
    EXPECT_EQ(level.range.upperBound, 255);
    EXPECT_EQ(level.step, 1);
    EXPECT_EQ(announcements, 2); // the one parameter, then the closing announcement
    EXPECT_EQ(effect.renderState()->value("level", -1), 200);

    BaseVideoEffect empty("Plain", EffectCategory::color, "paintpalette");
    int emptyAnnouncements = 0;
    auto emptySubscription = empty.objectWillChange.connect([&] { ++emptyAnnouncements; });
    empty.reset();
    // With no parameters to restore, only the closing announcement remains.
    EXPECT_EQ(emptyAnnouncements, 1);
}

TEST(VideoEffect, ParameterKeepsADefaultOutsideItsRangeAndStepsByAHundredthUnlessTold)
{
    const EffectParameter parameter("Gain", 7, {0, 1});
    // The default of 7 is not clamped to the upper bound of 1.
    EXPECT_EQ(parameter.value, 7);
    EXPECT_EQ(parameter.defaultValue, 7);
    EXPECT_FLOAT_EQ(parameter.step, 0.01f);
}

TEST(VideoEffect, RenderStateIsCopiedAtEachEditAndOldStatesStayAsTheyWere)
{
    sample::FillTestEffect effect;
    const SharedEffectRenderState before = effect.renderState();
    effect.setParameterValue("level", 40);
    effect.isEnabled = false;
    EXPECT_EQ(before->value("level", -1), 200);
    EXPECT_TRUE(before->isEnabled);
    EXPECT_EQ(effect.renderState()->value("level", -1), 40);
    EXPECT_FALSE(effect.renderState()->isEnabled);
    EXPECT_EQ(effect.renderState()->value("absent", 3), 3);
}

TEST(VideoEffect, OutputTextureIsThePooledOneWhateverItsSizeElseANewOneLikeTheModel)
{
    auto device = platform::Device::systemDefault();
    auto model = sample::makeSolidTexture(6, 5, {0, 0, 0, 255});
    auto pooled = sample::makeSolidTexture(2, 2, {0, 0, 0, 255});
    // The 2x2 texture is handed back although the model is 6x5, so a caller must take the size
    // from the texture it gets.
    EXPECT_EQ(BaseVideoEffect::getOutputTexture(*model, pooled, *device), pooled);
    auto made = BaseVideoEffect::getOutputTexture(*model, nullptr, *device);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->width(), 6);
    EXPECT_EQ(made->height(), 5);
    EXPECT_EQ(made->pixelFormat(), model->pixelFormat());
}

TEST(VideoEffect, CategoriesComeOnlyFromTheirExactRawText)
{
    EXPECT_EQ(platform::fromRawValue<EffectCategory>("Blur & Sharpen"), EffectCategory::blur);
    EXPECT_EQ(platform::fromRawValue<EffectCategory>("blur"), std::nullopt);
    // Adding or removing a category changes this count.
    EXPECT_EQ(platform::allCases<EffectCategory>().size(), 7u);
    EXPECT_EQ(categoryIcon(EffectCategory::keying), "person.crop.rectangle");
}
