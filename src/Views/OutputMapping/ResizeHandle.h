// The eight handles of the output mapping's transform box on the editor canvas, with their raw names
// ("TL", "TR", "BL", "BR", "T", "B", "L", "R") and cursors.
#pragma once

#include <QString>
#include <Qt>

#include <array>
#include <optional>

namespace tessaroy::views {

enum class ResizeHandle { topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right };

inline constexpr std::array<ResizeHandle, 8> allResizeHandles {ResizeHandle::topLeft, ResizeHandle::topRight,
    ResizeHandle::bottomLeft, ResizeHandle::bottomRight, ResizeHandle::top, ResizeHandle::bottom,
    ResizeHandle::left, ResizeHandle::right};

QString rawValue(ResizeHandle handle);
std::optional<ResizeHandle> resizeHandleFromRawValue(const QString& text);
// Crosshair on the corners, up-down on top and bottom, left-right on the sides.
Qt::CursorShape cursorShape(ResizeHandle handle);

} // namespace tessaroy::views
