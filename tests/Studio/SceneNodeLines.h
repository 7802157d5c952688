// A node's name, geometry and position as one line, to compare node trees as text.
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <QStringList>

namespace tessaroy::test {

// Name, kind and size of a node's geometry, and its position, as one line to compare.
inline QString nodeLine(const platform::SceneNode& node)
{
    QString line = node.name().isEmpty() ? QStringLiteral("-") : node.name();
    if (const auto geometry = node.geometry()) {
        const platform::SceneShape& shape = geometry->shape();
        switch (shape.kind) {
        case platform::SceneShape::Kind::plane: line += QStringLiteral(" plane %1x%2").arg(shape.width).arg(shape.height); break;
        case platform::SceneShape::Kind::box:
            line += QStringLiteral(" box %1x%2x%3 c%4").arg(shape.width).arg(shape.height).arg(shape.length).arg(shape.chamferRadius);
            break;
        case platform::SceneShape::Kind::cylinder: line += QStringLiteral(" cylinder r%1 h%2").arg(shape.radius).arg(shape.height); break;
        case platform::SceneShape::Kind::sphere: line += QStringLiteral(" sphere r%1").arg(shape.radius); break;
        case platform::SceneShape::Kind::torus: line += QStringLiteral(" torus %1/%2").arg(shape.ringRadius).arg(shape.pipeRadius); break;
        case platform::SceneShape::Kind::cone: line += QStringLiteral(" cone %1/%2 h%3").arg(shape.topRadius).arg(shape.radius).arg(shape.height); break;
        default: line += QStringLiteral(" other"); break;
        }
    }
    const osg::Vec3d p = node.position();
    return line + QStringLiteral(" @ %1,%2,%3").arg(p.x()).arg(p.y()).arg(p.z());
}

inline QStringList childLines(const platform::SceneNode& node)
{
    QStringList lines;
    for (const auto& child : node.children())
        lines << nodeLine(child);
    return lines;
}

} // namespace tessaroy::test
