// A picture that many widgets draw alike (a card's shadow, a header of one template), painted once
// for what it shows, its size and its pixel ratio, and kept in Qt's pixmap cache: each widget then
// copies it instead of painting it again. Main thread only.
#pragma once

#include <QPixmap>

#include <functional>

class QPainter;

namespace tessaroy::views {

// The picture `key` names at `size` and `ratio`, painted by `paint` on transparent when the cache
// does not hold it; `key` says all else the painting depends on.
QPixmap sharedPicture(
    const QString& key, QSizeF size, qreal ratio, const std::function<void(QPainter&)>& paint);

} // namespace tessaroy::views
