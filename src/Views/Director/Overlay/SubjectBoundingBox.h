// One tracked subject drawn over the picture: its box (the normalised, bottom-left-origin box
// stretched over the container, top-left origin) outlined and bracketed in the colour of its kind,
// yellow for the primary subject; a caption above its top-left corner; a star at the primary
// subject's top-right corner. A value; main thread.
#pragma once

#include "Director/Model/Subject.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tessaroy::views {

class SubjectBoundingBox {
public:
    SubjectBoundingBox(director::Subject subject, bool isPrimary, bool showLabel, bool showConfidence, QSizeF containerSize);

    QColor boxColor() const;
    QRectF screenRect() const;
    void paint(QPainter& painter) const;

private:
    director::Subject subject_;
    bool isPrimary_;
    bool showLabel_;
    bool showConfidence_;
    QSizeF containerSize_;
};

} // namespace tessaroy::views
