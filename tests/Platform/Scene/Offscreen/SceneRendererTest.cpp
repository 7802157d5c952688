// The renderer on the X display that scripts/with-xvfb gives this program, drawn by Mesa.
#include "Platform/Scene/SceneRenderer.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Scene/SceneProjection.h"
#include "Platform/Scene/SceneShadowMap.h"
#include "Platform/Scene/SceneSnapshot.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace tessaroy::platform;

namespace {

// Gives red, green and blue of one pixel, with y counted from the buffer's first row. The bytes
// are stored as blue, green, red, alpha, so the indexes run backwards: a red pixel stored as 0, 0,
// 255, 255 comes back as {255, 0, 0}. The row offset uses bytesPerRow because rows may be padded.
// x and y are not checked and must lie inside the picture.
std::array<int, 3> rgbAt(const PixelBuffer& buffer, int x, int y)
{
    const auto plane = buffer.plane(0);
    const std::uint8_t* pixel = plane.data + plane.bytesPerRow * y + x * 4;
    return {pixel[2], pixel[1], pixel[0]};
}

// An unlit plane in one colour.
SceneGeometry flatCard(osg::Vec4 colour)
{
    auto geometry = SceneGeometry::plane(1, 1);
    SceneMaterial material;
    material.diffuseColor = colour;
    // Constant lighting shows the colour without any light, so a stage that holds no lights can
    // still be checked for it.
    material.lightingModel = SceneMaterial::LightingModel::constant;
    geometry.setFirstMaterial(material);
    return geometry;
}

// The smallest stage that gives a picture: an unturned camera five units in front of the card's
// plane. The card has no geometry until the test sets one, and tests may move it after it has
// joined the tree.
struct OffscreenStage {
    SceneNode root;
    SceneNode camera;
    SceneNode card = SceneNode::named("card");

    OffscreenStage()
    {
        camera.setCamera(SceneCamera {.fieldOfView = 60, .zNear = 0.1, .zFar = 100});
        camera.setPosition({0, 0, 5});
        root.addChild(camera);
        // A card on the left half of the picture.
        card.setPosition({-1, 0, 0});
        root.addChild(card);
    }
};

} // namespace

TEST(SceneRendererTest, DrawsAnUnlitCardInItsColourOnBlackRowsTopDown)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value())
        << virtualCameraRenderErrorText(renderer.error()) << " (run under scripts/with-xvfb)";
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({1, 0, 0, 1}));
    stage.card.setPosition({-1, 1, 0}); // upper left

    auto picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value()) << virtualCameraRenderErrorText(picture.error());
    EXPECT_EQ((*picture)->format(), PixelBufferFormat::bgra8);
    // The middle of the picture is (160, 90) and row 0 is its top, so this point is 45 pixels left
    // of and above the middle, inside the card. OpenGL reads rows back from the bottom up; without
    // a flip the card would show at the point 45 pixels below the middle, which is checked for
    // black next.
    const auto card = rgbAt(**picture, 160 - 45, 90 - 45);
    EXPECT_GT(card[0], 200);
    EXPECT_LT(card[1], 30);
    EXPECT_EQ(rgbAt(**picture, 160 - 45, 90 + 45), (std::array {0, 0, 0})) << "not upside down";
    EXPECT_EQ(rgbAt(**picture, 300, 170), (std::array {0, 0, 0}));
}

// Two pictures of one stage, with the card's texture rewritten in between, show that changed image
// data reaches the next frame and that the earlier frame is not drawn over.
TEST(SceneRendererTest, LightsTheStageAndShowsANewPictureOnTheNextFrame)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    OffscreenStage stage;
    SceneNode sun;
    sun.setLight(SceneLight {.kind = SceneLight::Kind::directional, .intensity = 1000});
    sun.setPosition({0, 0, 5});
    stage.root.addChild(sun);
    SceneNode ambient;
    ambient.setLight(SceneLight {.kind = SceneLight::Kind::ambient, .intensity = 400});
    stage.root.addChild(ambient);

    auto geometry = SceneGeometry::plane(1.5, 1.5);
    SceneMaterial material;
    material.diffuseImage = new osg::Image;
    material.diffuseImage->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    // The loops below write just some of the four bytes of a texel, so the others need a known
    // value first.
    std::fill_n(material.diffuseImage->data(), 4 * 4 * 4, std::uint8_t(0));
    for (int i = 0; i < 16; ++i) { // green
        material.diffuseImage->data()[i * 4 + 1] = 255;
        material.diffuseImage->data()[i * 4 + 3] = 255;
    }
    geometry.setFirstMaterial(material);
    stage.card.setGeometry(geometry);

    auto first = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(first.has_value());
    const int cardX = 160 - 50;
    auto lit = rgbAt(**first, cardX, 90);
    EXPECT_GT(lit[1], 150) << "lit green";
    EXPECT_LT(lit[0], 30);

    // Alpha is still 255 from the first loop, so swapping green for blue is all that changes.
    for (int i = 0; i < 16; ++i) { // blue
        material.diffuseImage->data()[i * 4 + 1] = 0;
        material.diffuseImage->data()[i * 4 + 2] = 255;
    }
    // Writing through data() goes unnoticed by OSG. dirty() raises the image's modified count,
    // which tells a texture to upload it again; without it the second picture could stay green.
    material.diffuseImage->dirty();
    auto second = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(second.has_value());
    auto now = rgbAt(**second, cardX, 90);
    EXPECT_GT(now[2], 150) << "the new picture";
    EXPECT_LT(now[1], 30);
    // The value read before the second render is compared with the same pixel now: a buffer used
    // again for the second picture would show blue here.
    EXPECT_EQ(rgbAt(**first, cardX, 90), lit) << "the first frame is its own buffer";
}

