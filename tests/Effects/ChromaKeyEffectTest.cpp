/*
 * Drives the chroma key effect from its settings and background through to finished pixels.
 * Settings enter through the parameter table or one of the background calls, renderState() hands
 * out a snapshot of them, and the tests judge that snapshot either as the float record from
 * uniformsFor or by encoding a frame and reading its pixels back. The fixture gives each test its
 * own effect on a manual clock, so debounce times pass only when a test advances them. Files and
 * videos arrive through the Qt event loop, so those tests wait with QCoro::waitFor or spin the
 * loop before they look at the result.
 */
#include "Effects/ChromaKeyEffect.h"
#include "Effects/ChromaKeyKernel.h"
#include "Effects/EffectsLibrary.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Time/ManualClock.h"
#include "RenderHelpers.h"
#include "Support/EventLoop.h"
#include "Support/HostileEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::effects;
using namespace std::chrono_literals;
using sample::Bgra;
using test::MediaFixture;
using test::spinFor;
using test::spinUntil;

namespace {

// Channels are in the order blue, green, red, alpha, so the skin tone has red 220 and blue 150.
const Bgra green {0, 255, 0, 255};
const Bgra blue {255, 0, 0, 255};
const Bgra red {0, 0, 255, 255};
const Bgra skin {150, 170, 220, 255};

// Left half `left`, right half `right`.
platform::SharedTexture halves(Bgra left, Bgra right, int width = 32, int height = 8)
{
    // With the default width of 32, columns 0 to 15 are `left` and 16 to 31 are `right`. The edge
    // checks below count on the first right-hand column being 16.
    return sample::makeTexture(width, height, [=](int x, int) { return x < width / 2 ? left : right; });
}

// Pixels of row 4 whose alpha lies strictly between 0 and 255.
int partialPixelsOfRow4(const platform::Texture& texture)
{
    int count = 0;
    for (int x = 0; x < texture.width(); ++x) {
        const int alpha = sample::pixelAt(texture, x, 4)[3];
        // The comparison adds 1 or 0. A hard edge gives 0 for the row, and a feathered one gives
        // the width of its ramp in pixels.
        count += alpha > 0 && alpha < 255;
    }
    return count;
}

// A colour that went through a video's 4:2:0 coding.
bool near(Bgra a, Bgra b)
{
    // Alpha is compared along with the colours. Against pure red, a red of 243 passes with a
    // difference of 12 and 242 does not.
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 12)
            return false;
    return true;
}

// Renders frames one after another on one queue, as a playback does.
class FrameRenderer {
public:
    // With the effect's current state unless another is given.
    platform::SharedTexture render(const ChromaKeyEffect& effect, const platform::SharedTexture& input,
        SharedEffectRenderState state = {})
    {
        // A null state means a fresh snapshot for this frame, so edits made between two calls show
        // up in the next one. Passing a state instead lets a test draw with settings the effect
        // has since left behind, even those of another effect.
        if (!state)
            state = effect.renderState();
        auto buffer = queue_->makeCommandBuffer();
        platform::SharedTexture result = effect.encode(*state, input, nullptr, *buffer, *device_);
        (void)buffer->commit();
        // The output's pixels are read by the CPU straight after this returns, so the commands
        // have to be finished first.
        buffer->waitUntilCompleted();
        return result;
    }

private:
    // The queue is made from the device, and members are initialised in the order they are
    // declared, so the device has to stay first.
    std::shared_ptr<platform::Device> device_ = platform::Device::systemDefault();
    std::shared_ptr<platform::CommandQueue> queue_ = device_->makeCommandQueue();
};

class ChromaKeyEffectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EffectsLibrary::registerBuiltInEffects(); }

    // A keyed-out pixel of the next frame, inside the contained background.
    Bgra behindSubject() { return sample::pixelAt(*frames.render(effect, subject), 10, 4); }
    // Renders frames until the background shows `colour`.
    bool showsBehindSubject(Bgra colour)
    {
        // Each check renders a new frame from the state of that moment, so a video picture that
        // arrives while waiting is noticed. The wait gives up and returns false after ten seconds.
        return spinUntil([&] { return near(behindSubject(), colour); }, 10s);
    }

    // The effect reads this clock for its debounce, so the clock is declared first: it is built
    // before the effect and destroyed after it.
    platform::ManualClock clock;
    ChromaKeyEffect effect {clock};
    FrameRenderer frames;
    // Column 10 of this frame, which behindSubject reads, lies in the green half. A 64 x 32
    // picture fitted into 32 x 8 is 16 wide and starts at column 8, and a 16:9 video is about 14
    // wide and starts near column 9, so column 10 shows either of them.
    const platform::SharedTexture subject = halves(green, skin);
};

TEST_F(ChromaKeyEffectTest, RecordHoldsTheDefaultsAndFallbacks)
{
    ChromaKeyUniforms u = ChromaKeyEffect::uniformsFor(*effect.renderState(), 1920, 1080);
    // The values are listed in memory order, and the frame size passed in lands in fields 14 and
    // 15. Moving, adding or changing a field of the record means changing this list too.
    const float expected[28] = {0, 1, 0, 0.45f, 0.22f, 0.55f, 0, 0.28f, 0.04f, 0.97f, 0.7f, 0.35f, 0.2f, 0,
        1920, 1080, 0, 1, 0, 0, 0, 0, 0, 0.15f, 0, 0, 0, 0};
    // Reading the record as a plain run of floats checks the layout as well as the values: two
    // swapped fields would fail here even if each still held its own number.
    const auto* fields = reinterpret_cast<const float*>(&u);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(fields[i], expected[i]) << "field " << i;

    // The parameter is in degrees and the record in radians. The comparison is exact, so 180 has
    // to come out as the float nearest to pi, and the sign has to survive for -90.
    effect.setParameterValue("bgRotation", 180);
    EXPECT_EQ(
        ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgRotationRad, std::numbers::pi_v<float>);
    effect.setParameterValue("bgRotation", -90);
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgRotationRad,
        -std::numbers::pi_v<float> / 2);

    // The table is copied, edited and assigned back as a whole. A parameter missing from it takes
    // a fallback that differs from its default: strength becomes 0.5 instead of 0.45.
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
    // The dark green screen is keyed with pure green, so a screen that is shaded and not quite the
    // key colour has to vanish completely as well.
    const Case cases[]
        = {{"green", green, 0, 1, 0}, {"blue", blue, 0, 0, 1}, {"dark green", {20, 120, 25, 255}, 0, 1, 0}};
    for (const Case& c : cases) {
        effect.setParameterValue("keyR", c.keyR);
        effect.setParameterValue("keyG", c.keyG);
        effect.setParameterValue("keyB", c.keyB);
        const auto input = halves(c.screen, skin);
        const auto output = sample::run(effect, input);
        // A disabled effect hands back the input texture itself, so a different texture shows that
        // the key really ran.
        ASSERT_NE(output, input) << c.name;
        EXPECT_EQ(output->pixelFormat(), input->pixelFormat());
        // Columns 2 and 29 are both 13 columns away from the edge, out of reach of the default
        // feather. Keyed-out pixels have to lose their colour along with their alpha, or they
        // would add light when composited.
        EXPECT_EQ(sample::pixelAt(*output, 2, 4), (Bgra {0, 0, 0, 0})) << c.name;
        const Bgra kept = sample::pixelAt(*output, 29, 4);
        EXPECT_EQ(kept[3], 255) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(kept[i], skin[i], 2) << c.name;
    }
}

TEST_F(ChromaKeyEffectTest, RemovesGreenSpillFromTheSubject)
{
    const Bgra tinted {140, 190, 150, 255}; // a grey subject lit by the green screen
    const auto output = sample::run(effect, halves(green, tinted));
    const Bgra result = sample::pixelAt(*output, 29, 4);
    EXPECT_EQ(result[3], 255);
    // Spill is measured as the green above the larger of the other two channels. Here that is 190
    // - 150 = 40, so less than 20 may remain.
    const int before = tinted[1] - std::max(tinted[0], tinted[2]);
    const int after = int(result[1]) - std::max(result[0], result[2]);
    EXPECT_LT(after, before / 2);
    // Both settings alter the colour of the subject, so both go to zero before the pixel can be
    // expected back unchanged, byte for byte.
    effect.setParameterValue("spillStrength", 0);
    effect.setParameterValue("spillDesat", 0);
    EXPECT_EQ(sample::pixelAt(*sample::run(effect, halves(green, tinted)), 29, 4), tinted);
}

