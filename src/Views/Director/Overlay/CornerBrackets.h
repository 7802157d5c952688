// The four corner marks of one subject's box: open polylines `bracketLength` long along each
// corner, 3 wide for the primary subject and 2 otherwise. A value painted by its subject's box;
// main thread.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tessaroy::views {

class CornerBrackets {
public:
    static constexpr qreal bracketLength = 15;

    CornerBrackets(QRectF rect, QColor color, bool isPrimary);

    qreal lineWidth() const { return isPrimary_ ? 3 : 2; }
    void paint(QPainter& painter) const;

private:
    QRectF rect_;
    QColor color_;
    bool isPrimary_;
};

} // namespace tessaroy::views
