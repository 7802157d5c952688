// The studio's tools, which are also the kinds of studio objects, and what an LED wall shows.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tessaroy::studio {

enum class StudioTool { select, ledWall, camera, setPiece, light, staging };
inline constexpr std::array allStudioTools {StudioTool::select, StudioTool::ledWall, StudioTool::camera,
    StudioTool::setPiece, StudioTool::light, StudioTool::staging};
QString studioToolName(StudioTool tool);
QString studioToolIcon(StudioTool tool);

enum class LEDWallContentType { none, cameraFeed, staticImage, videoFile, colorPattern, testPattern };
inline constexpr std::array allLEDWallContentTypes {LEDWallContentType::none, LEDWallContentType::cameraFeed,
    LEDWallContentType::staticImage, LEDWallContentType::videoFile, LEDWallContentType::colorPattern,
    LEDWallContentType::testPattern};
// The raw value, which is also the display name.
QString ledWallContentTypeName(LEDWallContentType type);
QString ledWallContentTypeIcon(LEDWallContentType type);
std::optional<LEDWallContentType> ledWallContentTypeNamed(const QString& name);

} // namespace tessaroy::studio
