// The compositor drawn by pixel on small canvases: where a layer lands, how big, turned about its own
// centre, faded, stacked, keyed over the bus, and a title's text kept inside its box; and its banded pass
// against drawing layer by layer.
#include "Production/LayerCompositor.h"
#include "Production/BusCompositor.h"
#include "Production/PremultipliedBlend.h"
#include "Production/TitleRenderer.h"

#include "Effects/BlackWhiteEffect.h"
#include "Platform/Time/ManualClock.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>
#include <libyuv/scale_argb.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>

using namespace tessaroy;
using namespace std::chrono_literals;
using platform::SharedTexture;
using production::CompositedLayer;
using production::LayerCompositor;
using production::LayerPicture;

namespace {

constexpr std::uint32_t red = 0xffff0000u;
constexpr std::uint32_t green = 0xff00ff00u;
constexpr std::uint32_t blue = 0xff0000ffu;

SharedTexture solid(int width, int height, std::uint32_t color)
{
    SharedTexture texture = *platform::Texture::make({width, height, platform::PixelFormat::bgra8Unorm,
        platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite, "test"});
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(texture->mutableRow(y)), width, color);
    return texture;
}

std::uint32_t pixel(const platform::Texture& texture, int x, int y)
{
    std::uint32_t value;
    std::memcpy(&value, texture.row(y) + std::size_t(x) * 4, 4);
    return value;
}

int channel(std::uint32_t color, int shift)
{
    return int((color >> shift) & 0xff);
}

// Near in every colour channel (the blend rounds).
bool nearPixel(std::uint32_t a, std::uint32_t b, int tolerance = 3)
{
    for (int shift : {0, 8, 16})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance)
            return false;
    return true;
}

LayerPicture pictureLayer(SharedTexture picture, CompositedLayer::Point centre, CompositedLayer::Size size)
{
    CompositedLayer layer;
    layer.centerNorm = centre;
    layer.sizeNorm = size;
    return {layer, std::move(picture), 0, std::nullopt};
}

SharedTexture compose(
    const SharedTexture& bus, const std::vector<LayerPicture>& layers, int width = 40, int height = 20)
{
    SharedTexture canvas = solid(width, height, 0);
    LayerCompositor compositor(LayerCompositor::oneCore());
    EXPECT_TRUE(compositor.compose(bus.get(), layers, *canvas));
    return canvas;
}

struct Probe {
    int x;
    int y;
    std::uint32_t expected;
};

void expectPixels(const platform::Texture& canvas, const std::vector<Probe>& probes, int tolerance = 3)
{
    for (const Probe& probe : probes)
        EXPECT_TRUE(nearPixel(pixel(canvas, probe.x, probe.y), probe.expected, tolerance))
            << "at " << probe.x << "," << probe.y << ": " << std::hex << pixel(canvas, probe.x, probe.y);
}

TEST(LayerCompositorTest, PlacesAndSizesALayerByTheFractionsOfTheCanvas)
{
    // A 10 x 10 box centred at (10, 10): columns and rows 5 to 14.
    const auto canvas
        = compose(solid(40, 20, red), {pictureLayer(solid(7, 3, blue), {0.25, 0.5}, {0.25, 0.5})});
    expectPixels(*canvas,
        {{5, 5, blue}, {14, 14, blue}, {4, 10, red}, {15, 10, red}, {10, 4, red}, {10, 15, red},
            {30, 10, red}});
}

TEST(LayerCompositorTest, AnAbandonedCompositorDrawsNeitherBusNorLayers)
{
    SharedTexture canvas = solid(40, 20, 0);
    LayerCompositor compositor(LayerCompositor::allCores());
    compositor.abandon();
    EXPECT_TRUE(compositor.compose(
        solid(40, 20, red).get(), {pictureLayer(solid(7, 3, blue), {0.25, 0.5}, {0.25, 0.5})}, *canvas));
    EXPECT_TRUE(compositor.isAbandoned());
    expectPixels(*canvas, {{0, 0, 0}, {10, 10, 0}, {30, 10, 0}}, 0);
}

