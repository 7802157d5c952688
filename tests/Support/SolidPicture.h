// A camera picture of one colour, as a fake feed shows it.
#pragma once

#include <QColor>
#include <QImage>

namespace tessaroy::test {

inline QImage solidPicture(QColor color)
{
    QImage picture(160, 90, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

} // namespace tessaroy::test
