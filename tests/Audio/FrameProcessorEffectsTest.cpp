/*
 * Runs effects, alone and chained, over a short generated clip through a FrameProcessor stream and
 * checks the pictures that come out. The clip is encoded and decoded once for the suite into the
 * shared `frames`; each case then builds a fresh chain and sends those frames through it one at a
 * time. Every output is compared with the same chain run directly on the same frame, and then
 * handed to the case's own check, which looks for what the effect should do to the picture. The
 * first comparison catches faults of the processor, such as a swapped frame, the second an effect
 * that does nothing.
 */
#include "Audio/FrameProcessor.h"
#include "Effects/ChromaKeyEffect.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/RenderHelpers.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Media/VideoPacketQueue.h"
#include "Platform/Media/VideoStreamDecoder.h"
#include "Platform/Time/ManualClock.h"
#include "StreamWaiting.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/packet.h>
}

#include <cmath>
#include <functional>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::audio;
using effects::sample::Bgra;
using effects::sample::pixelAt;
using platform::SharedTexture;
using platform::Texture;

namespace {

// The clip: a green screen with a skin-coloured subject ruled by a dark grid (edges and texture), which
// moves right by 16 pixels a frame so that every frame differs from the others.
constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr int frameCount = 3;
constexpr int frameRate = 30;
constexpr int subjectX = 600;
constexpr int subjectY = 270;
constexpr int subjectWidth = 640;
constexpr int subjectHeight = 540;
// Pixels per frame, while overlay's `t` counts seconds, so makeClip multiplies by the frame rate:
// 16 * 30 = 480 pixels a second, which at t = 1/30 puts the subject at 600 + 16 = 616.
constexpr int subjectStepX = 16;
// Divides both sides of the frame, 1920 / 8 = 240 and 1080 / 8 = 135, so the pixelate checks meet
// whole cells only.
constexpr int pixelSize = 8;

QString makeClip()
{
    // QString::arg fills the lowest-numbered marker left, so the order of the calls below must
    // follow %1 to %8. The rate, %8, stands in both sources and one call fills both.
    const QString graph
        = QString("color=c=0x10C020:size=%1x%2:rate=%8[screen];"
                  "color=c=0xDCAA96:size=%3x%4:rate=%8,drawgrid=w=40:h=40:t=4:c=0x402010[subject];"
                  "[screen][subject]overlay=x=%5+%6*t:y=%7")
              .arg(frameWidth)
              .arg(frameHeight)
              .arg(subjectWidth)
              .arg(subjectHeight)
              .arg(subjectX)
              .arg(subjectStepX * frameRate)
              .arg(subjectY)
              .arg(frameRate);
    // The colour sources never end by themselves; -frames:v is what stops the encode after three
    // pictures.
    return tessaroy::test::MediaFixture::make(QStringLiteral("green-screen-1080p.mp4"),
        QStringList {"-f", "lavfi", "-i", graph, "-frames:v", QString::number(frameCount), "-c:v", "libx264",
            "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
}

// Must agree with the overlay expression in makeClip. The subject only moves right, so its left
// edge in frame 0 is the tightest limit for `screen`, which can then serve all frames.
QRect subject(int frame)
{
    return {subjectX + subjectStepX * frame, subjectY, subjectWidth, subjectHeight};
}

// Inside the subject, clear of its outline.
QRect subjectInside(int frame)
{
    // 4:2:0 video stores colour at half resolution, so green and skin mix along the outline. The
    // inset keeps that mixture out: in frame 0 it leaves columns 616 to 1223 and rows 286 to 793.
    return subject(frame).adjusted(16, 16, -16, -16);
}

// A point on one of the subject's dark grid lines, and one inside a light cell beside it.
QPoint onGridLine(int frame)
{
    // The grid's lines are 4 pixels thick and start every 40, so offsets 40 to 43 are a vertical
    // line and 41 lies within it. Offset 20 is well inside a cell in both directions, which keeps
    // this point off the horizontal lines.
    return subject(frame).topLeft() + QPoint(41, 20);
}

QPoint inCell(int frame)
{
    return subject(frame).topLeft() + QPoint(20, 20);
}

// Green screen in every frame: the band left of the subject, corners included.
const QRect screen(0, 0, subjectX - 16, frameHeight);

// The clip's pictures as BGRA textures, decoded and converted as playback does, in presentation order.
std::vector<SharedTexture> decodeClip(const QString& path)
{
    // Failures are not reported here: the list just comes back empty or short, and the test's
    // check of its size tells.
    std::vector<SharedTexture> frames;
    auto container = platform::MediaContainer::open(path.toStdString());
    if (!container)
        return frames;
    const int video = (*container)->videoStreamIndex();
    auto decoder = platform::VideoStreamDecoder::make((*container)->stream(video));
    const auto device = platform::Device::systemDefault();
    auto converter = platform::NV12ToBGRAConverter::make(device);
    if (!decoder || !converter)
        return frames;
    const auto queue = device->makeCommandQueue();
    const auto convertDecoded = [&] {
        // An error and "no picture yet" both end the loop, since value_or turns the error into an
        // empty optional.
        while (auto picture = (*decoder)->receive().value_or(std::nullopt)) {
            const platform::SharedPixelBuffer& buffer = picture->buffer;
            auto planes = platform::NV12ToBGRAConverter::planeTextures(buffer);
            auto output = converter->makeOutputTexture(buffer->width(), buffer->height());
            if (!planes || !output)
                return;
            const auto commandBuffer = queue->makeCommandBuffer();
            converter->encode(*commandBuffer, planes->luma, planes->chroma, *output,
                platform::ConvertParams::forPixelBuffer(*buffer));
            (void)commandBuffer->commit();
            // The texture is read on the CPU later, so its pixels must be finished before it is
            // stored. Waiting also keeps the decoded picture, which goes away at the end of this
            // pass, alive for as long as the conversion reads it.
            commandBuffer->waitUntilCompleted();
            frames.push_back(std::move(*output));
        }
    };
    const platform::PacketPointer packet = platform::makePacket();
    // A read error counts as the end of the clip, just as running out of packets does.
    while ((*container)->readPacket(packet.get()).value_or(false)) {
        if (packet->stream_index == video) {
            (void)(*decoder)->send(packet.get());
            convertDecoded();
        }
        // One packet object serves the whole loop, so its data is released before the next read,
        // for packets of other streams too.
        av_packet_unref(packet.get());
    }
    (void)(*decoder)->send(nullptr);
    // The null packet sent above tells the decoder that no more are coming. Pictures it was still
    // holding back come out only in this last round.
    convertDecoded();
    return frames;
}

// How many pixels of `area` fail `holds(x, y)`; one count instead of a message per pixel.
int failingPixels(const QRect& area, const std::function<bool(int, int)>& holds)
{
    int failing = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <= here and in the
    // loops below: for a width of 1920 from 0, right() is 1919.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            failing += !holds(x, y);
    return failing;
}

const QRect wholeFrame(0, 0, frameWidth, frameHeight);

bool near(int a, int b, int tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// Compares blue with green and green with red, so blue and red may be 2 apart: 100, 101, 102 still
// counts as grey. Alpha is not looked at.
bool isGrey(Bgra pixel)
{
    return near(pixel[0], pixel[1], 1) && near(pixel[1], pixel[2], 1);
}

// The mean difference between horizontal neighbours, over the colour channels: the local contrast.
double localContrast(const Texture& texture, const QRect& area)
{
    // The inner loop walks bytes, skips every fourth as alpha, and compares each with the same
    // channel 4 bytes on. It stops before the last pixel, which has no neighbour inside the area.
    // An area 3 pixels wide thus gives 2 * 3 = 6 differences a row, the count the sum is divided
    // by. The area must be at least 2 pixels wide.
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint8_t* row = texture.row(y);
        for (int x = 4 * area.left(); x < 4 * area.right(); ++x)
            if (x % 4 != 3)
                sum += std::abs(int(row[x + 4]) - int(row[x]));
    }
    return sum / (double(area.width() - 1) * area.height() * 3);
}

// Channel `channel` averaged over `area`.
double mean(const Texture& texture, const QRect& area, int channel)
{
    // Channels are in BGRA order: 0 is blue, 1 green, 2 red. The area must not be empty, as its
    // size is the divisor.
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += texture.row(y)[4 * x + channel];
    return sum / (double(area.width()) * area.height());
}

// Every pixel of `area` within `tolerance` of `expected` in every channel.
void expectColour(const Texture& texture, const QRect& area, Bgra expected, int tolerance)
{
    // Alpha is compared as well, and a pixel with several wrong channels counts once.
    EXPECT_EQ(failingPixels(area,
                  [&](int x, int y) {
                      const Bgra pixel = pixelAt(texture, x, y);
                      for (int c = 0; c < 4; ++c)
                          if (!near(pixel[c], expected[c], tolerance))
                              return false;
                      return true;
                  }),
        0);
}

void expectAllGrey(const Texture& output)
{
    EXPECT_EQ(failingPixels(wholeFrame, [&](int x, int y) { return isGrey(pixelAt(output, x, y)); }), 0);
}

// Cells of `pixelSize` from the top-left, each one colour.
void expectFlatCells(const Texture& output)
{
    // Each pixel is held against the top-left one of its cell, so (13, 9) is compared with (8, 8).
    // The match must be exact, alpha included.
    EXPECT_EQ(failingPixels(wholeFrame,
                  [&](int x, int y) {
                      return pixelAt(output, x, y) == pixelAt(output, x - x % pixelSize, y - y % pixelSize);
                  }),
        0);
}

// The keyer keeps the subject opaque and as it was.
void expectSubjectKept(const Texture& input, const Texture& output, int frame)
{
    // Only the inner part is compared, as the outline is already mixed with green in the input.
    // Alpha must be exactly 255, while the colours may move by 3.
    EXPECT_EQ(failingPixels(subjectInside(frame),
                  [&](int x, int y) {
                      const Bgra in = pixelAt(input, x, y);
                      const Bgra out = pixelAt(output, x, y);
                      return out[3] == 255 && near(out[0], in[0], 3) && near(out[1], in[1], 3)
                          && near(out[2], in[2], 3);
                  }),
        0);
}

const Bgra stillBackground {30, 40, 200, 255};

// One parameter for setParameterValue. A constexpr int such as pixelSize may stand for the float
// in braces, because a constant that a float holds exactly is not a narrowing.
struct Setting {
    const char* key;
    float value;
};

// The flag comes last and defaults to false, so a table entry can leave it out. Set it only on a
// step whose effect is a ChromaKeyEffect, since makeEffect casts to that type to hand over the
// picture.
struct Step {
    const char* effect; // display name
    std::vector<Setting> settings;
    bool withStillBackground = false; // the keyer only
};

using Check = std::function<void(const Texture& input, const Texture& output, int frame)>;

// One row of the test's table: the steps run in the order listed, and `check` gets the decoded
// frame, the chain's final picture and the frame's index, from which the subject's place follows.
struct Case {
    const char* name;
    std::vector<Step> chain;
    Check check;
};

// Gives null for a name the library does not know, which the caller must test for. A refused
// parameter is only recorded as a failure, with its key, and the effect is returned all the same.
effects::SharedBaseVideoEffect makeEffect(const Step& step)
{
    effects::SharedBaseVideoEffect effect = effects::EffectsLibrary::createEffect(step.effect);
    if (!effect)
        return nullptr;
    for (const Setting& setting : step.settings)
        EXPECT_TRUE(effect->setParameterValue(setting.key, setting.value)) << setting.key;
    if (step.withStillBackground) {
        QImage picture(16, 9, QImage::Format_ARGB32); // the frame's shape: contained, it fills the frame
        // QColor takes red first while Bgra stores blue first, so the indices run backwards and
        // this is QColor(200, 40, 30).
        picture.fill(QColor(stillBackground[2], stillBackground[1], stillBackground[0]));
        EXPECT_TRUE(std::dynamic_pointer_cast<effects::ChromaKeyEffect>(effect)->setBackgroundImage(picture));
    }
    return effect;
}

// What the chain's effects give one after the other on `frame`, each run on its own command buffer.
SharedTexture renderedDirectly(const effects::EffectChain& chain, SharedTexture frame)
{
    // Each output becomes the next effect's input, so an empty chain returns the frame itself.
    // `frame` is the function's own handle, and reassigning it leaves the caller's list alone.
    for (const effects::SharedBaseVideoEffect& effect : chain.effects.get())
        frame = effects::sample::run(*effect, frame);
    return frame;
}

class FrameProcessorEffectsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must come before any createEffect call, which looks effects up by the names registered
        // here.
        effects::EffectsLibrary::registerBuiltInEffects();
        frames = decodeClip(makeClip());
    }
    // The list is static, so without this it would hold its textures until the program's static
    // objects are destroyed.
    static void TearDownTestSuite() { frames.clear(); }

    // Each frame through a processor stream with `chain`, read once its work is done.
    std::vector<SharedTexture> processed(const effects::SharedEffectChain& chain)
    {
        // A missing picture ends the run early with a shorter list. Callers must compare sizes
        // before they index it by frame.
        std::vector<SharedTexture> outputs;
        const auto stream = QCoro::waitFor(processor->createFrameStream(QStringLiteral("program"), chain));
        // One frame at a time: a stream keeps only the newest frame waiting.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(QCoro::waitFor(processor->submitTexture(
                frames[i], QStringLiteral("program"), platform::MediaTime(std::int64_t(i), frameRate))));
            std::optional<ProcessingResult> result = audio::test::nextValue(stream);
            if (!result || result->error || !result->outputTexture) {
                ADD_FAILURE() << "no picture for frame " << i;
                return outputs;
            }
            // Work may still be running when the result arrives, so its pixels count only after
            // this wait. A result without a completion has nothing to wait for.
            if (result->completion) {
                result->completion->waitUntilCompleted();
                EXPECT_EQ(result->completion->status(), platform::CommandBufferStatus::completed);
            }
            outputs.push_back(std::move(result->outputTexture));
        }
        // Stopping frees the id for the next case, and the check after it shows that no picture
        // came beyond the one read for each frame.
        QCoro::waitFor(processor->stopFrameStream(QStringLiteral("program")));
        EXPECT_TRUE(audio::test::endsWithoutMore(stream));
        return outputs;
    }

    static inline std::vector<SharedTexture> frames;
    // Declared before the processor because members are built in this order: the clock must exist
    // when make receives it, and it is destroyed after the processor.
    platform::ManualClock clock;
    std::unique_ptr<FrameProcessor> processor
        = std::move(*FrameProcessor::make(platform::Device::systemDefault(), clock));
};