// The same green card is drawn on air, in an editor's view, from two kinds of snapshot and at last
// as an ordinary node, so its absence can be put down to the editor-only flag and not to its place
// or its material.
TEST(SceneRendererTest, LeavesEditorOnlyNodesOutAndTheirSetSiblingsIn)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({1, 0, 0, 1}));
    // An editor aid in front of the right half, and a set card under a shown editor-only group.
    SceneNode aid;
    aid.setGeometry(flatCard({0, 1, 0, 1}));
    aid.setPosition({1, 0, 0});
    aid.setEditorOnly(true);
    // Hiding and showing the node after marking it must not clear the mark: the two settings are
    // independent, and showing an aid must not bring it on air.
    aid.setHidden(true);
    aid.setHidden(false);
    stage.root.addChild(aid);
    EXPECT_TRUE(aid.isEditorOnly());
    EXPECT_FALSE(aid.isHidden());

    auto picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value()) << virtualCameraRenderErrorText(picture.error());
    EXPECT_GT(rgbAt(**picture, 160 - 45, 90)[0], 200) << "the set card";
    EXPECT_EQ(rgbAt(**picture, 160 + 45, 90), (std::array {0, 0, 0})) << "no editor aid, shown or not";

    // An editor's renderer shows the aids, from the stage and from a snapshot taken with them.
    auto editor = SceneRenderer::make(320, 180, SceneRenderer::Purpose::editing);
    ASSERT_TRUE(editor.has_value()) << virtualCameraRenderErrorText(editor.error());
    SceneTextureMirror textures;
    using Contents = SceneSnapshot::Contents;
    for (const auto contents : {Contents::set, Contents::setAndEditorAids}) {
        const auto snapshot = SceneSnapshot::take(stage.root, stage.camera, textures, contents);
        auto edited = (*editor)->render(snapshot->root(), snapshot->cameraWorldTransform(), snapshot->lens());
        ASSERT_TRUE(edited.has_value());
        EXPECT_GT(rgbAt(**edited, 160 - 45, 90)[0], 200) << "the set card";
        // Both sides are booleans: green must be there exactly when the snapshot was taken with
        // the aids. The renderer is an editing one in both rounds, so a missing aid was left out
        // by the snapshot.
        EXPECT_EQ(rgbAt(**edited, 160 + 45, 90)[1] > 200, contents == Contents::setAndEditorAids);
    }
    auto edited = (*editor)->render(stage.root, stage.camera);
    ASSERT_TRUE(edited.has_value());
    EXPECT_GT(rgbAt(**edited, 160 + 45, 90)[1], 200) << "the aid in an editor's picture of the stage";

    aid.setEditorOnly(false);
    picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(rgbAt(**picture, 160 + 45, 90)[1], 200) << "the same node as part of the set";
}

// Refused sizes come between two good pictures, which shows that a refusal changes nothing and
// that a later valid size still works on the same renderer.
TEST(SceneRendererTest, ResizesForTheNextPictureAndRefusesSizesItCannotDraw)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    EXPECT_EQ((*renderer)->currentFPS(), 0) << "before the first picture";
    EXPECT_FALSE((*renderer)->deviceName().isEmpty());
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({1, 0, 0, 1}));
    stage.card.setPosition({0, 0, 0});
    auto before = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(before.has_value());

    // Zero, negative and one above the limit, with the other side valid each time, so one bad side
    // is enough for a refusal. The old 320 x 180 must still be reported after each.
    for (const auto& [width, height] :
        {std::pair {0, 180}, {320, -1}, {SceneRenderer::maximumSide + 1, 10}}) {
        EXPECT_FALSE((*renderer)->resize(width, height).has_value()) << width << "x" << height;
        EXPECT_EQ((*renderer)->width(), 320);
        EXPECT_EQ((*renderer)->height(), 180);
    }
    EXPECT_FALSE(SceneRenderer::make(0, 0).has_value());

    // A vertical picture: the card in the middle, black above and below it.
    ASSERT_TRUE((*renderer)->resize(180, 320).has_value());
    auto after = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(after.has_value()) << virtualCameraRenderErrorText(after.error());
    EXPECT_EQ((*after)->width(), 180);
    EXPECT_EQ((*after)->height(), 320);
    // (90, 160) is the middle of the upright picture; five rows from its top there is nothing but
    // the black background.
    EXPECT_GT(rgbAt(**after, 90, 160)[0], 200);
    EXPECT_EQ(rgbAt(**after, 90, 5), (std::array {0, 0, 0}));
    EXPECT_EQ((*before)->width(), 320) << "a picture handed out keeps its size";
    // The pictures before and after the resize both count: a new size does not start the count
    // again.
    EXPECT_EQ((*renderer)->frameCount(), 2u);
    EXPECT_GT((*renderer)->currentFPS(), 0);
    EXPECT_TRUE((*renderer)->deviceInfo().contains(QStringLiteral("Render Size: (180.0, 320.0)")));
}

