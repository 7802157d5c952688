/*
 * Maps tools and LED wall contents to their display names and icon names through two constant
 * tables, one row per enum value. The functions pass a table and a key to the shared case lookups;
 * wall contents can also be looked up by name, which gives an optional.
 */
#include "Studio/StudioTool.h"

#include "Studio/NamedCases.h"

namespace tessaroy::studio {

namespace {

constexpr NamedCase<StudioTool> studioToolTexts[] = {
    {StudioTool::select, "Select", "cursorarrow"},
    {StudioTool::ledWall, "LED Wall", "tv"},
    {StudioTool::camera, "Camera", "video"},
    {StudioTool::setPiece, "Set Piece", "cube.box"},
    {StudioTool::light, "Light", "lightbulb"},
    {StudioTool::staging, "Staging", "rectangle.stack"},
};

// The second column serves both directions: ledWallContentTypeName reads it and
// ledWallContentTypeNamed searches it, so rewording a name also changes which text is recognised.
constexpr NamedCase<LEDWallContentType> ledWallContentTexts[] = {
    {LEDWallContentType::none, "None", "tv.slash"},
    {LEDWallContentType::cameraFeed, "Camera Feed", "camera.tv"},
    {LEDWallContentType::staticImage, "Static Image", "photo.tv"},
    {LEDWallContentType::videoFile, "Video File", "video.tv"},
    {LEDWallContentType::colorPattern, "Color Pattern", "paintpalette.tv"},
    {LEDWallContentType::testPattern, "Test Pattern", "checkerboard.rectangle"},
};

} // namespace

QString studioToolName(StudioTool tool) { return caseName(studioToolTexts, tool); }
QString studioToolIcon(StudioTool tool) { return caseIcon(studioToolTexts, tool); }

QString ledWallContentTypeName(LEDWallContentType type) { return caseName(ledWallContentTexts, type); }
QString ledWallContentTypeIcon(LEDWallContentType type) { return caseIcon(ledWallContentTexts, type); }
std::optional<LEDWallContentType> ledWallContentTypeNamed(const QString& name) { return caseNamed(ledWallContentTexts, name); }

} // namespace tessaroy::studio
