// The news stage drawn from its default camera, as the virtual camera source draws it, with a
// live picture on its LED wall. The feed is a real CameraFeed whose picture the test sets.
#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include "Platform/Scene/SceneRenderer.h"

#include "Support/ConnectedFeed.h"
#include "Support/SolidPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numbers>

using namespace tessaroy;
using namespace tessaroy::studio;

namespace {

// A probe outside the frame would read past the picture's memory.
std::array<int, 3> pixelAt(const platform::PixelBuffer& buffer, const osg::Vec3d& point)
{
    const auto plane = buffer.plane(0);
    const bool inside = point.x() >= 0 && point.y() >= 0 && point.x() < plane.width && point.y() < plane.height;
    EXPECT_TRUE(inside) << "probe (" << point.x() << ", " << point.y() << ") lies outside the frame";
    if (!inside)
        return {-1, -1, -1};
    const std::uint8_t* pixel = plane.data + plane.bytesPerRow * static_cast<int>(point.y()) + static_cast<int>(point.x()) * 4;
    return {pixel[2], pixel[1], pixel[0]};
}

} // namespace

TEST(StageRenderTest, TheNewsStageShowsItsWallsLivePictureAndItsNextOne)
{
    constexpr int width = 640;
    constexpr int height = 360;
    auto renderer = platform::SceneRenderer::make(width, height);
    ASSERT_TRUE(renderer.has_value())
        << virtualCameraRenderErrorText(renderer.error()) << " (run under scripts/with-xvfb)";

    VirtualStudioManager manager;
    manager.addLEDWall(LEDWallAsset("Corner Display", 4, 3, 1920, 1080, 2, 5000), {0, 2, -5});
    manager.addSetPieceFromAsset(SetPieceAsset::pieces(StudioCategory::newsStudio, SetPieceSubcategory::furniture)[0], {3, 0.6, -3});
    const auto wall = manager.studioObjects->front();
    auto feed = test::connectedFeed("fake");
    manager.startLEDWallFeed(wall, feed);
    const auto watch = manager.watchStage();
    const auto& camera = manager.selectedCamera.get()->node;

    feed->previewImage = test::solidPicture(QColor(255, 0, 0));
    manager.feedLoopOf(wall)->tick();
    auto first = (*renderer)->render(manager.scene(), camera);
    ASSERT_TRUE(first.has_value()) << virtualCameraRenderErrorText(first.error());

    const auto view = platform::SceneViewpoint::through(camera, width, height);
    const osg::Vec3d wallCentre = view.project(wall->screenNode()->worldPosition());
    EXPECT_EQ(pixelAt(**first, wallCentre), (std::array {255, 0, 0})) << "the picture, unlit, where the wall projects";
    // A 50 mm lens at 2 m sees the floor from about 8 m ahead; this point is left of the wall, off the grid.
    const osg::Vec3d floorPoint = view.project({-4.5, 0, -9.5});
    const auto floor = pixelAt(**first, floorPoint);
    EXPECT_GT(floor[0] + floor[1] + floor[2], 30) << "the lit floor, not the black of nothing";
    EXPECT_NEAR(floor[0], floor[2], 8) << "grey";
    const auto desk = pixelAt(**first, view.project({3, 0.6, -2.25}));
    EXPECT_GT(desk[0], desk[2]) << "the brown desk";

    feed->previewImage = test::solidPicture(QColor(0, 0, 255));
    manager.feedLoopOf(wall)->tick();
    auto second = (*renderer)->render(manager.scene(), camera);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(pixelAt(**second, wallCentre), (std::array {0, 0, 255}));

    feed->connectionStatus = devices::CameraFeed::ConnectionStatus::disconnected();
    manager.feedLoopOf(wall)->tick();
    auto lost = (*renderer)->render(manager.scene(), camera);
    ASSERT_TRUE(lost.has_value());
    EXPECT_EQ(pixelAt(**lost, wallCentre), (std::array {85, 85, 85})) << "no signal";
}