namespace {

// Keeps the order of the log, so comparing the result with a list checks the order of the lines
// and that there are no others.
std::vector<QString> linesOf(const LogCapture& log)
{
    std::vector<QString> said;
    for (const auto& entry : log.entries())
        said.push_back(entry.text);
    return said;
}

long linesContaining(const LogCapture& log, const QString& text)
{
    // Held in a variable so that begin() and end() belong to the same container whatever entries()
    // returns.
    const auto entries = log.entries();
    return std::count_if(entries.begin(), entries.end(),
        [&](const LogCapture::Entry& entry) { return entry.text.contains(text); });
}

} // namespace

// Both renderers draw in step into one captured log. The program's lines are told from the
// editor's by their number: had the editor logged too, there would be four lines after 121
// pictures instead of two.
TEST(SceneRendererTest, TheProgramsRendererLogsItsRateEverySixtyPicturesAndAnEditorsNever)
{
    auto program = SceneRenderer::make(64, 36);
    ASSERT_TRUE(program.has_value()) << virtualCameraRenderErrorText(program.error());
    auto editor = SceneRenderer::make(64, 36, SceneRenderer::Purpose::editing);
    ASSERT_TRUE(editor.has_value());
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({1, 0, 0, 1}));
    LogCapture log;
    // One picture past 120 shows that the second line is not followed by another on the next
    // picture.
    for (int picture = 1; picture <= 121; ++picture) {
        ASSERT_TRUE((*program)->render(stage.root, stage.camera).has_value());
        ASSERT_TRUE((*editor)->render(stage.root, stage.camera).has_value());
        // Just before and just after the 60th picture: no line may come early, and the 61st must
        // not add a second.
        if (picture == 59 || picture == 61) {
            EXPECT_EQ(
                linesContaining(log, QStringLiteral("Virtual Camera Performance")), picture == 59 ? 0 : 1);
        }
    }
    const QRegularExpression line(QStringLiteral(
        "^🎥 Virtual Camera Performance - Frame: (60|120), FPS: \\d+\\.\\d, Frame Time: \\d+\\.\\d\\dms$"));
    std::vector<QString> said;
    for (const auto& entry : log.entries()) {
        if (!entry.text.contains(QStringLiteral("Virtual Camera Performance")))
            continue;
        said.push_back(entry.text);
        EXPECT_TRUE(line.match(entry.text).hasMatch()) << entry.text.toStdString();
    }
    EXPECT_EQ(said.size(), 2u) << "the program's 60th and 120th, none of the editor's";
    // A real change of size, from 64 x 36, so the silence is not that of a resize to the same
    // size.
    ASSERT_TRUE((*editor)->resize(80, 40).has_value());
    EXPECT_FALSE(log.contains(QStringLiteral("Render size updated")))
        << "an editor's view resizes all the time";
}

TEST(SceneRendererTest, TheProgramsRendererLogsItsSetUpOnItsOpenGLDeviceAndIsReady)
{
    // Has to exist before make(), which writes the lines looked for here.
    LogCapture log;
    auto program = SceneRenderer::make(64, 36);
    ASSERT_TRUE(program.has_value()) << virtualCameraRenderErrorText(program.error());
    EXPECT_TRUE((*program)->isReady());
    // The last set-up line ends in the device's name, which differs from machine to machine, so it
    // is asked of the renderer instead of being written out.
    const QString device = (*program)->deviceName();
    EXPECT_FALSE(device.isEmpty());
    for (const QString& line :
        {QStringLiteral("✅ Output pipeline setup complete"), QStringLiteral("✅ Render targets configured"),
            QStringLiteral("✅ VirtualCameraRenderer initialized - OpenGL Device: ") + device})
        EXPECT_EQ(linesContaining(log, line), 1) << line.toStdString();

    log.clear();
    // A number, an empty variant and a string: each call logs its one line whatever it is given.
    SceneRenderer::integrateWithBaseRenderer(QVariant(7));
    SceneRenderer::integrateWithPreviewRenderer(QVariant());
    SceneRenderer::integrateWithMainRenderer(QVariant(QStringLiteral("main")));
    EXPECT_EQ(linesOf(log),
        (std::vector<QString> {QStringLiteral("🔗 BaseRenderer integration ready"),
            QStringLiteral("🔗 PreviewRenderer integration ready"),
            QStringLiteral("🔗 MainRenderer integration ready")}));

    // The program renderer's set-up lines are still in the log and would otherwise be found by the
    // check for the editor's.
    log.clear();
    auto editor = SceneRenderer::make(64, 36, SceneRenderer::Purpose::editing);
    ASSERT_TRUE(editor.has_value());
    EXPECT_TRUE((*editor)->isReady());
    EXPECT_FALSE(log.contains(QStringLiteral("✅"))) << "an editor's view is made with every viewport";
}

