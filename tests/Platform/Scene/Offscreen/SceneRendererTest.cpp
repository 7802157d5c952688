// The renderer on the X display that scripts/with-xvfb gives this program, drawn by Mesa.
#include "Platform/Scene/SceneRenderer.h"

#include <gtest/gtest.h>

#include <array>

using namespace tessaroy::platform;

namespace {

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
    material.lightingModel = SceneMaterial::LightingModel::constant;
    geometry.setFirstMaterial(material);
    return geometry;
}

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
    ASSERT_TRUE(renderer.has_value()) << renderer.error().toStdString() << " (run under scripts/with-xvfb)";
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({1, 0, 0, 1}));
    stage.card.setPosition({-1, 1, 0}); // upper left

    auto picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value()) << picture.error().toStdString();
    EXPECT_EQ((*picture)->format(), PixelBufferFormat::bgra8);
    const auto card = rgbAt(**picture, 160 - 45, 90 - 45);
    EXPECT_GT(card[0], 200);
    EXPECT_LT(card[1], 30);
    EXPECT_EQ(rgbAt(**picture, 160 - 45, 90 + 45), (std::array {0, 0, 0})) << "not upside down";
    EXPECT_EQ(rgbAt(**picture, 300, 170), (std::array {0, 0, 0}));
}

TEST(SceneRendererTest, LightsTheStageAndShowsANewPictureOnTheNextFrame)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << renderer.error().toStdString();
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

    for (int i = 0; i < 16; ++i) { // blue
        material.diffuseImage->data()[i * 4 + 1] = 0;
        material.diffuseImage->data()[i * 4 + 2] = 255;
    }
    material.diffuseImage->dirty();
    auto second = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(second.has_value());
    auto now = rgbAt(**second, cardX, 90);
    EXPECT_GT(now[2], 150) << "the new picture";
    EXPECT_LT(now[1], 30);
    EXPECT_EQ(rgbAt(**first, cardX, 90), lit) << "the first frame is its own buffer";
}

TEST(SceneRendererTest, LeavesEditorOnlyNodesOutAndTheirSetSiblingsIn)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << renderer.error().toStdString();
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({1, 0, 0, 1}));
    // An editor aid in front of the right half, and a set card under a shown editor-only group.
    SceneNode aid;
    aid.setGeometry(flatCard({0, 1, 0, 1}));
    aid.setPosition({1, 0, 0});
    aid.setEditorOnly(true);
    aid.setHidden(true);
    aid.setHidden(false);
    stage.root.addChild(aid);
    EXPECT_TRUE(aid.isEditorOnly());
    EXPECT_FALSE(aid.isHidden());

    auto picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value()) << picture.error().toStdString();
    EXPECT_GT(rgbAt(**picture, 160 - 45, 90)[0], 200) << "the set card";
    EXPECT_EQ(rgbAt(**picture, 160 + 45, 90), (std::array {0, 0, 0})) << "no editor aid, shown or not";

    aid.setEditorOnly(false);
    picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(rgbAt(**picture, 160 + 45, 90)[1], 200) << "the same node as part of the set";
}

TEST(SceneRendererTest, ResizesForTheNextPictureAndRefusesSizesItCannotDraw)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << renderer.error().toStdString();
    EXPECT_EQ((*renderer)->currentFPS(), 0) << "before the first picture";
    EXPECT_FALSE((*renderer)->deviceName().isEmpty());
    OffscreenStage stage;
    stage.card.setGeometry(flatCard({1, 0, 0, 1}));
    stage.card.setPosition({0, 0, 0});
    auto before = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(before.has_value());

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
    ASSERT_TRUE(after.has_value()) << after.error().toStdString();
    EXPECT_EQ((*after)->width(), 180);
    EXPECT_EQ((*after)->height(), 320);
    EXPECT_GT(rgbAt(**after, 90, 160)[0], 200);
    EXPECT_EQ(rgbAt(**after, 90, 5), (std::array {0, 0, 0}));
    EXPECT_EQ((*before)->width(), 320) << "a picture handed out keeps its size";
    EXPECT_EQ((*renderer)->frameCount(), 2u);
    EXPECT_GT((*renderer)->currentFPS(), 0);
    EXPECT_TRUE((*renderer)->deviceInfo().contains(QStringLiteral("Render Size: (180.0, 320.0)")));
}

TEST(SceneRendererTest, LightsWithEveryLightOfTheStageNotOnlyTheFirstEight)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << renderer.error().toStdString();
    OffscreenStage stage;
    auto geometry = SceneGeometry::plane(2, 2);
    SceneMaterial white;
    white.roughness = 1; // no highlight
    geometry.setFirstMaterial(white);
    stage.card.setGeometry(geometry);
    stage.card.setPosition({0, 0, 0});
    // Twelve lights from the camera's side, each a twelfth of full: together as bright as one.
    constexpr int lights = 12;
    for (int i = 0; i < lights; ++i) {
        SceneNode light;
        light.setLight(SceneLight {.kind = SceneLight::Kind::directional, .intensity = 1000.0 / lights});
        stage.root.addChild(light);
    }
    auto picture = (*renderer)->render(stage.root, stage.camera);
    ASSERT_TRUE(picture.has_value());
    const auto lit = rgbAt(**picture, 160, 90);
    EXPECT_GT(lit[0], 235) << "all twelve, not eight twelfths";
    EXPECT_NEAR(lit[0], lit[2], 4);
}

TEST(SceneRendererTest, AGlowingSurfaceShowsItsGlowWithoutLight)
{
    auto renderer = SceneRenderer::make(320, 180);
    ASSERT_TRUE(renderer.has_value()) << renderer.error().toStdString();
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
    EXPECT_NEAR(lit[0], 204, 6);
    EXPECT_NEAR(lit[1], 184, 6);
    EXPECT_NEAR(lit[2], 102, 6);
}