TEST(StageRenderTest, APictureOfTheSetShowsNoOutlineGizmoOrOtherCameraNorTheirShadows)
{
    constexpr int width = 480;
    constexpr int height = 270;
    auto renderer = platform::SceneRenderer::make(width, height);
    ASSERT_TRUE(renderer.has_value()) << virtualCameraRenderErrorText(renderer.error());
    VirtualStudioManager manager;
    manager.addSetPieceFromAsset(
        SetPieceAsset::pieces(StudioCategory::newsStudio, SetPieceSubcategory::furniture)[0], {0, 0.6, -1});
    const auto desk = manager.studioObjects->front();
    // The catalog's key light, high on the right and turned down over the desk: it casts shadows.
    const auto key = manager.addLight(LightAsset::predefinedLights().front(), {3, 5, 0});
    key->rotation = osg::Vec3d(-std::numbers::pi / 3, std::numbers::pi / 4, 0);
    const auto& camera = manager.selectedCamera.get()->node;
    auto plain = (*renderer)->render(manager.scene(), camera);
    ASSERT_TRUE(plain.has_value());
    // From above and in front, where the desk's shadow falls in view.
    platform::SceneNode above;
    above.setCamera(platform::SceneCamera {.fieldOfView = 60, .zNear = 0.1, .zFar = 100});
    above.setPosition({0, 6, 6});
    platform::SceneNode(manager.scene()).addChild(above);
    above.lookAt({0, 0, -1});
    auto plainAbove = (*renderer)->render(manager.scene(), above);
    ASSERT_TRUE(plainAbove.has_value());

    // The operator's editing, all of it in front of the camera: a selected desk being moved along X
    // and a second camera standing between the lens and the desk.
    manager.selectObject(desk);
    ASSERT_TRUE(desk->isSelected);
    TransformController transform([] { return false; });
    transform.startTransform(TransformController::TransformMode::move, {desk}, {}, manager.scene());
    transform.setAxis(TransformController::TransformAxis::x);
    ASSERT_FALSE(transform.axisGizmoNodes().empty());
    manager.addCamera(CameraAsset(QStringLiteral("Side Cam"), 35, 54), {0.8, 1.4, 2});
    auto edited = (*renderer)->render(manager.scene(), camera);
    ASSERT_TRUE(edited.has_value());
    auto editedAbove = (*renderer)->render(manager.scene(), above);
    ASSERT_TRUE(editedAbove.has_value());

    const auto differingPixels = [&](const platform::PixelBuffer& a, const platform::PixelBuffer& b) {
        int count = 0;
        for (int y = 0; y < height; ++y)
            count += std::memcmp(a.plane(0).data + a.plane(0).bytesPerRow * y,
                         b.plane(0).data + b.plane(0).bytesPerRow * y, std::size_t(width) * 4)
                != 0;
        return count;
    };
    EXPECT_EQ(differingPixels(**plain, **edited), 0) << "rows that differ from the set alone";
    EXPECT_EQ(differingPixels(**plainAbove, **editedAbove), 0) << "no aid's shadow on the set";

    // The same aids as part of the set do show: they are in the picture's view.
    std::vector<platform::SceneNode> aids = transform.axisGizmoNodes();
    aids.push_back(*desk->node.childNamed(
        QStringLiteral("selection_outline_") + desk->id.toString(QUuid::WithoutBraces).toUpper()));
    aids.push_back(manager.virtualCameras->back()->node.children().front());
    for (auto& aid : aids) {
        ASSERT_TRUE(aid.isEditorOnly());
        aid.setEditorOnly(false);
        auto shown = (*renderer)->render(manager.scene(), camera);
        ASSERT_TRUE(shown.has_value());
        EXPECT_GT(differingPixels(**plain, **shown), 0) << aid.name().toStdString();
        aid.setEditorOnly(true);
    }

    // The desk's shadow is in the picture: without it the set is lighter, and only lighter.
    // The light's own node comes last in its group, after the fixture.
    platform::SceneNode lightNode = key->node.childNamed(key->name.get())->children().back();
    auto source = *lightNode.light();
    ASSERT_TRUE(source.castsShadow);
    source.castsShadow = false;
    lightNode.setLight(source);
    auto unshadowed = (*renderer)->render(manager.scene(), above);
    ASSERT_TRUE(unshadowed.has_value());
    EXPECT_GT(differingPixels(**plainAbove, **unshadowed), 0);
    const auto shadowedPlane = (*plainAbove)->plane(0);
    const auto unshadowedPlane = (*unshadowed)->plane(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_LE(shadowedPlane.data[shadowedPlane.bytesPerRow * y + x * 4 + channel],
                    unshadowedPlane.data[unshadowedPlane.bytesPerRow * y + x * 4 + channel] + 1)
                    << x << ", " << y;
}