// Takes one renderer through an exhausted pool, its memory report, and a resize that changes
// nothing, one that is refused and one that succeeds, reading the log after each step.
TEST(SceneRendererTest, ReportsItsMemoryAndItsNewSizeAndFailsOnePictureSpellWithOneLine)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({1, 0, 0, 1}));
    // Keeps the pictures out of the pool. Without these references each buffer could go back
    // before the next picture, and the pool would not run out.
    std::vector<SharedPixelBuffer> held;
    LogCapture log;
    // The on-air pool lends 8 pictures; held downstream, the 9th and 10th cannot be drawn.
    for (int picture = 0; picture < 10; ++picture) {
        auto drawn = (*renderer)->render(stage.root, stage.camera);
        if (picture < 8) {
            ASSERT_TRUE(drawn.has_value());
            held.push_back(*drawn);
        } else {
            ASSERT_FALSE(drawn.has_value());
            EXPECT_EQ(drawn.error(), VirtualCameraRenderError::pixelBufferConversionFailed);
        }
    }
    // Two pictures in a row fail, yet each message appears once: a run of failures is logged at
    // its start and not for every picture.
    EXPECT_EQ(linesContaining(log, QStringLiteral("❌ Failed to create pixel buffer from pool")), 1);
    EXPECT_EQ(linesContaining(log, QStringLiteral("❌ Failed to convert OpenGL texture to pixel buffer")), 1);
    EXPECT_EQ((*renderer)->frameCount(), 8u) << "failed pictures count in no statistic";

    // Four bytes a pixel: 320 x 180 x 4 = 230,400 bytes. Three of these and the pool's eight come
    // to 2,534,400, a lower limit, since a renderer may hold more.
    const std::size_t picture = 320 * 180 * 4;
    EXPECT_GE((*renderer)->allocatedBytes(), 3 * picture + 8 * picture) << "targets, read-back and 8 buffers";
    // The text must use the same units, 1024 x 1024 bytes to a megabyte and one decimal: 2,534,400
    // bytes would read 2.4MB.
    const double megabytes = static_cast<double>((*renderer)->allocatedBytes()) / 1024 / 1024;
    EXPECT_TRUE((*renderer)->deviceInfo().endsWith(
        QStringLiteral("\nMemory Usage: %1MB").arg(QString::number(megabytes, 'f', 1))))
        << (*renderer)->deviceInfo().toStdString();

    log.clear();
    ASSERT_TRUE((*renderer)->resize(320, 180).has_value());
    EXPECT_FALSE(log.contains(QStringLiteral("✅"))) << "the same size is no change";
    const auto refused = (*renderer)->resize(0, 180);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), VirtualCameraRenderError::textureCreationFailed);
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Failed to recreate color texture")));
    EXPECT_FALSE(log.contains(QStringLiteral("Render size updated")));
    log.clear();
    ASSERT_TRUE((*renderer)->resize(1280, 720).has_value());
    // The whole log is compared, so a line too many or in another order fails as well.
    EXPECT_EQ(linesOf(log),
        (std::vector<QString> {QStringLiteral("✅ Render targets configured"),
            QStringLiteral("✅ Output pipeline setup complete"),
            QStringLiteral("✅ Render size updated to (1280.0, 720.0)")}))
        << "a new size sets both up again before saying so";
    log.clear();
    // Making a renderer with a bad size gives the same error as resizing to one, but a message of
    // its own.
    EXPECT_EQ(SceneRenderer::make(0, 0).error(), VirtualCameraRenderError::textureCreationFailed);
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Color texture creation failed")));
}

TEST(SceneRendererTest, EffectsAreNamedInTheLogAndLeaveThePictureAsItIs)
{
    auto renderer = SceneRenderer::make(160, 90);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({0.2f, 0.6f, 1, 1}));
    LogCapture log;
    auto plain = (*renderer)->renderWithEffects(stage.root, stage.camera, {});
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(log.contains(QStringLiteral("Effects applied")));
    // A QVariantMap is sorted by key, so the log names blur before glow although glow is listed
    // first here.
    const QVariantMap effects {{QStringLiteral("glow"), true}, {QStringLiteral("blur"), 4}};
    auto withEffects = (*renderer)->renderWithEffects(stage.root, stage.camera, effects);
    ASSERT_TRUE(withEffects.has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("🎨 Effects applied: [\"blur\", \"glow\"]")));
    // Rows are compared one by one over their 160 visible pixels, because any padding between rows
    // may differ without the picture differing.
    for (int y = 0; y < 90; ++y)
        ASSERT_EQ(std::memcmp((*plain)->plane(0).data + (*plain)->plane(0).bytesPerRow * y,
                      (*withEffects)->plane(0).data + (*withEffects)->plane(0).bytesPerRow * y, 160 * 4),
            0)
            << "row " << y;
}