TEST_F(FrameProcessorEffectsTest, EveryEffectAndTheKeyerRunOnDecodedFramesAsTheyDoDirectly)
{
    // Without this an empty decode would pass, as the loops over the frames would have nothing to
    // check.
    ASSERT_EQ(frames.size(), std::size_t(frameCount));
    // The background as black and white renders it, for the chain that keys it in first.
    const Bgra greyBackground = pixelAt(*effects::sample::run(*makeEffect({"Black & White", {}}),
                                            effects::sample::makeSolidTexture(8, 8, stillBackground)),
        2, 2);
    // The thresholds leave room for compression noise and rounding. The last check captures by
    // reference because it needs greyBackground.
    const Case cases[] = {
        {"blur", {{"Gaussian Blur", {}}},
            [](const Texture& input, const Texture& output, int frame) {
                EXPECT_LT(localContrast(output, subjectInside(frame)),
                    localContrast(input, subjectInside(frame)) / 2);
            }},
        {"sharpen", {{"Unsharp Mask", {}}},
            [](const Texture& input, const Texture& output, int frame) {
                EXPECT_GT(localContrast(output, subjectInside(frame)),
                    localContrast(input, subjectInside(frame)) * 1.3);
            }},
        // Saturation 0 leaves the Rec. 709 luma, which weighs red, green and blue differently.
        {"colour adjustment", {{"Color Adjustment", {{"saturation", 0}}}},
            [](const Texture& input, const Texture& output, int) {
                EXPECT_EQ(failingPixels(wholeFrame,
                              [&](int x, int y) {
                                  const Bgra in = pixelAt(input, x, y);
                                  const Bgra out = pixelAt(output, x, y);
                                  // Red 16, green 192, blue 32 gives 3.40 + 137.36 + 2.31 =
                                  // 143.06, so green may be 141 to 145. A plain average would give
                                  // 80 and fail. Testing green alone is enough, because isGrey
                                  // ties the other two to it.
                                  const double luma = 0.2125 * in[2] + 0.7154 * in[1] + 0.0721 * in[0];
                                  return isGrey(out) && near(out[1], int(std::lround(luma)), 2);
                              }),
                    0);
            }},
        {"black and white", {{"Black & White", {}}},
            [](const Texture&, const Texture& output, int frame) {
                expectAllGrey(output);
                // One channel stands for the brightness, as the picture has just been found grey
                // throughout.
                EXPECT_GT(pixelAt(output, inCell(frame).x(), inCell(frame).y())[1],
                    pixelAt(output, onGridLine(frame).x(), onGridLine(frame).y())[1] + 60);
            }},
        // Sepia turns the screen's green warm: more red than blue, where the clip has less.
        {"vintage", {{"Vintage Film", {}}},
            [](const Texture& input, const Texture& output, int) {
                // Checks the clip itself first: if red already exceeded blue in the input, the
                // next line would prove nothing.
                EXPECT_LT(mean(input, screen, 2), mean(input, screen, 0));
                EXPECT_GT(mean(output, screen, 2), mean(output, screen, 0) + 10);
                // The vignette darkens the corner against the middle of the screen's band.
                EXPECT_LT(
                    pixelAt(output, 0, 0)[1] + 10, pixelAt(output, screen.center().x(), frameHeight / 2)[1]);
            }},
        {"chromatic aberration", {{"Chromatic Aberration", {}}},
            [](const Texture& input, const Texture& output, int) {
                // The check reads 2 pixels to either side, so the margin of 8 columns keeps both
                // reads inside the frame.
                EXPECT_EQ(failingPixels(wholeFrame.adjusted(8, 0, -8, 0),
                              [&](int x, int y) {
                                  // Red is displaced to the right and blue to the left with green
                                  // in place: output column 100 shows red from 98, green from 100
                                  // and blue from 102.
                                  return near(pixelAt(output, x, y)[2], pixelAt(input, x - 2, y)[2], 1)
                                      && near(pixelAt(output, x, y)[1], pixelAt(input, x, y)[1], 1)
                                      && near(pixelAt(output, x, y)[0], pixelAt(input, x + 2, y)[0], 1);
                              }),
                    0);
            }},
        // The colour boost moves the screen's green further from its red and blue.
        {"glitch", {{"Digital Glitch", {}}},
            [](const Texture& input, const Texture& output, int) {
                // Green less the stronger of the other two: means of red 16, green 192 and blue 32
                // give 160.
                const auto purity = [](const Texture& texture) {
                    return mean(texture, screen, 1)
                        - std::max(mean(texture, screen, 0), mean(texture, screen, 2));
                };
                EXPECT_GT(purity(output), purity(input) + 10);
            }},
        {"edge detection", {{"Edge Detection", {}}},
            [](const Texture&, const Texture& output, int frame) {
                expectAllGrey(output);
                EXPECT_EQ(
                    failingPixels(screen, [&](int x, int y) { return pixelAt(output, x, y)[1] <= 16; }), 0);
                int brightest = 0;
                // Row 540 is 270 below the subject's top and 270 % 40 = 30, so it runs through
                // cells rather than along a horizontal line and crosses the vertical ones. Only
                // the brightest pixel counts, wherever on an edge it falls.
                for (int x = subject(frame).left(); x <= subject(frame).right(); ++x)
                    brightest = std::max<int>(brightest, pixelAt(output, x, frameHeight / 2)[1]);
                EXPECT_GE(brightest, 200);
            }},
        {"pixelate", {{"Pixelate", {{"pixelSize", pixelSize}}}},
            [](const Texture& input, const Texture& output, int) {
                expectFlatCells(output);
                // The rectangle counts cells, 240 by 135, not pixels. A cell takes the colour of
                // the input pixel at its middle: cell (1, 0) starts at (8, 0) and shows input
                // pixel (12, 4).
                EXPECT_EQ(failingPixels(QRect(0, 0, frameWidth / pixelSize, frameHeight / pixelSize),
                              [&](int i, int j) {
                                  return pixelAt(output, i * pixelSize, j * pixelSize)
                                      == pixelAt(input, i * pixelSize + pixelSize / 2,
                                          j * pixelSize + pixelSize / 2);
                              }),
                    0);
            }},
        {"keyer", {{"Chroma Key", {}}},
            [](const Texture& input, const Texture& output, int frame) {
                // Keyed pixels must have their colour cleared as well as their alpha.
                expectColour(output, screen, {0, 0, 0, 0}, 0);
                expectSubjectKept(input, output, frame);
            }},
        {"keyer over a still background", {{"Chroma Key", {}, true}},
            [](const Texture& input, const Texture& output, int frame) {
                expectColour(output, screen, stillBackground, 2);
                expectSubjectKept(input, output, frame);
            }},
        {"keyer, black and white, pixelate",
            {{"Chroma Key", {}, true}, {"Black & White", {}}, {"Pixelate", {{"pixelSize", pixelSize}}}},
            [&](const Texture&, const Texture& output, int) {
                // The order matters: black and white ahead of the keyer would leave it no green to
                // key. The band is 584 = 73 * 8 columns wide, so it ends on a cell boundary and no
                // cell in it takes colour from the subject.
                expectAllGrey(output);
                expectFlatCells(output);
                expectColour(output, screen, greyBackground, 2);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chain = effects::EffectChain::make(QString::fromLatin1(c.name));
        for (const Step& step : c.chain) {
            auto effect = makeEffect(step);
            ASSERT_TRUE(effect) << step.effect;
            chain->addEffect(std::move(effect));
        }
        const std::vector<SharedTexture> outputs = processed(chain);
        ASSERT_EQ(outputs.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << i);
            const Texture& output = *outputs[i];
            // Asserted, not just expected, because the checks read pixels at coordinates of the
            // full frame.
            ASSERT_EQ(output.width(), frameWidth);
            ASSERT_EQ(output.height(), frameHeight);
            EXPECT_EQ(output.pixelFormat(), platform::PixelFormat::bgra8Unorm);
            // In order, and the same picture as the effects give on their own.
            EXPECT_LE(effects::sample::maxDifference(*renderedDirectly(*chain, frames[i]), output), 1);
            c.check(*frames[i], output, int(i));
        }
    }
}

} // namespace
