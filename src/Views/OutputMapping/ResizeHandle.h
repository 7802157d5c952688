// The eight handles of the output mapping's transform box on the editor canvas, with their raw names
// ("TL", "TR", "BL", "BR", "T", "B", "L", "R") and cursors.
#pragma once

#include <QPointF>
#include <QRectF>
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
// Where the handle sits on an unturned box: a corner, or the middle of a side.
QPointF handleAnchor(ResizeHandle handle, const QRectF& box);

} // namespace tessaroy::views