// Fixed-function OpenGL guarantees just eight lights, so a stage with twelve shows whether the
// rest are dropped.
TEST(SceneRendererTest, LightsWithEveryLightOfTheStageNotOnlyTheFirstEight)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    OffscreenStage stage;
    auto geometry = SceneGeometry::plane(2, 2);
    SceneMaterial white;
    white.roughness = 1; // no highlight
    geometry.setFirstMaterial(white);
    stage.card.setGeometry(geometry);
    stage.card.setPosition({0, 0, 0});
    // Twelve lights from the camera's side, each a twelfth of full: together as bright as one.
    constexpr int lights = 12;
    // Each light has 1000 / 12, about 83.3. In plain proportion eight of them would reach two
    // thirds of white, about 170 of 255, well under the 235 asked for below.
    for (int i = 0; i < lights; ++i) {
        SceneNode light;
        light.setLight(SceneLight {.kind = SceneLight::Kind::directional, .intensity = 1000.0 / lights});
        // The local handle ends with each round, but the tree keeps the node, so all twelve are
        // there when the picture is drawn.
        stage.root.addChild(light);
    }
    auto picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value());
    const auto lit = rgbAt(**picture, 160, 90);
    EXPECT_GT(lit[0], 235) << "all twelve, not eight twelfths";
    // White lights on a white surface must stay neutral, so red and blue may hardly differ.
    EXPECT_NEAR(lit[0], lit[2], 4);
}

TEST(SceneRendererTest, AGlowingSurfaceShowsItsGlowWithoutLight)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    OffscreenStage stage;
    // A light fixture's panel: white, glowing warm at 0.8.
    auto geometry = SceneGeometry::box(1.5, 1.0, 0.1, 0.02);
    SceneMaterial glow;
    glow.emissionColor = {1, 0.9f, 0.5f, 1};
    glow.emissionIntensity = 0.8;
    geometry.setFirstMaterial(glow);
    stage.card.setGeometry(geometry);
    stage.card.setPosition({0, 0, 0});
    auto picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value());
    const auto lit = rgbAt(**picture, 160, 90);
    // The stage has no light, so the colour is emission times intensity: 255 x 1 x 0.8 = 204, 255
    // x 0.9 x 0.8 = 184 and 255 x 0.5 x 0.8 = 102.
    EXPECT_NEAR(lit[0], 204, 6);
    EXPECT_NEAR(lit[1], 184, 6);
    EXPECT_NEAR(lit[2], 102, 6);
}

TEST(SceneRendererTest, TheMultiplyFilterTintsLitAndUnlitSurfacesAtMostToTheirOwnColour)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    struct Case {
        const char* what;
        bool glowing;
        osg::Vec4 multiply;
        double intensity;
        // The surface's own colour times the filter, where multiply times intensity is held to 1
        // in each channel. In the second case 0.5 x 1.5 = 0.75 turns 204 into 153, 0.9 x 1.5 =
        // 1.35 counts as 1 and leaves 184, and 0.4 x 1.5 = 0.6 turns 102 into 61.
        std::array<int, 3> expected;
    };
    const Case cases[] = {
        {"a glow through a filter", true, {0.5f, 1, 0, 1}, 1, {102, 184, 0}},
        {"a filter over 1 clamps", true, {0.5f, 0.9f, 0.4f, 1}, 1.5, {153, 184, 61}},
        {"an unlit card", false, {0.2f, 0.4f, 1, 1}, 1.5, {77, 153, 255}},
        {"white at 1 changes nothing", false, {1, 1, 1, 1}, 1, {255, 255, 255}},
    };
    for (const Case& each : cases) {
        OffscreenStage stage;
        auto geometry = SceneGeometry::box(1.5, 1.0, 0.1, 0.02);
        SceneMaterial look;
        // The glowing cases keep the default lit model on a stage without lights, so the filter is
        // seen on the glow alone; the others take the unlit path with the material's default
        // colour.
        if (each.glowing) {
            look.emissionColor = {1, 0.9f, 0.5f, 1};
            look.emissionIntensity = 0.8;
        } else {
            look.lightingModel = SceneMaterial::LightingModel::constant;
        }
        look.multiplyColor = each.multiply;
        look.multiplyIntensity = each.intensity;
        geometry.setFirstMaterial(look);
        stage.card.setGeometry(geometry);
        stage.card.setPosition({0, 0, 0});
        auto picture = (*renderer)->render(stage.root, stage.camera);
        ASSERT_TRUE(picture.has_value());
        const auto drawn = rgbAt(**picture, 160, 90);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(drawn[channel], each.expected[channel], 6) << each.what << ", channel " << channel;
    }
}

