// The program picture of a whole production: the synthetic camera on program, a still image and a playing
// movie as pictures-in-picture and the same camera keyed on its bar colour as a third layer, then an
// effect on program over all of it, read back from the program compositor by pixel, as the monitor, the
// recorder and the streamer read it; and AUTO's dissolve as that picture shows it, on the manual clock.
#include "Platform/Media/MediaFixture.h"
#include "ProductionTestRig.h"
#include "SwitcherRig.h"

#include "Devices/CameraFeed.h"
#include "Effects/BlackWhiteEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace tessaroy;
using namespace std::chrono_literals;
using production::CompositedLayer;
using production::ContentSource;
using test::isBar;

namespace {

std::uint32_t pixelAt(const std::uint8_t* row, int x)
{
    std::uint32_t value;
    std::memcpy(&value, row + std::size_t(x) * 4, 4);
    return value;
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

QString stillPicture(const QString& colour)
{
    return test::MediaFixture::make(colour + QStringLiteral(".png"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=%1:s=64x36").arg(colour), QStringLiteral("-frames:v"),
            QStringLiteral("1")});
}

// `from` with `amount` of `to`, as the compositor mixes in 256ths.
std::uint32_t mixOf(std::uint32_t from, std::uint32_t to, double amount)
{
    const unsigned share = unsigned(std::lround(amount * 256));
    std::uint32_t out = 0xff000000u;
    for (int shift : {0, 8, 16})
        out |= ((((from >> shift) & 0xff) * (256 - share) + ((to >> shift) & 0xff) * share + 128) >> 8)
            << shift;
    return out;
}

TEST(ProgramCompositeTest, AutoDissolvesOverItsDurationWithTheLayersTheTakeKeepsOnAir)
{
    const QString red = stillPicture(QStringLiteral("red"));
    const QString blue = stillPicture(QStringLiteral("blue"));
    const QString green = stillPicture(QStringLiteral("green"));
    const QString yellow = stillPicture(QStringLiteral("yellow"));
    ASSERT_FALSE(red.isEmpty() || blue.isEmpty() || green.isEmpty() || yellow.isEmpty());
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    production::LayerStackManager& layers = manager->layerStackManager();
    production::BusCompositor& program = manager->programCompositor();
    production::BusCompositor& preview = manager->previewCompositor();
    switcher.setStudioModeEnabled(true);
    const auto image = [](const QString& path) {
        return ContentSource::media(test::mediaFileAt(path, media::MediaFileType::image));
    };
    // Both pictures of this moment of the clock, preview's first, as the program mix reads it.
    const auto drawNow = [&] {
        preview.tick();
        EXPECT_TRUE(test::spinUntil([&] { return !preview.isDrawing(); }));
        program.tick();
        EXPECT_TRUE(test::spinUntil([&] { return !program.isDrawing(); }));
    };
    const auto at = [](production::BusCompositor& bus, int x, int y) {
        return pixelAt(bus.latestFrame().texture->row(y), x);
    };
    // Away from the layers; on the program layer (a green box on the left); on the prepared one (right).
    const int busX = 960, busY = 100, leftX = 480, rightX = 1440, layerY = 540;

    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "a prepared preview stack" : "no preview stack");
        switcher.loadToProgram(image(red));
        switcher.loadToPreview(image(blue));
        layers.setLayers({}, false);
        layers.setLayers({}, true);
        layers.addMediaLayer(test::mediaFileAt(green, media::MediaFileType::image), {0.25, 0.5}, {0.2, 0.2});
        if (prepared) {
            layers.addMediaLayer(
                test::mediaFileAt(yellow, media::MediaFileType::image), {0.75, 0.5}, {0.2, 0.2});
            layers.setLayers({layers.layers->back()}, true);
            layers.setLayers({layers.layers->front()}, false);
        }
        const auto busColour = [&](production::BusCompositor& bus, std::uint32_t expected) {
            return near(at(bus, busX, busY), expected, 24);
        };
        ASSERT_TRUE(test::spinUntil([&] {
            drawNow();
            return program.latestFrame().texture && preview.latestFrame().texture
                && busColour(program, 0xffff0000u) && busColour(preview, 0xff0000ffu)
                && (at(program, leftX, layerY) & 0xff00u) > 0x4000u
                && (!prepared || near(at(preview, rightX, layerY), 0xffffff00u, 24));
        }));
        // The colours as drawn, and the two layer places as each bus shows them.
        const std::uint32_t programBus = at(program, busX, busY);
        const std::uint32_t previewBus = at(preview, busX, busY);
        const std::uint32_t programLeft = at(program, leftX, layerY);
        const std::uint32_t programRight = at(program, rightX, layerY);
        const std::uint32_t previewLeft = at(preview, leftX, layerY);
        const std::uint32_t previewRight = at(preview, rightX, layerY);
        // Where the take leaves each place: the program layer stays over the incoming bus unless the
        // prepared stack replaces it.
        const std::uint32_t incomingLeft = prepared ? previewLeft : programLeft;
        const std::uint32_t incomingRight = previewRight;

        switcher.autoTransition();
        for (int quarter = 0; quarter <= 4; ++quarter) {
            SCOPED_TRACE(quarter);
            if (quarter > 0)
                rig.devices.clock.advance(251ms);
            drawNow();
            if (quarter == 4) {
                EXPECT_FALSE(switcher.isTransitioning.get());
                EXPECT_TRUE(near(at(program, busX, busY), previewBus, 3));
                EXPECT_TRUE(near(at(program, leftX, layerY), incomingLeft, 3));
                EXPECT_TRUE(near(at(program, rightX, layerY), incomingRight, 3));
                continue;
            }
            const double amount = switcher.crossfaderValue.get();
            EXPECT_NEAR(amount, quarter / 4.0, 1e-6);
            EXPECT_TRUE(near(at(program, busX, busY), mixOf(programBus, previewBus, amount), 3))
                << std::hex << at(program, busX, busY);
            if (!prepared)
                EXPECT_TRUE(near(at(program, leftX, layerY), programLeft, 3)) << "the layer stays on top";
            else
                EXPECT_TRUE(near(at(program, leftX, layerY), mixOf(programLeft, incomingLeft, amount), 3));
            EXPECT_TRUE(near(at(program, rightX, layerY), mixOf(programRight, incomingRight, amount), 3));
        }
        EXPECT_EQ(layers.layers->size(), 1u);
        EXPECT_TRUE(layers.previewLayers->empty());
    }
    QCoro::waitFor(manager->cleanup());
}