TEST(LayerCompositorTest, FitsTheBusIntoTheCanvasOnBlackAndClipsLayersAtTheEdge)
{
    // A square bus in a 2:1 canvas sits in the middle half; a layer centred on the corner shows its
    // top-left quarter only.
    const auto canvas
        = compose(solid(10, 10, red), {pictureLayer(solid(4, 4, blue), {1.0, 1.0}, {0.25, 0.5})});
    expectPixels(*canvas,
        {{5, 10, 0xff000000u}, {12, 10, red}, {27, 2, red}, {34, 2, 0xff000000u}, {39, 19, blue},
            {35, 15, blue}, {34, 14, 0xff000000u}});
}

// A blue bar `width` x 4 whose `marked` left columns are green, turned a quarter clockwise.
LayerPicture quarterTurnedBar(
    int width, int marked, CompositedLayer::Point centre, CompositedLayer::Size size)
{
    SharedTexture picture = solid(width, 4, blue);
    for (int y = 0; y < 4; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(picture->mutableRow(y)), marked, green);
    auto bar = pictureLayer(picture, centre, size);
    bar.layer.rotationDegrees = 90;
    return bar;
}

TEST(LayerCompositorTest, TurnsALayerClockwiseAboutItsOwnCentre)
{
    // A 20 x 4 bar centred at (20, 10); a quarter turn stands it up in the same place.
    auto bar = pictureLayer(solid(20, 4, blue), {0.5, 0.5}, {0.5, 0.2});
    bar.layer.rotationDegrees = 90;
    const auto turned = compose(solid(40, 20, red), {bar});
    expectPixels(*turned,
        {{20, 1, blue}, {20, 18, blue}, {19, 10, blue}, {12, 10, red}, {28, 10, red}, {17, 10, red}});

    // A marked end shows the direction: clockwise, the bar's left end goes to the top.
    const auto directed = compose(solid(40, 20, red), {quarterTurnedBar(20, 4, {0.5, 0.5}, {0.5, 0.2})});
    expectPixels(*directed, {{20, 2, green}, {20, 17, blue}});
}

TEST(LayerCompositorTest, TurnsABoxAwayFromTheCanvasCentreAboutItsOwnCentre)
{
    // A 12 x 4 bar centred at (10, 7), its left quarter marked. Clockwise about its own centre it
    // stands at x 8...11, y 1...12 with the marked end on top; about the canvas centre it would lie
    // near (24, 0), and counter-clockwise the mark would be at the bottom.
    const auto turned = compose(solid(40, 20, red), {quarterTurnedBar(12, 3, {0.25, 0.35}, {0.3, 0.2})});
    expectPixels(*turned,
        {{10, 2, green}, {9, 3, green}, {10, 8, blue}, {10, 11, blue}, {4, 7, red}, {16, 7, red},
            {10, 15, red}, {24, 1, red}, {23, 10, red}});
}

TEST(LayerCompositorTest, FadesByOpacityAndStacksByZIndexInStackOrderForTies)
{
    auto faded = pictureLayer(solid(4, 4, blue), {0.25, 0.5}, {0.25, 0.5});
    faded.layer.opacity = 0.5f;
    auto lower = pictureLayer(solid(4, 4, green), {0.75, 0.5}, {0.25, 0.5});
    lower.layer.zIndex = 1;
    auto upper = pictureLayer(solid(4, 4, blue), {0.75, 0.5}, {0.25, 0.5});
    upper.layer.zIndex = 2;
    auto tieFirst = pictureLayer(solid(4, 4, green), {0.5, 0.5}, {0.1, 0.2});
    auto tieSecond = pictureLayer(solid(4, 4, blue), {0.5, 0.5}, {0.1, 0.2});
    // The higher layer comes first in the list and still lies on top.
    const auto canvas = compose(solid(40, 20, red), {faded, upper, lower, tieFirst, tieSecond});
    expectPixels(*canvas, {{10, 10, 0xff800080u}, {30, 10, blue}, {20, 10, blue}});
}

// Left half green screen, right half a blue subject, keyed on green, in the middle of a 40 x 20 canvas.
LayerPicture keyedGreenScreen()
{
    SharedTexture screen = solid(20, 10, green);
    for (int y = 0; y < 10; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(screen->mutableRow(y)) + 10, 10, blue);
    auto keyed = pictureLayer(screen, {0.5, 0.5}, {0.5, 0.5});
    keyed.layer.chromaKey.enabled = true;
    keyed.layer.chromaKey.edgeSoftness = 0;
    return keyed;
}