namespace {

// A white floor seen from straight above, a box standing over its middle, and dim ambient light.
struct ShadowStage {
    SceneNode root;
    SceneNode camera;
    SceneNode floor = SceneNode::named("floor");
    SceneNode box = SceneNode::named("box");

    ShadowStage()
    {
        camera.setCamera(SceneCamera {.fieldOfView = 60, .zNear = 0.1, .zFar = 100});
        camera.setPosition({0, 8, 0});
        camera.lookAt({0, 0, 0});
        root.addChild(camera);
        // Small enough for a spot light's cone to take in its corners, which it is lit at.
        auto plane = SceneGeometry::plane(6, 6);
        SceneMaterial white;
        white.roughness = 1; // no highlight
        plane.setFirstMaterial(white);
        floor.setGeometry(plane);
        // The plane is made standing and facing +z; a quarter turn back about x lays it down
        // facing up, towards the camera and the lights.
        floor.setEulerAngles({-std::numbers::pi / 2, 0, 0});
        // The floor only receives: whatever darkens it in these tests comes from the objects above
        // it.
        floor.setCastsShadow(false);
        root.addChild(floor);
        box.setGeometry(solidBox());
        // The unit box is centred at a height of 1 and so reaches from 0.5 to 1.5, clear of the
        // floor. From the camera at 8 its top hides the floor to about 0.5 x 8 / 6.5 = 0.62 on
        // each side, so shadows have to be sampled farther out.
        box.setPosition({0, 1, 0});
        root.addChild(box);
        SceneNode ambient;
        // Ambient light reaches shadowed floor too, so a shadow is darker than its surroundings
        // but need not be black.
        ambient.setLight(SceneLight {.kind = SceneLight::Kind::ambient, .intensity = 200});
        root.addChild(ambient);
    }

    static SceneGeometry solidBox()
    {
        auto geometry = SceneGeometry::box(1, 1, 1, 0);
        geometry.setFirstMaterial(SceneMaterial {});
        return geometry;
    }

    // A light shining at `target` on the floor from `from`.
    SceneNode addLight(SceneLight light, const osg::Vec3d& from, const osg::Vec3d& target = {})
    {
        SceneNode node;
        node.setLight(light);
        node.setPosition(from);
        // The aim is worked out from where the node stands, so the position has to be set first.
        node.lookAt(target);
        root.addChild(node);
        // The handle still refers to the node in the tree: setting another light on it changes the
        // next picture of this stage.
        return node;
    }

    // Where the floor point (x, 0, z) is in a picture of that size, in whole pixels from the top left.
    std::pair<int, int> floorPixel(double x, double z, int width, int height) const
    {
        // Uses the stage's own camera, so the samples follow if the camera or the picture's size
        // changes. The result is cut down to whole pixels and not checked; the point must be in
        // view.
        const auto at = SceneViewpoint::through(camera, width, height).project({x, 0, z});
        return {static_cast<int>(at.x()), static_cast<int>(at.y())};
    }
    // The brightness of the floor's picture there.
    int floorAt(const PixelBuffer& picture, double x, double z) const
    {
        const auto [column, row] = floorPixel(x, z, picture.width(), picture.height());
        // Floor and lights are white, so one channel is enough to tell the brightness.
        return rgbAt(picture, column, row)[0];
    }
};

SceneLight sunlight(double intensity, bool castsShadow)
{
    return {.kind = SceneLight::Kind::directional, .intensity = intensity, .castsShadow = castsShadow};
}

} // namespace

// Three pictures for each kind of light: casting with the box, not casting with the box, and
// casting without the box. The second gives the brightness the shadow is measured against, the
// third what the floor outside the shadow must look like.
TEST(SceneShadowTest, AnObjectUnderAShadowCastingLightDarkensTheFloorUnderItAndNowhereElse)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    ASSERT_TRUE((*renderer)->drawsShadows()) << "Mesa can";
    struct Case {
        const char* name;
        SceneLight light;
        osg::Vec3d from;
    };
    // From up and to the right (+x): the box's shadow falls to its left, beside it, where the
    // camera above sees it. Dim enough that no lit point is white.
    const Case cases[] = {{"directional", sunlight(600, true), {4, 8, 0}},
        {"spot", {.kind = SceneLight::Kind::spot, .intensity = 600, .spotAngle = 90, .castsShadow = true},
            {4, 8, 0}},
        {"omni", {.kind = SceneLight::Kind::omni, .intensity = 600, .castsShadow = true}, {4, 8, 0}}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ShadowStage stage;
        SceneNode light = stage.addLight(each.light, each.from);
        auto shadowed = (*renderer)->render(stage.root, stage.camera);
        ASSERT_TRUE(shadowed.has_value());
        SceneLight open = each.light;
        open.castsShadow = false;
        // The stage's node itself is changed, not a copy, so the next render sees the light
        // without its shadow.
        light.setLight(open);
        auto unshadowed = (*renderer)->render(stage.root, stage.camera);
        ASSERT_TRUE(unshadowed.has_value());
        // Without the box the same light casts nothing: the rest of the floor is as it was.
        light.setLight(each.light);
        stage.box.setHidden(true);
        auto empty = (*renderer)->render(stage.root, stage.camera);
        ASSERT_TRUE(empty.has_value());

        const int lit = stage.floorAt(**unshadowed, -0.9, 0);
        EXPECT_GT(lit, 100);
        EXPECT_GT(stage.floorAt(**empty, -0.9, 0), 100);
        // Light from (4, 8, 0) towards the origin moves half a unit left for each unit down. The
        // directional shadow thus reaches from 0.5 - 0.25 = 0.25 to -0.5 - 0.75 = -1.25. The
        // camera sees it from about -0.62 outwards, with -0.9 well inside. Half the brightness is
        // the limit because the ambient part remains.
        EXPECT_LT(stage.floorAt(**shadowed, -0.9, 0), lit / 2) << "in the box's shadow";
        // One point on the light's side and three beyond the shadow's edges. The comparison is
        // with the picture without the box, so a wrongly placed or spread shadow shows up here.
        for (const auto& [x, z] : {std::pair {1.5, 0.0}, {-0.9, 1.5}, {-2.5, 0.0}, {0.0, -1.5}})
            EXPECT_NEAR(stage.floorAt(**shadowed, x, z), stage.floorAt(**empty, x, z), 2) << x << ", " << z;
    }
}

