// The LED-wall side of a studio object: its "screen" node shows camera pictures.
#include "Studio/StudioObject.h"

#include "Studio/StudioColors.h"
#include "Studio/StudioConsoleText.h"

#include "Devices/CameraImageConverter.h"
#include "Platform/Log/Console.h"

#include <osg/Image>

#include <algorithm>
#include <cstring>

namespace tessaroy::studio {

namespace {

// Main thread only, as every wall is.
std::int64_t ledWallUpdates = 0;

// Counts a picture and says when the log should hear of it.
bool countLEDWallUpdate()
{
    // True for pictures 1, 601, 1201 and so on: a single wall fed 15 pictures a second logs about
    // every 40 seconds. The count is shared, so several walls reach the next line sooner.
    return ++ledWallUpdates % 600 == 1;
}

std::optional<platform::SceneNode> findScreenInNode(const platform::SceneNode& node)
{
    if (node.name() == QLatin1String("screen"))
        return node;
    return node.childNamed(QStringLiteral("screen"));
}

// Depth first: the node itself, then each child's whole subtree before the next child. The
// earliest plane in child order wins, even if a later one lies less deep.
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
osg::ref_ptr<osg::Image> ledWallImageFrom(const QImage& picture, platform::SceneImagePool& images)
{
    QImage scaled = picture;
    // No side below one pixel: a thin picture would scale to nothing.
    const QSize size = devices::CameraImageConverter::previewSize(picture.width(), picture.height());
    // Until here `scaled` only shares the picture's pixels, as QImage copies do; a picture already
    // of preview size is not resampled.
    if (size != picture.size())
        scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Their words are BGRA bytes, which GL takes as they are; camera pictures are opaque (up to a
    // scaler's rounding), so a premultiplied one shows the same.
    const auto format = scaled.format();
    const QImage bgra = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
            || format == QImage::Format_ARGB32_Premultiplied
        ? scaled
        : scaled.convertToFormat(QImage::Format_ARGB32);
    osg::ref_ptr<osg::Image> image = images.take(bgra.width(), bgra.height());
    // GL's rows run bottom-up, and the plane's texture origin is its lower left corner: flipped in
    // the one copy, 15 times a second on the main thread.
    for (int row = 0; row < bgra.height(); ++row)
        std::memcpy(image->data(0, row), bgra.constScanLine(bgra.height() - 1 - row),
            static_cast<std::size_t>(bgra.width()) * 4);
    return image;
}

} // namespace

// Looks in three places: the node found last time, a child named "screen", then the first plane.
// The other wall methods reach the screen through here, apart from `setLEDWallContent`, which
// works on the object's own node.
std::optional<platform::SceneNode> StudioObject::screenNode()
{
    // A remembered node counts only while it has a parent; once taken out of its group it is
    // searched for again, so a rebuilt wall does not go on drawing to its old screen.
    if (m_screenNodeCache && m_screenNodeCache->parent())
        return m_screenNodeCache;
    std::optional<platform::SceneNode> found;
    for (const auto& child : node.children()) {
        if ((found = findScreenInNode(child)))
            break;
    }
    // The fallback starts at the object's own node, so a plane there comes before one in a child.
    if (!found)
        found = findFirstPlaneNode(node);
    // A failed search is not remembered: a screen added later is found by the next call.
    if (found)
        m_screenNodeCache = found;
    return found;
}

// Makes the screen ready for pictures and leaves it black. Missing parts are filled in first,
// geometry before material, because the look is written to the first material of that geometry;
// without a screen node nothing is made.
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
    // Starts from the present material, so whatever is not set below, such as its roughness, stays
    // as it was.
    platform::SceneMaterial material = geometry.materials().front();
    // Constant lighting shows the picture in its own colours, whatever lights stand on the stage;
    // black emission at zero intensity adds nothing on top of it.
    material.lightingModel = platform::SceneMaterial::LightingModel::constant;
    material.isDoubleSided = true;
    material.emissionColor = StudioColors::black;
    material.emissionIntensity = 0;
    material.diffuseImage = nullptr;
    material.diffuseColor = StudioColors::black;
    geometry.setFirstMaterial(material);
    platform::console(QStringLiteral("✅ Optimized LED wall material for video: ") + name.get());
}

// Records the feed and the content kind but leaves the screen alone: the wall keeps its present
// look until `updateCameraFeedContent` brings a picture.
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

// Unlike `disconnectCameraFeed` this leaves `connectedCameraFeedID` and `ledWallContentType` as
// they are, and logs nothing.
void StudioObject::showNoSignal()
{
    if (type.get() == StudioTool::ledWall)
        setScreenLook(StudioColors::darkGray);
}

// Changes the screen only; feed id and content kind stay. Black here, where a lost or disconnected
// feed leaves dark grey.
void StudioObject::clearLEDWallCameraFeedContent()
{
    if (type.get() == StudioTool::ledWall)
        setScreenLook(StudioColors::black);
}

void StudioObject::testLEDWallWithColor(const osg::Vec4& color)
{
    if (type.get() != StudioTool::ledWall)
        return;
    // Tested here as well as in `setScreenLook`, which returns without a word: this way a wall
    // that cannot show the colour is logged and no success is claimed.
    auto screen = screenNode();
    if (!screen || !screen->geometry() || screen->geometry()->materials().empty()) {
        platform::console(QStringLiteral("❌ Cannot test color - screen node/material not found for: ") + name.get());
        return;
    }
    setScreenLook(color);
    platform::console(QStringLiteral("🎨 Applied test color to LED wall: ") + name.get());
    refreshLEDWallMaterial();
}

// The one way to a plain coloured screen, shared by disconnect, no signal, clear and test. It does
// nothing without a material, and it keeps the lighting model, so a wall never prepared for video
// shows the colour under whatever model its builder chose.
void StudioObject::setScreenLook(const osg::Vec4& color)
{
    auto screen = screenNode();
    if (!screen || !screen->geometry() || screen->geometry()->materials().empty())
        return;
    auto geometry = *screen->geometry();
    platform::SceneMaterial material = geometry.materials().front();
    // The last camera picture must go, or the material would still hold an image beside the new
    // colour.
    material.diffuseImage = nullptr;
    material.diffuseColor = color;
    material.emissionColor = StudioColors::black;
    material.emissionIntensity = 0;
    geometry.setFirstMaterial(material);
    // No published value changes, yet the views have a new look to draw.
    objectWillChange.emit();
}

// A result always has at least one material, so callers may take `materials().front()` without a
// further test.
std::optional<platform::SceneGeometry> StudioObject::screenGeometry()
{
    auto screen = screenNode();
    if (!screen || !screen->geometry() || screen->geometry()->materials().empty())
        return std::nullopt;
    return screen->geometry();
}

// The caller must have found `screenGeometry()` present and the picture not null: the result is
// dereferenced unchecked. Both `updateCameraFeedContent` overloads test this first.
void StudioObject::showScreenPicture(const QImage& picture)
{
    auto geometry = *screenGeometry();
    platform::SceneMaterial material = geometry.materials().front();
    // Lighting, sides and emission are set with every picture, so a wall that never went through
    // `optimizeLEDWallForVideo`, or was given another look since, still shows it properly.
    material.lightingModel = platform::SceneMaterial::LightingModel::constant;
    material.isDoubleSided = true;
    material.diffuseImage = ledWallImageFrom(picture, m_screenPictures);
    material.emissionColor = StudioColors::black;
    material.emissionIntensity = 0;
    geometry.setFirstMaterial(material);
}

void StudioObject::updateCameraFeedContent(const QImage& picture)
{
    // A picture refused here is not counted either, so it does not bring the next log line closer.
    if (type.get() != StudioTool::ledWall || !isDisplayingCameraFeed() || picture.isNull() || !screenGeometry())
        return;
    showScreenPicture(picture);
    if (countLEDWallUpdate())
        platform::console(QStringLiteral("📺 LED wall '") + name.get()
            + QStringLiteral("' updated with QImage content (update #") + QString::number(ledWallUpdates)
            + u')');
}

void StudioObject::updateCameraFeedContent(const platform::SharedPixelBuffer& frame)
{
    // All tests come before the conversion, so a wall that cannot show the frame does not pay for
    // converting it.
    if (type.get() != StudioTool::ledWall || !isDisplayingCameraFeed() || !frame || !screenGeometry())
        return;
    if (const QImage picture = devices::CameraImageConverter::convert(frame); !picture.isNull())
        showScreenPicture(picture);
    if (countLEDWallUpdate())
        platform::console(QStringLiteral("✅ LED wall '") + name.get()
            + QStringLiteral("' updated with PixelBuffer content (update #") + QString::number(ledWallUpdates)
            + u')');
}

std::int64_t StudioObject::ledWallUpdateCount()
{
    return ledWallUpdates;
}

// Sets the kind on any LED wall, with or without a colour. The material is touched only if a
// colour is given, the object's own node has a material and the kind is not a camera feed.
void StudioObject::setLEDWallContent(LEDWallContentType contentType, std::optional<osg::Vec4> content)
{
    if (type.get() != StudioTool::ledWall) {
        platform::console(QStringLiteral("⚠️ Attempted to set content on non-LED wall object: ") + name.get());
        return;
    }
    ledWallContentType = contentType;
    // Any kind but a camera feed lets go of the connected feed; `cameraFeed` keeps the id already
    // there and connects none itself.
    if (contentType != LEDWallContentType::cameraFeed)
        connectedCameraFeedID = std::nullopt;
    auto geometry = node.geometry();
    if (content && geometry && !geometry->materials().empty() && contentType != LEDWallContentType::cameraFeed) {
        platform::SceneMaterial material = geometry->materials().front();
        // For `none` the given colour only triggers the write: the wall turns dark grey without
        // emission, whatever the colour was.
        const bool shown = contentType != LEDWallContentType::none;
        material.diffuseColor = shown ? *content : StudioColors::darkGray;
        material.diffuseImage = nullptr;
        material.emissionColor = shown ? *content : StudioColors::black;
        const bool pattern = contentType == LEDWallContentType::colorPattern || contentType == LEDWallContentType::testPattern;
        // The colour also glows: a red `testPattern` or `colorPattern` gets red emission at 0.5, a
        // red `staticImage` or `videoFile` at 0.3, and `none` gets 0.
        material.emissionIntensity = !shown ? 0 : pattern ? 0.5 : 0.3;
        geometry->setFirstMaterial(material);
    }
    platform::console(QStringLiteral("🎬 Set LED wall content type to ") + ledWallContentTypeName(contentType) + QStringLiteral(" for: ")
        + name.get());
}

void StudioObject::refreshLEDWallMaterial()
{
    if (type.get() != StudioTool::ledWall)
        return;
    auto geometry = screenGeometry();
    if (!geometry)
        return;
    // Applied again, the texture takes its clamped, linear sampling anew.
    geometry->setFirstMaterial(geometry->materials().front());
    // Reads the picture count without raising it: refreshes log while the count stands at 1, 101,
    // 201 and so on, and stay silent before the first picture.
    if (ledWallUpdates % 100 == 1)
        platform::console(QStringLiteral("✅ Force refreshed LED wall material for: ") + name.get());
}

// Changes no material, but may search for the screen and remember it, which is why it is not
// const. A missing screen node and a screen without geometry or material give different texts.
QString StudioObject::debugLEDWallMaterial()
{
    if (type.get() != StudioTool::ledWall)
        return QStringLiteral("Not an LED wall");
    const auto screen = screenNode();
    if (!screen)
        return QStringLiteral("❌ LED Wall '") + name.get() + QStringLiteral("': No screen node found");
    const auto geometry = screenGeometry();
    if (!geometry)
        return QStringLiteral("❌ LED Wall '") + name.get() + QStringLiteral("': No geometry or material found");
    const platform::SceneMaterial& material = geometry->materials().front();
    const auto lighting = [&] {
        switch (material.lightingModel) {
        case platform::SceneMaterial::LightingModel::blinn: return QStringLiteral("blinn");
        case platform::SceneMaterial::LightingModel::physicallyBased: return QStringLiteral("physicallyBased");
        case platform::SceneMaterial::LightingModel::constant: return QStringLiteral("constant");
        }
        // Reached only by a value outside the three enumerators; the report then shows an empty
        // lighting model.
        return QString();
    }();
    // Judged by colour alone: a white emission at intensity 0 still counts, and the intensity has
    // its own line in the report.
    const bool hasEmission = material.emissionColor != StudioColors::black;
    return QStringLiteral("🔍 LED Wall Material Debug for '") + name.get() + QStringLiteral("':\n")
        + QStringLiteral("  - Screen node found: ✅ '") + (screen->name().isEmpty() ? QStringLiteral("unnamed") : screen->name())
        + QStringLiteral("'\n") + QStringLiteral("  - Has diffuse content: true\n")
        + QStringLiteral("  - Diffuse content type: ") + (material.diffuseImage ? QStringLiteral("image") : QStringLiteral("colour"))
        + u'\n' + QStringLiteral("  - Has emission content: ") + consoleFlag(hasEmission) + u'\n'
        + QStringLiteral("  - Emission intensity: ") + QString::number(material.emissionIntensity) + u'\n'
        + QStringLiteral("  - Lighting model: ") + lighting + u'\n' + QStringLiteral("  - Double sided: ")
        + consoleFlag(material.isDoubleSided) + u'\n';
}

} // namespace tessaroy::studio