TEST(LayerCompositorTest, KeyedGreenLayerShowsTheBusWhereItIsGreen)
{
    const auto keyed = keyedGreenScreen();
    const auto canvas = compose(solid(40, 20, red), {keyed});
    expectPixels(*canvas, {{12, 10, red}, {16, 7, red}, {26, 10, blue}, {29, 13, blue}}, 12);

    auto unkeyed = keyed;
    unkeyed.layer.chromaKey.enabled = false;
    expectPixels(*compose(solid(40, 20, red), {unkeyed}), {{12, 10, green}});
}

TEST(LayerCompositorTest, ALayersEffectChainActsOnTheKeyedPicture)
{
    auto keyed = keyedGreenScreen();
    keyed.effects = effects::EffectChain::make(QStringLiteral("Program Effects"));
    keyed.effects->addEffect(std::make_shared<effects::BlackWhiteEffect>());
    const auto isGrey = [](std::uint32_t colour) {
        return std::abs(channel(colour, 0) - channel(colour, 8)) <= 3
            && std::abs(channel(colour, 8) - channel(colour, 16)) <= 3;
    };

    // Keyed first, so the green screen goes even though the chain leaves no green; the subject turns grey.
    const auto canvas = compose(solid(40, 20, red), {keyed});
    expectPixels(*canvas, {{12, 10, red}, {16, 7, red}}, 12);
    for (auto [x, y] : {std::pair {26, 10}, {29, 13}})
        EXPECT_TRUE(isGrey(pixel(*canvas, x, y)) && !nearPixel(pixel(*canvas, x, y), blue, 12))
            << x << "," << y;

    // Without a key the chain acts on the whole picture; a disabled chain does nothing.
    auto unkeyed = keyed;
    unkeyed.layer.chromaKey.enabled = false;
    EXPECT_TRUE(isGrey(pixel(*compose(solid(40, 20, red), {unkeyed}), 12, 10)));
    keyed.effects->isEnabled = false;
    expectPixels(*compose(solid(40, 20, red), {unkeyed}), {{12, 10, green}, {26, 10, blue}});
}

// However many layers there are, the boxes kept between frames stay within their bound; the layers
// past it are drawn all the same, in their order.
TEST(LayerCompositorTest, KeepsBoxesWithinTheirBoundAndDrawsEveryLayer)
{
    const int width = 1280;
    const int height = 720;
    const std::size_t boxBytes = std::size_t(width) * height * 4;
    const int layers = int(LayerCompositor::maximumKeptBoxBytes / boxBytes) + 40;
    std::vector<LayerPicture> stack;
    for (int index = 0; index < layers; ++index) {
        LayerPicture layer
            = pictureLayer(solid(8, 8, index + 1 == layers ? green : blue), {0.5, 0.5}, {1, 1});
        layer.layer.zIndex = index;
        layer.pictureKey = std::uint64_t(index + 1);
        stack.push_back(std::move(layer));
    }
    LayerCompositor compositor(LayerCompositor::oneCore());
    for (int frame = 0; frame < 2; ++frame) {
        SharedTexture canvas = solid(width, height, 0);
        ASSERT_TRUE(compositor.compose(solid(width, height, red).get(), stack, *canvas));
        EXPECT_LE(compositor.keptBoxBytes(), LayerCompositor::maximumKeptBoxBytes);
        EXPECT_GT(compositor.keptBoxBytes(), LayerCompositor::maximumKeptBoxBytes / 2);
        expectPixels(*canvas, {{width / 2, height / 2, green}, {3, 3, green}});
    }
}

TEST(LayerCompositorTest, DrawsATitlesTextInsideItsBoxOnly)
{
    CompositedLayer layer;
    layer.centerNorm = {0.25, 0.5};
    layer.sizeNorm = {0.5, 0.5};
    production::TitleOverlay title;
    title.text = QStringLiteral("HI");
    title.fontSize = 400;
    layer.source = production::LayerSource::title(title);
    const auto canvas = compose(solid(80, 40, 0xff000000u), {{layer, nullptr, 0, std::nullopt}}, 80, 40);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool lit = channel(pixel(*canvas, x, y), 8) > 128;
            const bool inBox = x < 40 && y >= 10 && y < 30;
            (inBox ? inside : outside) += lit ? 1 : 0;
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    // Far too big for its box, it shrinks down to a fifth and no smaller.
    EXPECT_EQ(production::TitleRenderer::fittedPixelSize(title.text, 200, 1, 1), 40);
}

