// The LED-wall side of a studio object: its "screen" node shows camera pictures.
#include "Studio/StudioObject.h"

#include "Studio/StudioColors.h"

#include "Platform/Log/Console.h"

#include <osg/Image>

#include <algorithm>
#include <cstring>

namespace tessaroy::studio {

namespace {

// Pictures from pixel buffers are cut down to this longest side before they reach the texture.
constexpr int ledWallMaxTextureDimension = 1280;

std::optional<platform::SceneNode> findScreenInNode(const platform::SceneNode& node)
{
    if (node.name() == QLatin1String("screen"))
        return node;
    return node.childNamed(QStringLiteral("screen"));
}

std::optional<platform::SceneNode> findFirstPlaneNode(const platform::SceneNode& node)
{
    if (const auto geometry = node.geometry(); geometry && geometry->shape().kind == platform::SceneShape::Kind::plane)
        return node;
    for (const auto& child : node.children()) {
        if (auto found = findFirstPlaneNode(child))
            return found;
    }
    return std::nullopt;
}

// A copy the texture owns: the picture's memory may be reused by the feed as soon as we return.
osg::ref_ptr<osg::Image> ledWallImageFrom(const QImage& picture)
{
    QImage scaled = picture;
    const int longest = std::max(picture.width(), picture.height());
    if (longest > ledWallMaxTextureDimension)
        scaled = picture.scaled(picture.size() * ledWallMaxTextureDimension / longest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // GL's rows run bottom-up, and the plane's texture origin is its lower left corner.
    const QImage rgba = scaled.convertToFormat(QImage::Format_RGBA8888).mirrored();
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(rgba.width(), rgba.height(), 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int row = 0; row < rgba.height(); ++row)
        std::memcpy(image->data(0, row), rgba.constScanLine(row), static_cast<std::size_t>(rgba.width()) * 4);
    return image;
}

} // namespace

std::optional<platform::SceneNode> StudioObject::screenNode()
{
    if (m_screenNodeCache && m_screenNodeCache->parent())
        return m_screenNodeCache;
    std::optional<platform::SceneNode> found;
    for (const auto& child : node.children()) {
        if ((found = findScreenInNode(child)))
            break;
    }
    if (!found)
        found = findFirstPlaneNode(node);
    if (found)
        m_screenNodeCache = found;
    return found;
}

void StudioObject::optimizeLEDWallForVideo()
{
    if (type.get() != StudioTool::ledWall)
        return;
    auto screen = screenNode();
    if (!screen) {
        platform::console(QStringLiteral("❌ Cannot optimize - no screen node found for: ") + name.get());
        return;
    }
    if (!screen->geometry()) {
        screen->setGeometry(platform::SceneGeometry::plane(4, 3));
        platform::console(QStringLiteral("📐 Created default plane geometry for: ") + name.get());
    }
    auto geometry = *screen->geometry();
    if (geometry.materials().empty()) {
        geometry.setMaterials({platform::SceneMaterial {}});
        platform::console(QStringLiteral("🎨 Created new material for: ") + name.get());
    }
    platform::SceneMaterial material = geometry.materials().front();
    material.lightingModel = platform::SceneMaterial::LightingModel::constant;
    material.isDoubleSided = true;
    material.emissionColor = StudioColors::black;
    material.emissionIntensity = 0;
    material.diffuseImage = nullptr;
    material.diffuseColor = StudioColors::black;
    geometry.setFirstMaterial(material);
    platform::console(QStringLiteral("✅ Optimized LED wall material for video: ") + name.get());
}

void StudioObject::connectCameraFeed(const QUuid& feedID)
{
    if (type.get() != StudioTool::ledWall) {
        platform::console(QStringLiteral("⚠️ Attempted to connect camera feed to non-LED wall object: ") + name.get());
        return;
    }
    connectedCameraFeedID = feedID;
    ledWallContentType = LEDWallContentType::cameraFeed;
    platform::console(QStringLiteral("✅ Connected camera feed ") + feedID.toString(QUuid::WithoutBraces).toUpper()
        + QStringLiteral(" to LED wall: ") + name.get());
}

void StudioObject::disconnectCameraFeed()
{
    if (type.get() != StudioTool::ledWall)
        return;
    connectedCameraFeedID = std::nullopt;
    ledWallContentType = LEDWallContentType::none;
    platform::console(QStringLiteral("🔌 Disconnected camera feed from LED wall: ") + name.get());
    setScreenLook(StudioColors::darkGray);
}

void StudioObject::showNoSignal()
{
    if (type.get() == StudioTool::ledWall)
        setScreenLook(StudioColors::darkGray);
}

void StudioObject::clearLEDWallCameraFeedContent()
{
    if (type.get() == StudioTool::ledWall)
        setScreenLook(StudioColors::black);
}

void StudioObject::testLEDWallWithColor(const osg::Vec4& color)
{
    if (type.get() != StudioTool::ledWall)
        return;
    auto screen = screenNode();
    if (!screen || !screen->geometry() || screen->geometry()->materials().empty()) {
        platform::console(QStringLiteral("❌ Cannot test color - screen node/material not found for: ") + name.get());
        return;
    }
    setScreenLook(color);
    platform::console(QStringLiteral("🎨 Applied test color to LED wall: ") + name.get());
}

void StudioObject::setScreenLook(const osg::Vec4& color)
{
    auto screen = screenNode();
    if (!screen || !screen->geometry() || screen->geometry()->materials().empty())
        return;
    auto geometry = *screen->geometry();
    platform::SceneMaterial material = geometry.materials().front();
    material.diffuseImage = nullptr;
    material.diffuseColor = color;
    material.emissionColor = StudioColors::black;
    material.emissionIntensity = 0;
    geometry.setFirstMaterial(material);
}

void StudioObject::updateCameraFeedContent(const QImage& picture)
{
    if (type.get() != StudioTool::ledWall || !isDisplayingCameraFeed() || picture.isNull())
        return;
    auto screen = screenNode();
    if (!screen || !screen->geometry() || screen->geometry()->materials().empty())
        return;
    auto geometry = *screen->geometry();
    platform::SceneMaterial material = geometry.materials().front();
    material.lightingModel = platform::SceneMaterial::LightingModel::constant;
    material.isDoubleSided = true;
    material.diffuseImage = ledWallImageFrom(picture);
    material.emissionColor = StudioColors::black;
    material.emissionIntensity = 0;
    geometry.setFirstMaterial(material);
}

} // namespace tessaroy::studio