TEST_F(ChromaKeyEffectTest, FeatherWidensTheEdgeAndInteractiveModeSkipsIt)
{
    const auto input = halves(green, skin);
    effect.setParameterValue("edgeSoftness", 0);
    EXPECT_EQ(partialPixelsOfRow4(*sample::run(effect, input)), 0);
    effect.setParameterValue("edgeSoftness", 0.5f); // radius 4: a ramp of 2 x 4 pixels
    const auto feathered = sample::run(effect, input);
    EXPECT_EQ(partialPixelsOfRow4(*feathered), 8);
    // Starting below zero lets the first, fully transparent pixel pass. From there alpha may stay
    // level or rise towards the subject, but never dip.
    int previous = -1;
    for (int x = 0; x < 32; ++x) {
        EXPECT_GE(sample::pixelAt(*feathered, x, 4)[3], previous);
        previous = sample::pixelAt(*feathered, x, 4)[3];
    }
    // edgeSoftness is still 0.5 here, so the hard edge comes from the interactive mode alone.
    effect.beginInteractive();
    EXPECT_EQ(partialPixelsOfRow4(*sample::run(effect, input)), 0);
}

TEST_F(ChromaKeyEffectTest, MatteShiftGrowsAndShrinksTheSubject)
{
    // Without feather, alpha jumps from 0 to 255 in one step, which makes the first opaque column
    // an exact measure of where the edge is.
    effect.setParameterValue("edgeSoftness", 0);
    const auto input = halves(green, skin);
    const auto firstOpaque = [&](float shift) {
        effect.setParameterValue("matteShift", shift);
        const auto output = sample::run(effect, input);
        for (int x = 0; x < 32; ++x)
            if (sample::pixelAt(*output, x, 4)[3] == 255)
                return x;
        return -1;
    };
    // The subject starts at column 16, and each unit of shift moves its edge by one pixel: growing
    // by 3 gives 16 - 3 = 13, shrinking by 2 gives 16 + 2 = 18.
    EXPECT_EQ(firstOpaque(0), 16);
    EXPECT_EQ(firstOpaque(3), 13);
    EXPECT_EQ(firstOpaque(-2), 18);
}

TEST_F(ChromaKeyEffectTest, WholeGroupsAndTheRowTailKeyAlike)
{
    // Rows run eight pixels at a time and finish the last few one by one: the same colour must come out
    // the same in both, across the matte's ramp, the spill and the light wrap.
    const Bgra colours[]
        = {{50, 200, 40, 255}, {100, 190, 90, 255}, {120, 180, 120, 255}, {150, 190, 140, 255},
            {220, 170, 150, 255}, {60, 140, 60, 255}, {90, 210, 200, 255}, {10, 30, 10, 255}};
    const int width = 13; // one group of eight and a tail of five
    const auto input = sample::makeTexture(width, 2, [&](int x, int) { return colours[x % 8]; });
    effect.setParameterValue("edgeSoftness", 0);
    effect.setParameterValue("lightWrap", 0.5f);
    // The case without a background has to come first, because the picture set for the second one
    // stays on the effect.
    for (const bool withBackground : {false, true}) {
        if (withBackground) {
            QImage picture(width, 2, QImage::Format_ARGB32);
            // The picture is one flat colour, so the light wrap gets the same background at every
            // column and cannot itself make equal colours differ.
            picture.fill(QColor(200, 40, 30));
            ASSERT_TRUE(effect.setBackgroundImage(picture));
        }
        const auto output = sample::run(effect, input);
        // Columns 0 to 4 of the group are compared with columns 8 to 12 of the tail, which hold
        // the same five colours. A difference of 1 leaves room for rounding.
        for (int x = 0; x + 8 < width; ++x)
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(sample::pixelAt(*output, x, 1)[i], sample::pixelAt(*output, x + 8, 1)[i], 1)
                    << "colour " << x << " channel " << i << " background " << withBackground;
    }
}

