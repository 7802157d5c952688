/*
 * Maps each resize handle to its raw name, its cursor and its point on the box, and finds a handle
 * again by its name. The functions keep no state.
 */
#include "Views/OutputMapping/ResizeHandle.h"

namespace tessaroy::views {

QString rawValue(ResizeHandle handle)
{
    switch (handle) {
    case ResizeHandle::topLeft:
        return QStringLiteral("TL");
    case ResizeHandle::topRight:
        return QStringLiteral("TR");
    case ResizeHandle::bottomLeft:
        return QStringLiteral("BL");
    case ResizeHandle::bottomRight:
        return QStringLiteral("BR");
    case ResizeHandle::top:
        return QStringLiteral("T");
    case ResizeHandle::bottom:
        return QStringLiteral("B");
    case ResizeHandle::left:
        return QStringLiteral("L");
    // Leaves the switch for the final return, so a value outside the enumeration also reads as
    // "R".
    case ResizeHandle::right:
        break;
    }
    return QStringLiteral("R");
}

// Compares with rawValue over all handles, so the names are written in one place and a new handle
// has to join allResizeHandles to be found. The match is exact: "BL" gives bottomLeft, "bl" or an
// empty text none.
std::optional<ResizeHandle> resizeHandleFromRawValue(const QString& text)
{
    for (ResizeHandle handle : allResizeHandles)
        if (rawValue(handle) == text)
            return handle;
    return std::nullopt;
}

Qt::CursorShape cursorShape(ResizeHandle handle)
{
    switch (handle) {
    case ResizeHandle::top:
    case ResizeHandle::bottom:
        return Qt::SizeVerCursor;
    case ResizeHandle::left:
    case ResizeHandle::right:
        return Qt::SizeHorCursor;
    case ResizeHandle::topLeft:
    case ResizeHandle::topRight:
    case ResizeHandle::bottomLeft:
    case ResizeHandle::bottomRight:
        break;
    }
    return Qt::CrossCursor;
}

// For a box at (10, 20) of 100 by 50, topRight is (110, 20), bottom (60, 70) and left (10, 45).
// QRectF's right and bottom are the true edges, without QRect's offset of one.
QPointF handleAnchor(ResizeHandle handle, const QRectF& box)
{
    switch (handle) {
    case ResizeHandle::topLeft:
        return box.topLeft();
    case ResizeHandle::topRight:
        return {box.right(), box.top()};
    case ResizeHandle::bottomLeft:
        return {box.left(), box.bottom()};
    case ResizeHandle::bottomRight:
        return box.bottomRight();
    case ResizeHandle::top:
        return {box.center().x(), box.top()};
    case ResizeHandle::bottom:
        return {box.center().x(), box.bottom()};
    case ResizeHandle::left:
        return {box.left(), box.center().y()};
    case ResizeHandle::right:
        break;
    }
    return {box.right(), box.center().y()};
}

} // namespace tessaroy::views
