/*
 * Maps each studio tool to its display name, symbol and shortcut text through switches, and finds
 * a tool again from its name. The texts only describe the shortcuts; no key is handled here.
 */
#include "Views/StudioEditing/StudioToolType.h"

namespace tessaroy::views {

QString studioToolTypeName(StudioToolType tool)
{
    switch (tool) {
    case StudioToolType::select:
        return QStringLiteral("Select");
    case StudioToolType::ledWall:
        return QStringLiteral("LED Wall");
    case StudioToolType::camera:
        return QStringLiteral("Camera");
    case StudioToolType::setPiece:
        return QStringLiteral("Set Piece");
    case StudioToolType::light:
        return QStringLiteral("Light");
    case StudioToolType::staging:
        return QStringLiteral("Staging");
    }
    // The switch has no default, so a compiler can warn when a new tool lacks a case. This line is
    // reached only by a value outside the enumeration.
    return {};
}

const char* studioToolTypeIcon(StudioToolType tool)
{
    switch (tool) {
    case StudioToolType::select:
        return "cursorarrow";
    case StudioToolType::ledWall:
        return "display";
    case StudioToolType::camera:
        return "camera";
    case StudioToolType::setPiece:
        return "cube";
    case StudioToolType::light:
        return "lightbulb";
    case StudioToolType::staging:
        return "rectangle.stack";
    }
    // Empty and not null, so the result can still be read as a string.
    return "";
}

QString studioToolTypeShortcut(StudioToolType tool)
{
    switch (tool) {
    case StudioToolType::select:
        return QStringLiteral("Tab");
    case StudioToolType::ledWall:
        return QStringLiteral("L");
    case StudioToolType::camera:
        return QStringLiteral("C");
    case StudioToolType::setPiece:
        return QStringLiteral("P");
    case StudioToolType::light:
        // Plain L belongs to the LED wall, so the light adds Shift.
        return QStringLiteral("Shift+L");
    case StudioToolType::staging:
        return QStringLiteral("T");
    }
    return {};
}

// Searches by the names studioToolTypeName() gives, so both directions agree. A tool must be in
// allStudioToolTypes to be found; "select" in lower case gives nothing.
std::optional<StudioToolType> studioToolTypeNamed(const QString& name)
{
    for (StudioToolType tool : allStudioToolTypes) {
        if (studioToolTypeName(tool) == name)
            return tool;
    }
    return std::nullopt;
}

} // namespace tessaroy::views