TEST_F(ChromaKeyEffectTest, MatteViewShowsTheMatteAsOpaqueGrey)
{
    effect.setParameterValue("viewMatte", 1);
    const auto output = sample::run(effect, halves(green, skin));
    // Alpha is 255 even where the matte is black, so the view shows the matte itself and not a
    // keyed picture.
    EXPECT_EQ(sample::pixelAt(*output, 1, 4), (Bgra {0, 0, 0, 255}));
    EXPECT_EQ(sample::pixelAt(*output, 30, 4), (Bgra {255, 255, 255, 255}));
}

TEST_F(ChromaKeyEffectTest, InteractiveModeEndsAfterTheLastDebouncedRelease)
{
    const auto interactive
        = [&] { return ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).interactive; };
    EXPECT_EQ(interactive(), 0);
    effect.beginInteractive();
    EXPECT_EQ(interactive(), 1);
    effect.endInteractive(0.2);
    // The first release would end the mode at 200 ms. The second comes at 100 ms and moves the end
    // to 300 ms, so the mode is still on at 250 ms and off at 310 ms.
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
    // One second is far past the 0.2 s of the release, so the mode would be off by now if
    // beginInteractive had not cancelled the pending end.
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

    // The file is read asynchronously, and waitFor runs the event loop until the result is in.
    // Only then are the properties below set.
    ASSERT_TRUE(QCoro::waitFor(effect.setBackground(QUrl::fromLocalFile(path))));
    EXPECT_EQ(effect.backgroundName.get(), "Image");
    EXPECT_EQ(effect.backgroundURL.get(), QUrl::fromLocalFile(path));
    EXPECT_FALSE(effect.bgIsPlaying.get());
    // A reset puts the parameters back but leaves the background, which is not one of them: the
    // record still reports the 64 x 32 picture.
    effect.reset();
    const ChromaKeyUniforms u = ChromaKeyEffect::uniformsFor(*effect.renderState(), 32, 8);
    EXPECT_EQ(u.bgEnabled, 1);
    EXPECT_EQ(u.bgW, 64);
    EXPECT_EQ(u.bgH, 32);

    // Contained, the 64 x 32 picture covers x 8 to 23 of the 32 x 8 frame; outside it is black.
    const auto output = sample::run(effect, halves(green, skin));
    // QColor takes red, green, blue, so (200, 40, 30) reads back as {30, 40, 200}. A still picture
    // fitted this way keeps its exact colour.
    EXPECT_EQ(sample::pixelAt(*output, 10, 4), (Bgra {30, 40, 200, 255}));
    EXPECT_EQ(sample::pixelAt(*output, 2, 4), (Bgra {0, 0, 0, 255}));
    EXPECT_EQ(sample::pixelAt(*output, 29, 4)[3], 255);
    // In this mode the picture also covers column 2, which was black a moment ago.
    effect.setParameterValue("bgFillMode", 1);
    EXPECT_EQ(sample::pixelAt(*sample::run(effect, halves(green, skin)), 2, 4), (Bgra {30, 40, 200, 255}));

    effect.clearBackground();
    EXPECT_FALSE(effect.backgroundName->has_value());
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgEnabled, 0);
}

