#include "Studio/StageSetup.h"

#include "Studio/StudioColors.h"

#include <numbers>

namespace tessaroy::studio::stage {

platform::SceneNode makeFloor()
{
    auto plane = platform::SceneGeometry::plane(200, 200);
    platform::SceneMaterial material;
    material.diffuseColor = StudioColors::darkGray;
    plane.setFirstMaterial(material);
    auto floor = platform::SceneNode::named(QStringLiteral("Floor"));
    floor.setGeometry(plane);
    floor.setEulerAngles({-std::numbers::pi / 2, 0, 0});
    // It takes shadows; nothing is under it to take one of it, and a map around it would be too
    // coarse for the set's.
    floor.setCastsShadow(false);
    return floor;
}

void addGrid(platform::SceneNode& floor)
{
    // In the floor's own frame, turned -90° about X, the world point (x, h, z) is (x, -z, h).
    auto local = [](float x, float height, float z) { return osg::Vec3(x, -z, height); };
    std::vector<osg::Vec3> vertices;
    for (int i = -50; i <= 50; ++i) {
        const auto at = static_cast<float>(i);
        vertices.push_back(local(at, 0.001f, -50));
        vertices.push_back(local(at, 0.001f, 50));
        vertices.push_back(local(-50, 0.001f, at));
        vertices.push_back(local(50, 0.001f, at));
    }
    auto lines = platform::SceneGeometry::lines(std::move(vertices));
    platform::SceneMaterial material;
    material.diffuseColor = StudioColors::lightGray;
    material.lightingModel = platform::SceneMaterial::LightingModel::constant;
    lines.setFirstMaterial(material);
    auto grid = platform::SceneNode::named(QStringLiteral("Grid"));
    grid.setGeometry(lines);
    floor.addChild(grid);
}

platform::SceneNode makeAmbientLight()
{
    platform::SceneNode light;
    light.setLight(platform::SceneLight {.kind = platform::SceneLight::Kind::ambient, .intensity = 400, .color = StudioColors::white});
    return light;
}

} // namespace tessaroy::studio::stage