TEST(ProgramCompositeTest, CameraOnProgramWithAStillPictureAMovieAndAKeyedCameraLayer)
{
    const QString still = test::MediaFixture::make(QStringLiteral("blue.png"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=blue:s=64x36"), QStringLiteral("-frames:v"), QStringLiteral("1")});
    ASSERT_FALSE(still.isEmpty());
    const QString movie
        = test::MediaFixture::solidColour(QStringLiteral("red"), false, QStringLiteral("bt709"));
    ASSERT_FALSE(movie.isEmpty());
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    // Movies play on display ticks the test gives.
    test::ManualMediaPlayback media;
    auto manager = rig.build(&media);
    ASSERT_TRUE(manager);
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*manager, 1));
    const auto feed = manager->cameraFeedManager().activeFeeds->front();
    manager->previewProgramManager().loadToProgram(ContentSource::camera(feed));
    QCoro::waitFor(manager->switchProgram("A"));

    production::LayerStackManager& layers = manager->layerStackManager();
    layers.addMediaLayer(test::mediaFileAt(still, media::MediaFileType::image), {0.2, 0.2}, {0.2, 0.2});
    layers.addMediaLayer(test::mediaFileAt(movie, media::MediaFileType::video), {0.8, 0.2}, {0.2, 0.2});
    const QUuid movieLayer = layers.layers->back().id;
    layers.addCameraLayer(feed->id, QStringLiteral("A"), {0.7, 0.7}, {0.4, 0.4});
    CompositedLayer keyed = layers.layers->back();
    keyed.chromaKey.enabled = true;
    keyed.chromaKey.keyR = 240 / 255.0f;
    keyed.chromaKey.keyG = 200 / 255.0f;
    keyed.chromaKey.keyB = 40 / 255.0f;
    keyed.chromaKey.edgeSoftness = 0;
    keyed.chromaKey.spillStrength = 0;
    layers.update(keyed);

    const auto program = manager->programCompositor().openReader();
    // Both pictures of the camera fresh, then no new frame while the compositor draws them.
    const auto before = manager->programCurrentTexture.get();
    ASSERT_TRUE(test::spinUntil([&] {
        rig.devices.cameras.deliverFrames("A");
        rig.devices.clock.advance(70ms);
        test::spinFor(2ms);
        return manager->programCurrentTexture.get() && manager->programCurrentTexture.get() != before
            && !feed->previewImage->isNull();
    }));
    // Ticks until the program picture holds the camera on the bus and in its layer box.
    production::BusCompositor& compositor = manager->programCompositor();
    const auto lit = [](std::uint32_t color) { return (color & 0xffffffu) > 0x101010u; };
    const std::uint32_t red = 0xffff0000u;
    std::optional<production::CompositedFrame> frame;
    const auto tickUntil = [&](const std::function<bool()>& done) {
        return test::spinUntil(
            [&] {
                media.tick();
                rig.devices.clock.advance(17ms);
                test::spinFor(20ms);
                if (auto newest = program->take())
                    frame = newest;
                return frame && !compositor.isDrawing() && done();
            },
            20s);
    };
    ASSERT_TRUE(tickUntil([&] {
        return lit(pixelAt(frame->texture->row(700), 60)) && lit(pixelAt(frame->texture->row(600), 1100))
            && near(pixelAt(frame->texture->row(216), 1536), red, 24);
    }));
    EXPECT_EQ(frame->texture, compositor.latestFrame().texture);

    const platform::Texture& canvas = *frame->texture;
    ASSERT_EQ(canvas.width(), 1920);
    ASSERT_EQ(canvas.height(), 1080);
    const platform::SharedTexture bus = manager->programCurrentTexture.get();
    const QImage layerPicture = feed->previewImage->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(bus->width() * 9, bus->height() * 16);
    const auto busPixel
        = [&](int x, int y) { return pixelAt(bus->row(y * bus->height() / 1080), x * bus->width() / 1920); };

    // The bus fills the canvas outside the layers.
    for (auto [x, y] : {std::pair {60, 700}, {1000, 300}, {1800, 60}})
        EXPECT_TRUE(near(pixelAt(canvas.row(y), x), busPixel(x, y), 24)) << x << "," << y;
    // The still picture in its box, centred at (384, 216), 384 x 216.
    EXPECT_TRUE(near(pixelAt(canvas.row(216), 384), 0xff0000ffu, 24));
    EXPECT_TRUE(near(pixelAt(canvas.row(120), 200), 0xff0000ffu, 24));
    EXPECT_FALSE(near(pixelAt(canvas.row(100), 384), 0xff0000ffu, 24));
    // The movie in its box, centred at (1536, 216), from the production's one player of the layer.
    EXPECT_TRUE(near(pixelAt(canvas.row(120), 1360), red, 24));
    EXPECT_TRUE(near(pixelAt(canvas.row(310), 1710), red, 24));
    EXPECT_FALSE(near(pixelAt(canvas.row(216), 1320), red, 24));
    EXPECT_EQ(manager->programCompositionSources().moviePlayers().playerCount(), 1u);

    // The camera layer's box: 768 x 432 from (960, 540). Away from the bar it shows the camera; on the
    // bar, keyed out, the bus underneath.
    const int boxX = 960, boxY = 540, boxW = 768;
    const double scale = double(boxW) / layerPicture.width();
    const int middleRow = layerPicture.height() / 2;
    const auto* pictureRow = layerPicture.constScanLine(middleRow);
    int barBegin = -1, barEnd = -1;
    for (int x = 0; x < layerPicture.width(); ++x)
        if (isBar(pixelAt(pictureRow, x))) {
            barBegin = barBegin < 0 ? x : barBegin;
            barEnd = x;
        }
    ASSERT_GE(barBegin, 0);
    const int canvasY = boxY + int(middleRow * scale);
    const int barColumn = boxX + int((barBegin + barEnd) / 2.0 * scale);
    EXPECT_TRUE(near(pixelAt(canvas.row(canvasY), barColumn), busPixel(barColumn, canvasY), 40));
    EXPECT_FALSE(isBar(pixelAt(canvas.row(canvasY), barColumn)) && !isBar(busPixel(barColumn, canvasY)));
    const int rampX = (barEnd + layerPicture.width() / 3) % layerPicture.width();
    if (!isBar(pixelAt(pictureRow, rampX))) {
        EXPECT_TRUE(
            near(pixelAt(canvas.row(canvasY), boxX + int(rampX * scale)), pixelAt(pictureRow, rampX), 24));
    }

    // Black & White dropped on program reaches the camera on the bus and the movie in its box.
    manager->previewProgramManager().addEffectToProgram(
        QString::fromLatin1(effects::BlackWhiteEffect::displayName));
    const auto grey = [](std::uint32_t color) {
        const int b = int(color & 0xff), g = int((color >> 8) & 0xff), r = int((color >> 16) & 0xff);
        return std::abs(r - g) <= 6 && std::abs(g - b) <= 6 && r > 16;
    };
    ASSERT_TRUE(tickUntil([&] {
        rig.devices.cameras.deliverFrames("A");
        return grey(pixelAt(frame->texture->row(216), 1536)) && grey(pixelAt(frame->texture->row(1000), 300));
    }));

    // The layer goes, and its player with it; the bus shows through where the movie was.
    layers.removeLayer(movieLayer);
    ASSERT_TRUE(tickUntil([&] { return !near(pixelAt(frame->texture->row(216), 1536), red, 24); }));
    EXPECT_EQ(manager->programCompositionSources().moviePlayers().playerCount(), 0u);

    QCoro::waitFor(manager->cleanup());
}