TEST_F(ChromaKeyEffectTest, TheExtensionChoosesVideoOrImage)
{
    // None of these files is created, so the choice rests on the name alone. Upper case counts the
    // same as lower case, and a name without an extension is taken for an image.
    const struct {
        const char* path;
        bool video;
    } cases[] = {{"/clips/take.MOV", true}, {"/clips/take.webm", true}, {"/clips/take.m4v", true},
        {"/clips/photo.heic", false}, {"/clips/photo.png", false}, {"/clips/photo.jpeg", false},
        {"/clips/take", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ChromaKeyEffect::isVideoFile(QUrl::fromLocalFile(c.path)), c.video) << c.path;
}

TEST_F(ChromaKeyEffectTest, FailedBackgroundsAreReportedAndChangeNothing)
{
    QTemporaryDir folder;
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 30));
    const QUrl studio = QUrl::fromLocalFile(QDir(folder.path()).filePath("studio.png"));
    ASSERT_TRUE(picture.save(studio.toLocalFile()));
    // A working background goes in first, so that every failure below can be shown to leave its
    // URL, name and 64-pixel width in place.
    ASSERT_TRUE(QCoro::waitFor(effect.setBackground(studio)));

    const struct {
        QUrl file;
        ChromaKeyBackgroundError error;
    } cases[] = {{QUrl::fromLocalFile(QDir(folder.path()).filePath("photo.heic")),
                     ChromaKeyBackgroundError::unreadableImage},
        {QUrl::fromLocalFile(MediaFixture::garbage()), ChromaKeyBackgroundError::unreadableVideo},
        {QUrl::fromLocalFile("/clips/missing.mov"), ChromaKeyBackgroundError::unreadableVideo},
        {QUrl("https://example.invalid/take.mp4"), ChromaKeyBackgroundError::unreadableVideo}};
    // The table and the planted entries are joined into one list, so that all of them go through
    // the same checks.
    std::vector<std::pair<QUrl, ChromaKeyBackgroundError>> failures;
    for (const auto& c : cases)
        failures.emplace_back(c.file, c.error);
    // A read that waited on one of these would hold a thread of the shared pool for good.
    for (const auto& entry : test::plantHostileEntries(folder.path()))
        failures.emplace_back(QUrl::fromLocalFile(entry.path), ChromaKeyBackgroundError::unreadableImage);
    for (const auto& [file, error] : failures) {
        SCOPED_TRACE(file.toString().toStdString());
        EXPECT_EQ(QCoro::waitFor(effect.setBackground(file)).error(), error);
        EXPECT_EQ(effect.backgroundURL.get(), studio);
        EXPECT_EQ(effect.backgroundName.get(), "Image");
        EXPECT_FALSE(effect.bgIsPlaying.get());
        EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgW, 64);
    }
    // A picture wider than any texture gets none, and says why.
    tessaroy::platform::LogCapture log;
    // Setting an image directly reports its failure in the return value at once, with the same
    // error as an unreadable file, and the log carries the details.
    EXPECT_EQ(effect.setBackgroundImage(QImage(16385, 1, QImage::Format_ARGB32)).error(),
        ChromaKeyBackgroundError::unreadableImage);
    EXPECT_TRUE(log.contains(u"ChromaKeyEffect: BG image texture failed: "));
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgW, 64);
    // Without a video there is nothing to play, so it is not reported as playing.
    effect.playBackgroundVideo();
    EXPECT_FALSE(effect.bgIsPlaying.get());
}

TEST_F(ChromaKeyEffectTest, BackgroundsAreReadOffTheGuiThreadAndTheNewestChoiceWins)
{
    QTemporaryDir folder;
    const auto saved = [&](const char* name, QColor colour, QSize size) {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(colour);
        const QUrl url = QUrl::fromLocalFile(QDir(folder.path()).filePath(name));
        EXPECT_TRUE(picture.save(url.toLocalFile()));
        return url;
    };
    // The two pictures differ in width, so bgW alone tells which one the effect took: 64 for the
    // first, 48 for the second.
    const QUrl first = saved("first.png", Qt::red, {64, 32});
    const QUrl second = saved("second.png", Qt::blue, {48, 48});

    // Nothing changes before the read lands in a later turn of the loop.
    auto older = effect.setBackground(first);
    EXPECT_FALSE(older.isReady());
    EXPECT_FALSE(effect.backgroundURL.get());
    // The second choice is made while the first is still pending. Waiting on it first and on the
    // older one afterwards shows that the older result neither replaces it nor leaves its caller
    // hanging: it ends with the error superseded.
    auto newer = effect.setBackground(second);
    EXPECT_TRUE(QCoro::waitFor(std::move(newer)));
    EXPECT_EQ(QCoro::waitFor(std::move(older)).error(), ChromaKeyBackgroundError::superseded);
    EXPECT_EQ(effect.backgroundURL.get(), second);
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgW, 48);

    // Clearing while a file is read keeps the effect clear.
    auto cleared = effect.setBackground(first);
    // Clearing counts as a newer choice, so it also supersedes a read that is already under way.
    effect.clearBackground();
    EXPECT_EQ(QCoro::waitFor(std::move(cleared)).error(), ChromaKeyBackgroundError::superseded);
    EXPECT_FALSE(effect.backgroundURL.get());
    EXPECT_FALSE(effect.backgroundName.get());
}