TEST(LayerCompositorTest, MixesTheIncomingPictureUnderOrOverTheLayers)
{
    // A green layer over columns 5...14 of a red bus; blue coming on air.
    const auto layer = pictureLayer(solid(4, 4, green), {0.25, 0.5}, {0.25, 0.5});
    const auto mixed = [&](production::TransitionMix mix) {
        SharedTexture canvas = solid(40, 20, 0);
        LayerCompositor compositor(LayerCompositor::oneCore());
        EXPECT_TRUE(compositor.compose(solid(40, 20, red).get(), {layer}, *canvas, &mix));
        return canvas;
    };
    const SharedTexture incoming = solid(40, 20, blue);
    // The layers stay on air across the cut: only the buses mix.
    expectPixels(*mixed({incoming, 0.25, true}), {{30, 10, 0xffbf0040u}, {10, 10, green}});
    // They go with the outgoing picture: they fade out with it.
    expectPixels(*mixed({incoming, 0.25, false}), {{30, 10, 0xffbf0040u}, {10, 10, 0xff00bf40u}});
    expectPixels(*mixed({incoming, 1.0, false}), {{30, 10, blue}, {10, 10, blue}});
    expectPixels(*mixed({incoming, 0.0, false}), {{30, 10, red}, {10, 10, green}});
    // An incoming picture of another shape is fitted like a bus, on black.
    expectPixels(*mixed({solid(20, 20, blue), 0.5, true}), {{5, 2, 0xff800000u}, {20, 2, 0xff800080u}});
}

// Premultiplied pixels in runs of solid, clear and partly transparent ones, as cameras, keyed screens and
// titles have, in rows padded beyond the picture's width.
SharedTexture randomPicture(std::mt19937& random, int width, int height)
{
    const std::size_t stride = std::size_t(width) * 4 + 20;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(stride * std::size_t(height), 0x5a);
    for (int y = 0; y < height; ++y) {
        auto* row = bytes->data() + stride * std::size_t(y);
        for (int x = 0; x < width;) {
            const std::uint32_t kind = random() % 3;
            for (const int end = std::min(width, x + 1 + int(random() % 24)); x < end; ++x) {
                const std::uint32_t alpha = kind == 0 ? 255 : kind == 1 ? 0 : random() % 256;
                for (int c = 0; c < 3; ++c)
                    row[4 * x + c] = std::uint8_t(random() % 256 * alpha / 255);
                row[4 * x + 3] = std::uint8_t(alpha);
            }
        }
    }
    return *platform::Texture::wrap(
        {width, height, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead, "random"},
        bytes->data(), stride, bytes, false);
}

