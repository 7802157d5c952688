// A compact read-out on the output mapping canvas: a title in a muted colour, 4 points before a value
// in its own colour and medium weight, both in the small caption face, padded 8 points across and 4
// down on black at 60 %, clipped to corners of radius 12 and bordered by the value's colour at half
// opacity. Both texts are shown as given. A plain value the canvas makes at each paint; main thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace tessaroy::views {

struct InfoPill {
    static constexpr double spacing = 4;
    static constexpr double horizontalPadding = 8;
    static constexpr double verticalPadding = 4;
    static constexpr double cornerRadius = 12;
    static inline const QColor mutedText {255, 255, 255, 140};

    QString title;
    QString value;
    QColor color;

    // The caption face of the title, and the medium-weight one of the value.
    static QFont titleFont();
    static QFont valueFont();
    // As large as the texts and the padding make it.
    QSizeF size() const;
    // Title and value with a blank between, as read aloud.
    QString text() const { return title + u' ' + value; }
    // Drawn with its top-left corner at `origin`; gives where it went.
    QRectF paint(QPainter& painter, QPointF origin) const;
};

} // namespace tessaroy::views