TEST_F(ChromaKeyEffectTest, VideoPicturesShowBehindTheSubject)
{
    const QString path = MediaFixture::solidColour("red", false, "bt470bg", "1280x720");
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(QCoro::waitFor(effect.setBackground(QUrl::fromLocalFile(path))));
    // A video is named after its file, whereas every picture is called just "Image". It also
    // starts playing without a call to playBackgroundVideo.
    EXPECT_EQ(effect.backgroundName.get(), QFileInfo(path).fileName());
    EXPECT_EQ(effect.backgroundURL.get(), QUrl::fromLocalFile(path));
    EXPECT_TRUE(effect.bgIsPlaying.get());
    // The preview has the full size of the video and is ready as soon as setBackground finishes,
    // before any frame is rendered. The bounds on its colour leave room for the video's coding.
    const QImage preview = effect.backgroundPreview;
    ASSERT_EQ(preview.size(), QSize(1280, 720));
    const QRgb centre = preview.pixel(640, 360);
    EXPECT_GT(qRed(centre), 240);
    EXPECT_LT(qGreen(centre), 16);
    EXPECT_LT(qBlue(centre), 16);

    // setBackground can finish before a picture has been drawn, so the size in the record is only
    // read once the colour has shown up.
    ASSERT_TRUE(showsBehindSubject(red));
    const ChromaKeyUniforms u = ChromaKeyEffect::uniformsFor(*effect.renderState(), 32, 8);
    EXPECT_EQ(u.bgEnabled, 1);
    EXPECT_EQ(u.bgW, 1280);
    EXPECT_EQ(u.bgH, 720);
    EXPECT_EQ(sample::pixelAt(*frames.render(effect, subject), 29, 4)[3], 255);

    effect.pauseBackgroundVideo();
    EXPECT_FALSE(effect.bgIsPlaying.get());
    effect.playBackgroundVideo();
    EXPECT_TRUE(effect.bgIsPlaying.get());
}

TEST_F(ChromaKeyEffectTest, TheEarlierBackgroundStaysUntilTheVideoSizeTakesOver)
{
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 220));
    ASSERT_TRUE(effect.setBackgroundImage(picture));
    const struct {
        QString path;
        Bgra colour;
        int width, height;
    } videos[] = {{MediaFixture::solidColour("red", false, "bt470bg", "1280x720"), red, 1280, 720},
        {MediaFixture::solidColour("blue", false, "bt470bg", "1920x1080"), blue, 1920, 1080}};
    // This is the width the key should still report just after the next video is set: 64 from the
    // picture for the first video, then 1280 from the first video for the second.
    int width = 64;
    for (const auto& video : videos) {
        SCOPED_TRACE(video.width);
        ASSERT_TRUE(QCoro::waitFor(effect.setBackground(QUrl::fromLocalFile(video.path))));
        // Until the first picture is drawn, the earlier background is what the key shows.
        EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgW, width);
        ASSERT_TRUE(showsBehindSubject(video.colour));
        const ChromaKeyUniforms u = ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4);
        EXPECT_EQ(u.bgW, video.width);
        EXPECT_EQ(u.bgH, video.height);
        // Whatever format the video is decoded from, the key is given its background as a BGRA
        // texture.
        const auto texture = ChromaKeyEffect::backgroundOf(*effect.renderState());
        EXPECT_EQ(texture->pixelFormat(), platform::PixelFormat::bgra8Unorm);
        width = video.width;
    }
}