TEST(ProgramCompositeTest, ProgramMovieLayersFeedTheirMetersThroughTheTapsTheLayerStackKnows)
{
    const QString tone = test::MediaFixture::h264Aac();
    ASSERT_FALSE(tone.isEmpty());
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    production::LayerStackManager& layers = manager->layerStackManager();
    layers.addMediaLayer(test::mediaFileAt(tone, media::MediaFileType::video), {0.3, 0.3});
    const CompositedLayer layer = layers.layers->at(0);
    const auto draw = [](production::BusCompositor& bus) {
        bus.tick();
        EXPECT_TRUE(test::spinUntil([&] { return !bus.isDrawing(); }));
    };
    const production::LayerMoviePlayers& movies = manager->programCompositionSources().moviePlayers();
    draw(manager->programCompositor());
    ASSERT_TRUE(movies.player(layer.id) && movies.sound(layer.id));
    // The sound goes where the program audio mixes it, never to a device of its own.
    EXPECT_FALSE(movies.player(layer.id)->hasAudioDevice());

    // The tone reaches the layer's meter, and its tap is the one the layer stack knows. The players run
    // on the rig's manual clock.
    const auto sounding = [&] {
        rig.devices.clock.advance(20ms);
        test::spinFor(2ms);
        draw(manager->programCompositor());
        const auto meter = layers.pipAudioMeters->find(layer.id);
        return meter != layers.pipAudioMeters->end() && meter->second.rms > 0.05f
            && meter->second.peak > 0.1f;
    };
    EXPECT_TRUE(test::spinUntil(sounding, 20s))
        << "tap rms " << movies.audioTap(layer.id)->rms() << " status "
        << int(movies.player(layer.id)->status()) << " blocks "
        << movies.audioTap(layer.id)->fetchLatestInterleavedBuffer().has_value();
    EXPECT_EQ(layers.pipAudioTap(layer.id), movies.audioTap(layer.id));

    QCoro::waitFor(manager->cleanup());
    EXPECT_TRUE(test::playersGone());
}

} // namespace

