/*
 * Looks a picture up in the pixmap cache under a key that carries its size and ratio, and paints
 * and stores it on a miss.
 */
#include "Views/Controls/SharedPicture.h"

#include <QPainter>
#include <QPixmapCache>

namespace tessaroy::views {

QPixmap sharedPicture(
    const QString& key, QSizeF size, qreal ratio, const std::function<void(QPainter&)>& paint)
{
    const QString sized
        = QStringLiteral("%1 %2x%3@%4").arg(key).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap picture;
    if (QPixmapCache::find(sized, &picture))
        return picture;
    picture = QPixmap((size * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        // Scoped so that painting has ended before the pixmap is shared with the cache.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    QPixmapCache::insert(sized, picture);
    return picture;
}

} // namespace tessaroy::views