TEST_F(ChromaKeyEffectTest, TheEndOfTheVideoLoopsOrStopsByBgLoop)
{
    const QString path = MediaFixture::colourSequence({"red", "blue"}, "0.3");
    ASSERT_FALSE(path.isEmpty());
    // Marks the case in which the parameter is taken out of the table altogether, which has to
    // loop. NaN equals nothing, not even itself, so that case takes the other branch and is stored
    // as a value.
    const float missing = -1;
    const struct {
        float bgLoop;
        // The switch lies at one half: 0.5 loops and 0.49 stops. NaN stops too, as it does under
        // any test of the form "at least 0.5".
        bool loops;
    } cases[]
        = {{1, true}, {0, false}, {0.5f, true}, {0.49f, false}, {std::nanf(""), false}, {missing, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bgLoop);
        // Drops the previous case's video, so the red awaited below can only come from this one.
        effect.clearBackground();
        effect.reset();
        EffectParameterTable table = effect.parameters;
        if (c.bgLoop == missing)
            table.remove("bgLoop");
        else
            table["bgLoop"].value = c.bgLoop;
        effect.parameters = table;
        ASSERT_TRUE(QCoro::waitFor(effect.setBackground(QUrl::fromLocalFile(path))));
        ASSERT_TRUE(showsBehindSubject(red));
        // Blue has to be seen before red is awaited again. Otherwise the red of the first pass
        // could be mistaken for the start of a second.
        ASSERT_TRUE(showsBehindSubject(blue));
        if (c.loops) {
            // Back to the first colour, still playing.
            ASSERT_TRUE(showsBehindSubject(red));
            spinFor(200ms);
            EXPECT_TRUE(effect.bgIsPlaying.get());
            continue;
        }
        ASSERT_TRUE(spinUntil([&] { return !effect.bgIsPlaying.get(); }, 10s));
        // Stopped on its last picture.
        spinFor(200ms);
        EXPECT_TRUE(near(behindSubject(), blue));
        // Play starts it over.
        effect.playBackgroundVideo();
        // The video is at its end here, so playing has to go back to the beginning: the flag comes
        // on at once and red follows.
        EXPECT_TRUE(effect.bgIsPlaying.get());
        ASSERT_TRUE(showsBehindSubject(red));
    }
}

TEST_F(ChromaKeyEffectTest, AnImageChosenWhileAVideoPlaysStopsIt)
{
    ASSERT_TRUE(QCoro::waitFor(
        effect.setBackground(QUrl::fromLocalFile(MediaFixture::colourSequence({"red", "blue"}, "0.3")))));
    ASSERT_TRUE(showsBehindSubject(red));
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 220));
    ASSERT_TRUE(effect.setBackgroundImage(picture));
    EXPECT_FALSE(effect.bgIsPlaying.get());
    EXPECT_EQ(effect.backgroundName.get(), "Image");
    const Bgra image {220, 200, 20, 255};
    // Compared exactly and without waiting: a still picture does not pass through video coding,
    // and it has to be there in the very next frame.
    EXPECT_EQ(behindSubject(), image);
    // Leaves time for a late picture or the end of the stopped video to arrive, neither of which
    // may replace the image.
    spinFor(700ms);
    EXPECT_EQ(behindSubject(), image);
}

TEST_F(ChromaKeyEffectTest, ClearingDuringPlaybackRendersTheNextFrameWithoutBackground)
{
    ASSERT_TRUE(QCoro::waitFor(
        effect.setBackground(QUrl::fromLocalFile(MediaFixture::colourSequence({"red", "blue"}, "0.3")))));
    ASSERT_TRUE(showsBehindSubject(red));
    // Taken while the video shows. The snapshot keeps its own hold on the background, which
    // clearing the effect does not take away.
    const SharedEffectRenderState before = effect.renderState();
    effect.clearBackground();
    EXPECT_FALSE(effect.bgIsPlaying.get());
    EXPECT_FALSE(effect.backgroundName->has_value());
    EXPECT_FALSE(effect.backgroundURL->has_value());
    EXPECT_TRUE(effect.backgroundPreview->isNull());
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgEnabled, 0);
    EXPECT_EQ(behindSubject(), (Bgra {0, 0, 0, 0}));
    // A render still holding the state from before goes on with the stopped video's last picture.
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*before, 4, 4).bgEnabled, 1);
    const auto output = frames.render(effect, subject, before);
    // Column 2 lies outside the fitted video, where a background leaves opaque black and no
    // background leaves alpha 0. An alpha of 255 thus shows that the old state was used.
    EXPECT_EQ(sample::pixelAt(*output, 2, 4)[3], 255);
}