// A stack of titles only is handed from tick to tick as it is read, and drawn again whenever what it
// shows changes: a layer, or the title edited in place.
TEST(ProgramCompositeTest, AStackOfTitlesIsDrawnAgainWheneverItChanges)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    production::LayerStackManager& layers = manager->layerStackManager();
    std::vector<CompositedLayer> titles(3);
    for (std::size_t index = 0; index < titles.size(); ++index) {
        production::TitleOverlay title;
        title.text = QStringLiteral("Title %1").arg(index);
        titles[index].source = production::LayerSource::title(title);
        titles[index].centerNorm = {0.2 + 0.3 * double(index), 0.5};
        titles[index].sizeNorm = {0.2, 0.1};
    }
    production::BusCompositor& compositor = manager->programCompositor();
    std::uint64_t drawn = compositor.composedFrameCount();
    const auto drawsAgain = [&] {
        compositor.tick();
        const bool again = test::spinUntil(
            [&] { return compositor.composedFrameCount() > drawn && !compositor.isDrawing(); });
        drawn = compositor.composedFrameCount();
        return again;
    };
    layers.setLayers(titles, false);
    ASSERT_TRUE(drawsAgain());
    compositor.tick();
    test::spinFor(50ms);
    EXPECT_EQ(compositor.composedFrameCount(), drawn) << "nothing changed";

    layers.editingLayerID = titles[1].id;
    EXPECT_TRUE(drawsAgain()) << "the title edited in place leaves the picture";
    layers.editingLayerID = std::nullopt;
    EXPECT_TRUE(drawsAgain()) << "and comes back";
    CompositedLayer moved = titles[0];
    moved.centerNorm.x = 0.6;
    layers.update(moved);
    EXPECT_TRUE(drawsAgain()) << "a moved layer";
}