// The plain way: the bus copied, then each layer's picture scaled whole into a box of its own and laid over
// the canvas row by row by the plain blend.
SharedTexture layerByLayer(const SharedTexture& bus, const std::vector<LayerPicture>& layers)
{
    const int width = bus->width();
    const int height = bus->height();
    SharedTexture canvas = solid(width, height, 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(canvas->mutableRow(y), bus->row(y), std::size_t(width) * 4);
    for (const LayerPicture& each : layers) {
        const CompositedLayer& layer = each.layer;
        const int boxWidth = int(std::lround(width * layer.sizeNorm.width));
        const int boxHeight = int(std::lround(height * layer.sizeNorm.height));
        SharedTexture box = solid(boxWidth, boxHeight, 0);
        libyuv::ARGBScale(each.picture->row(0), int(each.picture->bytesPerRow()), each.picture->width(),
            each.picture->height(), box->mutableRow(0), int(box->bytesPerRow()), boxWidth, boxHeight,
            libyuv::kFilterBilinear);
        const int left = int(std::lround(width * layer.centerNorm.x - boxWidth / 2.0));
        const int top = int(std::lround(height * layer.centerNorm.y - boxHeight / 2.0));
        const int x0 = std::max(0, left);
        const int x1 = std::min(width, left + boxWidth);
        for (int y = std::max(0, top); y < std::min(height, top + boxHeight) && x0 < x1; ++y)
            production::blendPremultipliedOverPlain(
                reinterpret_cast<const std::uint32_t*>(box->row(y - top)) + (x0 - left),
                reinterpret_cast<std::uint32_t*>(canvas->mutableRow(y)) + x0, x1 - x0,
                unsigned(std::lround(layer.opacity * 256)));
    }
    return canvas;
}

bool samePixels(const platform::Texture& a, const platform::Texture& b)
{
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

TEST(LayerCompositorTest, TheBandedPassDrawsWhatLayerByLayerDrawingDoes)
{
    // An odd canvas: boxes of odd widths, scaled 1, 2, 3 and 4 times down (copied, bilinear, sampled and
    // box-filtered by libyuv), faded, clipped at every edge, and one layer listed twice.
    constexpr int width = 203;
    constexpr int height = 61;
    std::mt19937 random(43);
    struct Case {
        CompositedLayer::Point centre;
        CompositedLayer::Size size;
        int times;
        float opacity;
    };
    const Case cases[] = {
        {{0.2, 0.3}, {0.25, 0.5}, 4, 1},
        {{0.93, 0.95}, {0.3, 0.4}, 3, 0.6f},
        {{0.5, 0.5}, {0.2, 0.3}, 1, 1},
        {{0.05, 0.02}, {0.4, 0.3}, 2, 1},
    };
    const SharedTexture bus = randomPicture(random, width, height);
    std::vector<LayerPicture> layers;
    for (const Case& c : cases) {
        const int boxWidth = int(std::lround(width * c.size.width));
        const int boxHeight = int(std::lround(height * c.size.height));
        auto layer
            = pictureLayer(randomPicture(random, boxWidth * c.times, boxHeight * c.times), c.centre, c.size);
        layer.layer.opacity = c.opacity;
        layer.pictureKey = layers.size() + 1;
        layers.push_back(layer);
    }
    auto again = layers[2];
    again.picture = randomPicture(random, again.picture->width() * 2, again.picture->height() * 2);
    again.pictureKey = 0;
    layers.push_back(again);

    const LayerCompositor::RowRunner unevenBands = [](int rows, const std::function<void(int, int)>& body) {
        for (int begin = 0, size = 1; begin < rows; begin += size, size = size % 9 + 2)
            body(begin, std::min(rows, begin + size));
    };
    for (const auto& [name, runner] : {std::pair {"one core", LayerCompositor::oneCore()},
             {"uneven bands", unevenBands}, {"all cores", LayerCompositor::allCores()}}) {
        LayerCompositor compositor(runner);
        SharedTexture canvas = solid(width, height, 0);
        ASSERT_TRUE(compositor.compose(bus.get(), layers, *canvas));
        EXPECT_TRUE(samePixels(*canvas, *layerByLayer(bus, layers))) << name;
        // The next frame draws the kept boxes of unchanged pictures, now wholly on the canvas.
        auto moved = layers;
        moved[3].layer.centerNorm = {0.6, 0.5};
        moved[1].layer.centerNorm = {0.3, 0.6};
        ASSERT_TRUE(compositor.compose(bus.get(), moved, *canvas));
        EXPECT_TRUE(samePixels(*canvas, *layerByLayer(bus, moved))) << name << ", next frame";
    }
}

TEST(BusCompositorTest, EveryTickHandsEveryReaderOnePictureStampedWithItsDueTime)
{
    platform::ManualClock clock(1'000'000'000);
    int version = 0;
    std::vector<SharedTexture> buses {solid(4, 2, red), solid(4, 2, blue)};
    production::BusCompositor compositor(
        QStringLiteral("test.compositor"),
        [&] {
            return production::BusCompositor::Inputs {buses[std::size_t(version)], {}, std::nullopt, {}};
        },
        clock, clock, &clock, QSize(4, 2), LayerCompositor::oneCore());
    auto monitor = compositor.openReader();
    auto recorder = compositor.openReader(production::CompositedFrameMailbox::Kind::everyTick);
    compositor.start(60);

    clock.advance(0ms); // red, at the start
    clock.advance(17ms); // red stands still
    version = 1;
    clock.advance(17ms); // blue
    std::vector<production::CompositedFrame> ticks;
    while (auto frame = recorder->take())
        ticks.push_back(*frame);
    ASSERT_EQ(ticks.size(), 3u);
    for (std::size_t n = 0; n < ticks.size(); ++n)
        EXPECT_EQ(ticks[n].hostTimeNanoseconds, 1'000'000'000 + std::int64_t(n) * 1'000'000'000 / 60) << n;
    EXPECT_EQ(ticks[0].texture, ticks[1].texture);
    EXPECT_EQ(ticks[1].sequence, 1u);
    EXPECT_FALSE(ticks[1].isRepeat);
    EXPECT_TRUE(nearPixel(pixel(*ticks[2].texture, 1, 1), blue));
    EXPECT_EQ(compositor.composedFrameCount(), 2u);
    EXPECT_EQ(compositor.repeatedFrameCount(), 0u);

    // The monitor's box kept the newest new picture; the still tick only moved the red one's stamp.
    const auto shown = monitor->take();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->texture, ticks[2].texture);
    EXPECT_EQ(monitor->droppedCount(), 1u);
    EXPECT_FALSE(monitor->take());
    // A reader that goes away no longer receives.
    recorder.reset();
    EXPECT_EQ(compositor.openReader()->latest().texture, shown->texture);
}

TEST(BusCompositorTest, ADrawStillRunningAtTheNextDueTimeMakesThatTickACountedRepeat)
{
    platform::ManualClock clock;
    bool slow = false;
    int version = 0;
    std::vector<SharedTexture> buses {solid(4, 2, red), solid(4, 2, blue), solid(4, 2, green)};
    production::BusCompositor compositor(
        QStringLiteral("test.compositor"),
        [&] {
            return production::BusCompositor::Inputs {buses[std::size_t(version)], {}, std::nullopt, {}};
        },
        clock, clock, &clock, QSize(4, 2),
        [&](int height, const std::function<void(int, int)>& body) {
            // The draw takes 40 ms of the program's time.
            if (std::exchange(slow, false))
                clock.advance(40ms);
            body(0, height);
        });
    auto recorder = compositor.openReader(production::CompositedFrameMailbox::Kind::everyTick);
    compositor.start(60);
    clock.advance(0ms);
    version = 1;
    slow = true;
    clock.advance(17ms); // blue is due at 16.7 ms and drawn until 56.7 ms
    version = 2;
    clock.advance(17ms); // green, at 66.7 ms
    std::vector<production::CompositedFrame> ticks;
    while (auto frame = recorder->take())
        ticks.push_back(*frame);

    ASSERT_EQ(ticks.size(), 5u);
    for (std::size_t n = 0; n < ticks.size(); ++n)
        EXPECT_EQ(ticks[n].hostTimeNanoseconds, std::int64_t(n) * 1'000'000'000 / 60) << n;
    // The two ticks that fell due during the slow draw repeat it; nothing is late or shifted.
    EXPECT_EQ(std::vector<bool>({ticks[0].isRepeat, ticks[1].isRepeat, ticks[2].isRepeat, ticks[3].isRepeat,
                  ticks[4].isRepeat}),
        std::vector<bool>({false, false, true, true, false}));
    EXPECT_EQ(ticks[2].texture, ticks[1].texture);
    EXPECT_TRUE(nearPixel(pixel(*ticks[3].texture, 1, 1), blue));
    EXPECT_TRUE(nearPixel(pixel(*ticks[4].texture, 1, 1), green));
    EXPECT_EQ(compositor.repeatedFrameCount(), 2u);
}

TEST(BusCompositorTest, AChangedMixIsANewPictureAndTheSameMixIsNot)
{
    platform::ManualClock clock;
    const SharedTexture bus = solid(4, 2, red);
    const SharedTexture incoming = solid(4, 2, blue);
    double amount = 0.5;
    production::BusCompositor compositor(
        QStringLiteral("test.compositor"),
        [&] {
            return production::BusCompositor::Inputs {
                bus, {}, production::TransitionMix {incoming, amount, true}, {}};
        },
        clock, clock, &clock, QSize(4, 2), LayerCompositor::oneCore());
    const auto drawn = [&](std::uint64_t count) {
        return test::spinUntil(
            [&] { return compositor.composedFrameCount() == count && !compositor.isDrawing(); });
    };
    compositor.tick();
    ASSERT_TRUE(drawn(1));
    compositor.tick();
    amount = 0.75;
    compositor.tick();
    ASSERT_TRUE(drawn(2));
    EXPECT_TRUE(nearPixel(pixel(*compositor.latestFrame().texture, 1, 1), 0xff4000bfu));
}

} // namespace