TEST(SceneShadowTest, EditorAidsAndNodesThatCastNoShadowLeaveTheFloorLitOnAirAndInSnapshots)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    ShadowStage stage;
    // Aimed parallel to the middle, from beside the camera: what surrounds the light would shadow
    // the floor at (0, 0, 2).
    stage.addLight(sunlight(600, true), {8, 8, 2}, {0, 0, 2});
    // An editor aid over the floor in front (+z), and a light's fixture: a shell around the light
    // that casts nothing.
    SceneNode aid;
    aid.setGeometry(ShadowStage::solidBox());
    // The light falls one unit left for each unit down, so this box would shadow x from -3 to -1
    // at z = -1.5. Seen from the camera it hides the floor only to about -1.5 x 8 / 6.5 = -1.85,
    // which leaves -2.4 as open floor inside the would-be shadow.
    aid.setPosition({-1, 1, -1.5});
    aid.setEditorOnly(true);
    stage.root.addChild(aid);
    SceneNode fixture;
    auto shell = SceneGeometry::sphere(0.5);
    shell.setFirstMaterial(SceneMaterial {});
    fixture.setGeometry(shell);
    // Centred on the light's own position: a ray through it runs down to (0, 0, 2), the point
    // sampled for the fixture.
    fixture.setPosition({8, 8, 2});
    fixture.setCastsShadow(false);
    stage.root.addChild(fixture);

    // An editor's view draws the aid, from a snapshot that keeps it; it still casts nothing.
    auto editor = SceneRenderer::make(320, 180, SceneRenderer::Purpose::editing);
    ASSERT_TRUE(editor.has_value()) << virtualCameraRenderErrorText(editor.error());
    SceneTextureMirror textures;
    const auto snapshot = SceneSnapshot::take(stage.root, stage.camera, textures);
    const auto withAids
        = SceneSnapshot::take(stage.root, stage.camera, textures, SceneSnapshot::Contents::setAndEditorAids);
    // The same three points are checked in the live stage, in a snapshot drawn by the on-air
    // renderer and in one with aids drawn by the editor's, since a shadow setting could be lost on
    // the way into a snapshot.
    for (const int view : {0, 1, 2}) {
        const std::array names {"stage", "snapshot", "editor's snapshot"};
        SCOPED_TRACE(names[view]);
        auto picture = view == 0 ? (*renderer)->render(stage.root, stage.camera)
            : view == 1
            ? (*renderer)->render(snapshot->root(), snapshot->cameraWorldTransform(), snapshot->lens())
            : (*editor)->render(withAids->root(), withAids->cameraWorldTransform(), withAids->lens());
        ASSERT_TRUE(picture.has_value());
        // The box's shadow must be there in every view; otherwise the two lit points below would
        // also pass with shadows not drawn at all.
        EXPECT_LT(stage.floorAt(**picture, -0.9, 0), 80) << "the box still casts";
        EXPECT_GT(stage.floorAt(**picture, -2.4, -1.5), 100) << "the aid casts nothing";
        EXPECT_GT(stage.floorAt(**picture, 0, 2), 100) << "nor does the fixture";
    }
    // The same stage with the aid and the fixture casting, to show where their shadows would be.
    aid.setEditorOnly(false);
    fixture.setCastsShadow(true);
    auto casting = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(casting.has_value());
    // Both points that were above 100 now fall below 80, which shows that they do lie where these
    // two objects would cast.
    EXPECT_LT(stage.floorAt(**casting, -2.4, -1.5), 80);
    EXPECT_LT(stage.floorAt(**casting, 0, 2), 80);
}

