#include "Effects/ChromaKeyEffect.h"
#include "Effects/ChromaKeyKernel.h"
#include "Effects/EffectsLibrary.h"
#include "Platform/Time/ManualClock.h"
#include "RenderHelpers.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <numbers>

using namespace tessaroy;
using namespace tessaroy::effects;
using namespace std::chrono_literals;
using test::Bgra;

namespace {

const Bgra green {0, 255, 0, 255};
const Bgra blue {255, 0, 0, 255};
const Bgra skin {150, 170, 220, 255};

class ChromaKeyEffectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EffectsLibrary::registerBuiltInEffects(); }

    platform::ManualClock clock;
    ChromaKeyEffect effect {clock};
};

// Left half `left`, right half `right`.
platform::SharedTexture halves(Bgra left, Bgra right, int width = 32, int height = 8)
{
    return test::makeTexture(width, height, [=](int x, int) { return x < width / 2 ? left : right; });
}

// Pixels of row 4 whose alpha lies strictly between 0 and 255.
int partialPixels(const platform::Texture& texture)
{
    int count = 0;
    for (int x = 0; x < texture.width(); ++x) {
        const int alpha = test::pixelAt(texture, x, 4)[3];
        count += alpha > 0 && alpha < 255;
    }
    return count;
}

} // namespace

TEST_F(ChromaKeyEffectTest, RecordHoldsTheDefaultsAndFallbacks)
{
    ChromaKeyUniforms u = ChromaKeyEffect::uniformsFor(*effect.renderState(), 1920, 1080);
    const float expected[28] = {0, 1, 0, 0.45f, 0.22f, 0.55f, 0, 0.28f, 0.04f, 0.97f, 0.7f, 0.35f, 0.2f, 0,
        1920, 1080, 0, 1, 0, 0, 0, 0, 0, 0.15f, 0, 0, 0, 0};
    const auto* fields = reinterpret_cast<const float*>(&u);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(fields[i], expected[i]) << "field " << i;

    effect.setParameterValue("bgRotation", 180);
    EXPECT_EQ(
        ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgRotationRad, std::numbers::pi_v<float>);
    effect.setParameterValue("bgRotation", -90);
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgRotationRad,
        -std::numbers::pi_v<float> / 2);

    EffectParameterTable table = effect.parameters;
    table.remove("strength");
    table.remove("lightWrap");
    effect.parameters = table;
    u = ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4);
    EXPECT_EQ(u.strength, 0.5f);
    EXPECT_EQ(u.lightWrap, 0);
}

TEST_F(ChromaKeyEffectTest, KeysGreenAndBlueScreensAndKeepsTheSubject)
{
    struct Case {
        const char* name;
        Bgra screen;
        float keyR, keyG, keyB;
    };
    const Case cases[]
        = {{"green", green, 0, 1, 0}, {"blue", blue, 0, 0, 1}, {"dark green", {20, 120, 25, 255}, 0, 1, 0}};
    for (const Case& c : cases) {
        effect.setParameterValue("keyR", c.keyR);
        effect.setParameterValue("keyG", c.keyG);
        effect.setParameterValue("keyB", c.keyB);
        const auto input = halves(c.screen, skin);
        const auto output = test::run(effect, input);
        ASSERT_NE(output, input) << c.name;
        EXPECT_EQ(output->pixelFormat(), input->pixelFormat());
        EXPECT_EQ(test::pixelAt(*output, 2, 4), (Bgra {0, 0, 0, 0})) << c.name;
        const Bgra kept = test::pixelAt(*output, 29, 4);
        EXPECT_EQ(kept[3], 255) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(kept[i], skin[i], 2) << c.name;
    }
}

TEST_F(ChromaKeyEffectTest, RemovesGreenSpillFromTheSubject)
{
    const Bgra tinted {140, 190, 150, 255}; // a grey subject lit by the green screen
    const auto output = test::run(effect, halves(green, tinted));
    const Bgra result = test::pixelAt(*output, 29, 4);
    EXPECT_EQ(result[3], 255);
    const int before = tinted[1] - std::max(tinted[0], tinted[2]);
    const int after = int(result[1]) - std::max(result[0], result[2]);
    EXPECT_LT(after, before / 2);
    effect.setParameterValue("spillStrength", 0);
    effect.setParameterValue("spillDesat", 0);
    EXPECT_EQ(test::pixelAt(*test::run(effect, halves(green, tinted)), 29, 4), tinted);
}

TEST_F(ChromaKeyEffectTest, FeatherWidensTheEdgeAndInteractiveModeSkipsIt)
{
    const auto input = halves(green, skin);
    effect.setParameterValue("edgeSoftness", 0);
    EXPECT_EQ(partialPixels(*test::run(effect, input)), 0);
    effect.setParameterValue("edgeSoftness", 0.5f); // radius 4: a ramp of 2 x 4 pixels
    const auto feathered = test::run(effect, input);
    EXPECT_EQ(partialPixels(*feathered), 8);
    int previous = -1;
    for (int x = 0; x < 32; ++x) {
        EXPECT_GE(test::pixelAt(*feathered, x, 4)[3], previous);
        previous = test::pixelAt(*feathered, x, 4)[3];
    }
    effect.beginInteractive();
    EXPECT_EQ(partialPixels(*test::run(effect, input)), 0);
}