// A long stack of titles has its pictures made off the main thread, then is drawn, handed on while
// unchanged, and made again when a title is edited in place.
TEST(ProgramCompositeTest, ALongStackOfTitlesIsDrawnOnceItsPicturesAreMade)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    production::LayerStackManager& layers = manager->layerStackManager();
    std::vector<CompositedLayer> titles(production::BusCompositionSources::longStack + 1);
    for (CompositedLayer& layer : titles) {
        layer.centerNorm = {0.5, 0.5};
        layer.sizeNorm = {0.2, 0.1};
    }
    const production::BusCompositionSources& sources = manager->programCompositionSources();
    production::BusCompositor& compositor = manager->programCompositor();
    const auto madeAndDrawn = [&] {
        const std::uint64_t drawn = compositor.composedFrameCount();
        return test::spinUntil([&] {
            compositor.tick();
            return sources.hasPicturesOfStack() && compositor.composedFrameCount() > drawn
                && !compositor.isDrawing();
        });
    };
    layers.setLayers(titles, false);
    ASSERT_TRUE(madeAndDrawn());
    const std::uint64_t drawn = compositor.composedFrameCount();
    compositor.tick();
    test::spinFor(50ms);
    EXPECT_EQ(compositor.composedFrameCount(), drawn) << "nothing changed";

    layers.editingLayerID = titles.back().id;
    EXPECT_TRUE(madeAndDrawn()) << "the title edited in place leaves the picture";
}
