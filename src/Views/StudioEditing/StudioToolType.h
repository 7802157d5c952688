// The tools of the studio workspace: select, LED wall, camera, set piece, light and staging, each
// with its name, symbol and shortcut text. Plain look-ups; any thread.
#pragma once

#include <QString>

#include <array>

namespace tessaroy::views {

enum class StudioToolType { select, ledWall, camera, setPiece, light, staging };
inline constexpr std::array allStudioToolTypes {StudioToolType::select, StudioToolType::ledWall,
    StudioToolType::camera, StudioToolType::setPiece, StudioToolType::light, StudioToolType::staging};

QString studioToolTypeName(StudioToolType tool); // "Select", "LED Wall", ...
const char* studioToolTypeIcon(StudioToolType tool);
QString studioToolTypeShortcut(StudioToolType tool); // "Tab", "L", ...

} // namespace tessaroy::views