// Compares a stage whose three lights all ask to cast with the same lights casting nothing. A
// difference on the left is the key light's shadow, and one on the right would be a dimmer
// light's.
TEST(SceneShadowTest, OnlyTheBrightestOfManyShadowCastingLightsCastsAndAllOfThemLight)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    // A key light from the right, and dimmer ones from the left, all meant to cast.
    ShadowStage stage;
    stage.addLight(sunlight(300, true), {-4, 8, 0});
    // The brightest is added between the other two, so choosing the first or the last light would
    // fail.
    stage.addLight(sunlight(600, true), {4, 8, 0});
    stage.addLight(sunlight(300, true), {-4, 8, 0.5});
    auto picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value());
    ShadowStage open;
    // Repeats the three lights above with shadows off: the one from the right has 600, the two
    // from the left 300.
    for (const osg::Vec3d& from : {osg::Vec3d(-4, 8, 0), osg::Vec3d(4, 8, 0), osg::Vec3d(-4, 8, 0.5)})
        open.addLight(sunlight(from.x() > 0 ? 600 : 300, false), from);
    auto unshadowed = (*renderer)->render(open.root, open.camera);
    ASSERT_TRUE(unshadowed.has_value());

    EXPECT_LT(stage.floorAt(**picture, -0.9, 0), stage.floorAt(**unshadowed, -0.9, 0) - 60)
        << "the key light's shadow";
    // By symmetry lights from the left would throw the box's shadow here, to its right, so this
    // point must be as bright as without shadows.
    EXPECT_NEAR(stage.floorAt(**picture, 0.9, 0), stage.floorAt(**unshadowed, 0.9, 0), 2)
        << "no other shadow";
    EXPECT_NEAR(stage.floorAt(**picture, 2.5, 0), stage.floorAt(**unshadowed, 2.5, 0), 2)
        << "every light lights";
}

TEST(SceneShadowTest, SaysWhatARendererLacksForShadows)
{
    using Capabilities = SceneShadowMap::Capabilities;
    // The version is exactly the lowest one accepted, so this also checks that the limit itself
    // passes.
    const Capabilities able {
        .glslVersion = 1.2f, .framebufferObjects = true, .depthTextures = true, .shadowComparison = true};
    EXPECT_EQ(SceneShadowMap::missingFor(able), std::nullopt);
    struct Case {
        Capabilities capabilities;
        const char* missing;
    };
    // Every case lacks one thing and has the other three, so the answer can name nothing else. The
    // second has a high GLSL version, which must not make up for missing framebuffer objects.
    const Case cases[] = {
        {{.glslVersion = 1.1f, .framebufferObjects = true, .depthTextures = true, .shadowComparison = true},
            "GLSL 1.20"},
        {{.glslVersion = 4.5f, .framebufferObjects = false, .depthTextures = true, .shadowComparison = true},
            "framebuffer objects"},
        {{.glslVersion = 1.3f, .framebufferObjects = true, .depthTextures = false, .shadowComparison = true},
            "depth textures"},
        {{.glslVersion = 1.3f, .framebufferObjects = true, .depthTextures = true, .shadowComparison = false},
            "depth comparison"}};
    for (const Case& each : cases)
        EXPECT_EQ(SceneShadowMap::missingFor(each.capabilities), QString::fromLatin1(each.missing));
}

// Run on a GL without depth comparison (platform_scene_offscreen_without_shadows); skipped where
// shadows are drawn.
TEST(SceneShadowTest, WithoutShadowsOnItsGLTheStageIsDrawnAsWithoutShadowCastingLightsAndTheLogSaysSoOnce)
{
    // Started before the first renderer is made, as the message may come while it is being set up.
    LogCapture log;
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    if ((*renderer)->drawsShadows())
        GTEST_SKIP() << "this GL draws shadows";
    // Made just to see whether another renderer repeats the message.
    auto second = SceneRenderer::make(320, 180);
    ASSERT_TRUE(second.has_value());
    const auto entries = log.entries();
    const auto said = std::count_if(entries.begin(), entries.end(), [](const LogCapture::Entry& entry) {
        return entry.text.contains(QStringLiteral("cast no shadows: the renderer has no depth comparison"));
    });
    EXPECT_EQ(said, 1) << "once, not once a renderer";

    ShadowStage stage;
    SceneNode light = stage.addLight(sunlight(600, true), {4, 8, 0});
    auto casting = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(casting.has_value());
    light.setLight(sunlight(600, false));
    auto open = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(open.has_value());
    // A light that asks to cast must give the very same bytes as one that does not: it still
    // lights in full, with no partial shadow and no change of shading. Only the 320 visible pixels
    // of each row are compared, not the padding.
    for (int y = 0; y < 180; ++y)
        ASSERT_EQ(std::memcmp((*casting)->plane(0).data + (*casting)->plane(0).bytesPerRow * y,
                      (*open)->plane(0).data + (*open)->plane(0).bytesPerRow * y, 320 * 4),
            0)
            << "row " << y;
}
