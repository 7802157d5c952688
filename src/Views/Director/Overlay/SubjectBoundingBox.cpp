/*
 * Turns a normalised box into container coordinates and paints the subject's marks there. paint()
 * asks screenRect() and boxColor() once each and hands the results to the outline, the brackets
 * and the caption, so these share one place and one colour. The star names yellow itself, which is
 * also what boxColor() gives a primary subject.
 */
#include "Views/Director/Overlay/SubjectBoundingBox.h"

#include "Views/Director/Overlay/CornerBrackets.h"
#include "Views/Director/Overlay/LabelView.h"
#include "Views/Director/Overlay/OverlayDrawing.h"
#include "Views/Style/TahoeDesign.h"

#include <QPainter>

#include <cmath>

namespace tessaroy::views {

SubjectBoundingBox::SubjectBoundingBox(
    director::Subject subject, bool isPrimary, bool showLabel, bool showConfidence, QSizeF containerSize)
    : subject_(std::move(subject))
    , isPrimary_(isPrimary)
    , showLabel_(showLabel)
    , showConfidence_(showConfidence)
    , containerSize_(containerSize)
{
}

QColor SubjectBoundingBox::boxColor() const
{
    using Colors = TahoeDesign::SystemColors;
    // Being primary outranks the kind, and the label Person is tested before isFace(), so a face
    // labelled Person is green.
    if (isPrimary_)
        return Colors::yellow;
    if (subject_.label == QStringLiteral("Person"))
        return Colors::green;
    if (subject_.isFace())
        return Colors::blue;
    return Colors::orange;
}

QRectF SubjectBoundingBox::screenRect() const
{
    const QRectF& box = subject_.boundingBox;
    const double width = containerSize_.width();
    const double height = containerSize_.height();
    // box.y() is the bottom edge measured upwards, so the top is one minus y minus the height: in
    // a 200 by 100 container, x 0.25, y 0.2, width 0.5 and height 0.3 give left 50, top 50, 100
    // wide and 30 high.
    return {box.x() * width, (1 - box.y() - std::abs(box.height())) * height, std::abs(box.width()) * width,
        std::abs(box.height()) * height};
}

void SubjectBoundingBox::paint(QPainter& painter) const
{
    const QRectF rect = screenRect();
    const QColor colour = boxColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, isPrimary_ ? 3 : 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
    CornerBrackets(rect, colour, isPrimary_).paint(painter);
    if (showLabel_ || showConfidence_) {
        const LabelView caption(showLabel_ ? std::optional(subject_.label) : std::nullopt,
            showConfidence_ ? std::optional(subject_.confidence) : std::nullopt, colour, isPrimary_);
        caption.paint(painter, {rect.left() + 40, rect.top() - 12});
    }
    if (isPrimary_)
        overlay::paintStar(
            painter, {rect.right() - 10, rect.top() - 10}, 12, TahoeDesign::SystemColors::yellow);
}

} // namespace tessaroy::views