TEST_F(ChromaKeyEffectTest, AnEffectDestroyedWhileItsVideoPlaysLeavesRendersWorking)
{
    auto playing = makeEffect<ChromaKeyEffect>();
    ASSERT_TRUE(QCoro::waitFor(
        playing->setBackground(QUrl::fromLocalFile(MediaFixture::colourSequence({"red", "blue"}, "0.3")))));
    // A picture has to be drawn before the snapshot is taken, or the state would have none to show
    // once the effect is gone.
    ASSERT_TRUE(
        spinUntil([&] { return near(sample::pixelAt(*frames.render(*playing, subject), 10, 4), red); }, 10s));
    const SharedEffectRenderState last = playing->renderState();
    playing.reset();
    // The player's end and status callbacks must not reach the dead effect.
    spinFor(700ms);
    // A render still holding its state draws a picture of the stopped video.
    const Bgra shown = sample::pixelAt(*frames.render(effect, subject, last), 10, 4);
    // The fixture's effect only does the encoding; the picture comes from the state passed in.
    // Playback may have moved on to blue before the snapshot, so either colour will do.
    EXPECT_TRUE(near(shown, red) || near(shown, blue));
}

TEST_F(ChromaKeyEffectTest, APictureStillHeldIsNeverRedrawn)
{
    ASSERT_TRUE(QCoro::waitFor(
        effect.setBackground(QUrl::fromLocalFile(MediaFixture::colourSequence({"red", "blue"}, "0.3")))));
    ASSERT_TRUE(showsBehindSubject(red));
    // As an earlier frame's commands would, keep the picture the key read.
    const platform::SharedTexture held = ChromaKeyEffect::backgroundOf(*effect.renderState());
    ASSERT_TRUE(showsBehindSubject(blue));
    // New pictures have to go into another texture while this one is held. The held one is then
    // read directly and must still be red.
    EXPECT_NE(ChromaKeyEffect::backgroundOf(*effect.renderState()), held);
    EXPECT_TRUE(near(sample::pixelAt(*held, 8, 8), red));
}

TEST_F(ChromaKeyEffectTest, RendersWhileTheMainThreadChangesTheBackground)
{
    const QUrl video = QUrl::fromLocalFile(MediaFixture::colourSequence({"red", "blue"}, "0.3"));
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 220));
    std::atomic<bool> stop {false};
    // The thread has its own renderer and queue and shares only the effect and the input. It takes
    // a new snapshot for each frame while this thread changes the background underneath it.
    std::thread renderThread([&] {
        FrameRenderer renderer;
        while (!stop.load())
            (void)renderer.render(effect, subject);
    });
    for (int round = 0; round < 4; ++round) {
        // Each round goes through every kind of change: a video over nothing, pause and play, a
        // video over a video, a picture over a video, a video over a picture, and a clear.
        ASSERT_TRUE(QCoro::waitFor(effect.setBackground(video)));
        spinFor(60ms);
        effect.pauseBackgroundVideo();
        effect.playBackgroundVideo();
        ASSERT_TRUE(QCoro::waitFor(effect.setBackground(video)));
        spinFor(60ms);
        ASSERT_TRUE(effect.setBackgroundImage(picture));
        ASSERT_TRUE(QCoro::waitFor(effect.setBackground(video)));
        spinFor(30ms);
        effect.clearBackground();
    }
    stop.store(true);
    renderThread.join();
    // Each round ends with a clear, so no background may be left, however the renders fell between
    // the changes.
    EXPECT_EQ(ChromaKeyEffect::uniformsFor(*effect.renderState(), 4, 4).bgEnabled, 0);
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
    // In the matte view this pixel would be opaque black, so an alpha of 0 shows that the frame
    // kept the settings it was encoded with.
    EXPECT_EQ(sample::pixelAt(*output, 2, 4)[3], 0);
    effect.isEnabled = false;
    // A disabled effect returns the very same texture, not a copy, even though viewMatte is still
    // on.
    EXPECT_EQ(sample::run(effect, input), input);
}

} // namespace
