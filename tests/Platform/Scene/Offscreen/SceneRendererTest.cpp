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
    auto geometry = SceneGeometry::plane(1, 1);
    SceneMaterial material;
    material.diffuseColor = {1, 0, 0, 1};
    material.lightingModel = SceneMaterial::LightingModel::constant;
    geometry.setFirstMaterial(material);
    stage.card.setGeometry(geometry);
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
