// The tools of the studio workspace: select, LED wall, camera, set piece, light and staging, each
// with its name, symbol and shortcut text. Plain look-ups; any thread.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tessaroy::views {

enum class StudioToolType { select, ledWall, camera, setPiece, light, staging };
inline constexpr std::array allStudioToolTypes {StudioToolType::select, StudioToolType::ledWall,
    StudioToolType::camera, StudioToolType::setPiece, StudioToolType::light, StudioToolType::staging};

QString studioToolTypeName(StudioToolType tool); // "Select", "LED Wall", ...
const char* studioToolTypeIcon(StudioToolType tool);
QString studioToolTypeShortcut(StudioToolType tool); // "Tab", "L", ...
// Exactly a display name, case and spaces included.
std::optional<StudioToolType> studioToolTypeNamed(const QString& name);

} // namespace tessaroy::views
