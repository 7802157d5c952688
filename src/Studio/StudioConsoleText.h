// How the studio's console lines write vectors and numbers.
#pragma once

#include <QString>

#include <osg/Vec3d>

namespace tessaroy::studio {

inline QString consoleVectorText(const osg::Vec3d& v)
{
    return QStringLiteral("(x: %1, y: %2, z: %3)").arg(v.x()).arg(v.y()).arg(v.z());
}

// The default decimal text of a double: always with a fraction ("5.0").
inline QString managerDecimalText(double value)
{
    QString text = QString::number(value, 'g', 17);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

inline QString consoleFlag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace tessaroy::studio