TEST_F(ChromaKeyEffectTest, MatteShiftGrowsAndShrinksTheSubject)
{
    effect.setParameterValue("edgeSoftness", 0);
    const auto input = halves(green, skin);
    const auto firstOpaque = [&](float shift) {
        effect.setParameterValue("matteShift", shift);
        const auto output = test::run(effect, input);
        for (int x = 0; x < 32; ++x)
            if (test::pixelAt(*output, x, 4)[3] == 255)
                return x;
        return -1;
    };
    EXPECT_EQ(firstOpaque(0), 16);
    EXPECT_EQ(firstOpaque(3), 13);
    EXPECT_EQ(firstOpaque(-2), 18);
}

TEST_F(ChromaKeyEffectTest, MatteViewShowsTheMatteAsOpaqueGrey)
{
    effect.setParameterValue("viewMatte", 1);
    const auto output = test::run(effect, halves(green, skin));
    EXPECT_EQ(test::pixelAt(*output, 1, 4), (Bgra {0, 0, 0, 255}));
    EXPECT_EQ(test::pixelAt(*output, 30, 4), (Bgra {255, 255, 255, 255}));
}

TEST_F(ChromaKeyEffectTest, InteractiveModeEndsAfterTheLastDebouncedRelease)
{
    const auto interactive
        = [&] { return ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).interactive; };
    EXPECT_EQ(interactive(), 0);
    effect.beginInteractive();
    EXPECT_EQ(interactive(), 1);
    effect.endInteractive(0.2);
    clock.advance(100ms);
    effect.endInteractive(0.2);
    clock.advance(150ms);
    EXPECT_TRUE(effect.isInteractive());
    EXPECT_EQ(interactive(), 1);
    clock.advance(60ms);
    EXPECT_FALSE(effect.isInteractive());
    EXPECT_EQ(interactive(), 0);
    // A new drag before a pending end keeps the mode on.
    effect.endInteractive(0.2);
    effect.beginInteractive();
    clock.advance(1s);
    EXPECT_TRUE(effect.isInteractive());
}

TEST_F(ChromaKeyEffectTest, ImageBackgroundShowsThroughAndSurvivesReset)
{
    QTemporaryDir folder;
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 30));
    const QString path = QDir(folder.path()).filePath("studio.png");
    ASSERT_TRUE(picture.save(path));

    ASSERT_TRUE(effect.setBackground(QUrl::fromLocalFile(path)));
    EXPECT_EQ(effect.backgroundName.get(), "Image");
    EXPECT_EQ(effect.backgroundURL.get(), QUrl::fromLocalFile(path));
    EXPECT_FALSE(effect.bgIsPlaying.get());
    effect.reset();
    const ChromaKeyUniforms u = ChromaKeyEffect::uniformsFor(*effect.renderState(), 32, 8);
    EXPECT_EQ(u.bgEnabled, 1);
    EXPECT_EQ(u.bgW, 64);
    EXPECT_EQ(u.bgH, 32);

    // Contained, the 64 x 32 picture covers x 8 to 23 of the 32 x 8 frame; outside it is black.
    const auto output = test::run(effect, halves(green, skin));
    EXPECT_EQ(test::pixelAt(*output, 10, 4), (Bgra {30, 40, 200, 255}));
    EXPECT_EQ(test::pixelAt(*output, 2, 4), (Bgra {0, 0, 0, 255}));
    EXPECT_EQ(test::pixelAt(*output, 29, 4)[3], 255);
    effect.setParameterValue("bgFillMode", 1);
    EXPECT_EQ(test::pixelAt(*test::run(effect, halves(green, skin)), 2, 4), (Bgra {30, 40, 200, 255}));

    effect.clearBackground();
    EXPECT_FALSE(effect.backgroundName->has_value());
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgEnabled, 0);
}

TEST_F(ChromaKeyEffectTest, FailedBackgroundsAreReportedAndKeepTheURL)
{
    QTemporaryDir folder;
    const QUrl missingPhoto = QUrl::fromLocalFile(QDir(folder.path()).filePath("photo.heic"));
    EXPECT_FALSE(ChromaKeyEffect::isVideoFile(missingPhoto));
    EXPECT_TRUE(ChromaKeyEffect::isVideoFile(QUrl::fromLocalFile("/clips/take.MOV")));
    EXPECT_TRUE(ChromaKeyEffect::isVideoFile(QUrl::fromLocalFile("/clips/take.webm")));
    EXPECT_FALSE(ChromaKeyEffect::isVideoFile(QUrl::fromLocalFile("/clips/take")));

    EXPECT_EQ(effect.setBackground(missingPhoto).error(), ChromaKeyBackgroundError::unreadableImage);
    EXPECT_EQ(effect.setBackground(QUrl::fromLocalFile("/clips/take.mp4")).error(),
        ChromaKeyBackgroundError::videoUnavailable);
    EXPECT_FALSE(effect.backgroundURL->has_value());
    EXPECT_FALSE(effect.bgIsPlaying.get());
}

TEST_F(ChromaKeyEffectTest, RendersFromTheSnapshotTakenWhenEncoded)
{
    const auto input = halves(green, skin);
    auto device = platform::Device::systemDefault();
    auto queue = device->makeCommandQueue();
    auto buffer = queue->makeCommandBuffer();
    const auto output = effect.apply(input, *buffer, *device);
    effect.setParameterValue("viewMatte", 1); // an edit after encoding does not reach this frame
    (void)buffer->commit();
    buffer->waitUntilCompleted();
    EXPECT_EQ(test::pixelAt(*output, 2, 4)[3], 0);
    effect.isEnabled = false;
    EXPECT_EQ(test::run(effect, input), input);
}
