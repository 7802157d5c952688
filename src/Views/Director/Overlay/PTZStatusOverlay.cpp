/*
 * Stacks up to three blocks on one plate: the title row, the follow row and the readout lines.
 * `size()` adds up the same rows that `paint()` walks down with `y`, so a change to a font, gap or
 * row in one has to be made in the other. The small font and text helpers are shared by both for
 * that reason.
 */
#include "Views/Director/Overlay/PTZStatusOverlay.h"

#include "Views/Director/Overlay/OverlayDrawing.h"
#include "Views/Director/PTZLinkColour.h"
#include "Views/Style/TahoeDesign.h"

#include <QFontMetricsF>
#include <QObject>
#include <QPainter>

namespace tessaroy::views {

namespace {

constexpr qreal ptzPadding = 6;
constexpr qreal ptzRowSpacing = 4;
constexpr qreal ptzReadoutSpacing = 2;
constexpr qreal ptzDot = 8;

QFont ptzTitleFont()
{
    return overlay::font(10, QFont::Medium);
}

QFont ptzFollowFont()
{
    return overlay::font(10, QFont::Bold);
}

QFont ptzReadoutFont()
{
    return overlay::font(9, QFont::Normal, true);
}

// Measured and drawn through this one function, so the plate fits the translated word whatever its
// length.
QString ptzFollowText()
{
    return QObject::tr("FOLLOW");
}

} // namespace

PTZStatusOverlay::PTZStatusOverlay(
    std::optional<director::PTZPosition> position, bool isFollowing, director::PTZLink link)
    : position_(position)
    , isFollowing_(isFollowing)
    , link_(link)
{
}

// The grey passed here is the colour for a link that has none of its own to show.
QColor PTZStatusOverlay::dotColour() const
{
    return ptzLinkColour(link_, TahoeDesign::SystemColors::gray);
}

QStringList PTZStatusOverlay::readout() const
{
    if (!position_)
        return {};
    // Pan and tilt carry a sign even when positive, zoom only when negative. `asprintf` ignores
    // the locale, so the decimal separator is a point everywhere.
    return {QString::asprintf("P: %+.2f", double(position_->pan)),
        QString::asprintf("T: %+.2f", double(position_->tilt)),
        QString::asprintf("Z: %.2f", double(position_->zoom))};
}

// The width is that of the widest row, the height the sum of the rows present. With line heights
// of 12 for the title, 12 for follow and 11 for the readout, all rows give 12 + 16 + 41 = 69, and
// 81 with the padding.
QSizeF PTZStatusOverlay::size() const
{
    const QFontMetricsF title(ptzTitleFont());
    qreal width = ptzDot + 4 + title.horizontalAdvance(QStringLiteral("PTZ"));
    qreal height = std::max(ptzDot, title.height());
    if (isFollowing_) {
        const QFontMetricsF follow(ptzFollowFont());
        // 10 for the walking figure and 4 for the gap, the offsets `paint()` uses.
        width = std::max(width, 10 + 4 + follow.horizontalAdvance(ptzFollowText()));
        height += ptzRowSpacing + follow.height();
    }
    const QStringList lines = readout();
    if (!lines.isEmpty()) {
        const QFontMetricsF metrics(ptzReadoutFont());
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        // Gaps lie only between lines: three lines of height 11 add 4 + 33 + 4 = 41.
        height += ptzRowSpacing + lines.size() * metrics.height() + (lines.size() - 1) * ptzReadoutSpacing;
    }
    return {width + 2 * ptzPadding, height + 2 * ptzPadding};
}

void PTZStatusOverlay::paint(QPainter& painter, QPointF topLeft) const
{
    using Colors = TahoeDesign::SystemColors;
    const QRectF plate(topLeft, size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    overlay::paintPlate(painter, plate, TahoeDesign::withOpacity(Qt::black, 0.6));
    const qreal left = plate.left() + ptzPadding;
    qreal y = plate.top() + ptzPadding;

    const QFontMetricsF title(ptzTitleFont());
    // The row is as tall as the larger of dot and text, and both are centred in it.
    const qreal titleHeight = std::max(ptzDot, title.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColour());
    painter.drawEllipse(QPointF(left + ptzDot / 2, y + titleHeight / 2), ptzDot / 2, ptzDot / 2);
    // The dot was filled without a pen; text is drawn with the pen, so it must be set again.
    painter.setPen(Qt::white);
    painter.setFont(ptzTitleFont());
    painter.drawText(QRectF(left + ptzDot + 4, y, plate.right() - left, titleHeight),
        Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("PTZ"));
    y += titleHeight;

    if (isFollowing_) {
        const QFontMetricsF follow(ptzFollowFont());
        // Each optional block adds its gap before itself, so a missing one leaves no empty space.
        y += ptzRowSpacing;
        overlay::paintWalkingFigure(painter, {left + 5, y + follow.height() / 2}, 10, Colors::yellow);
        painter.setPen(Colors::yellow);
        painter.setFont(ptzFollowFont());
        painter.drawText(QRectF(left + 10 + 4, y, plate.right() - left, follow.height()),
            Qt::AlignVCenter | Qt::AlignLeft, ptzFollowText());
        y += follow.height();
    }

    const QStringList lines = readout();
    if (!lines.isEmpty()) {
        const QFontMetricsF metrics(ptzReadoutFont());
        painter.setPen(TahoeDesign::withOpacity(Qt::white, 0.8));
        painter.setFont(ptzReadoutFont());
        y += ptzRowSpacing;
        for (const QString& line : lines) {
            painter.drawText(QRectF(left, y, plate.right() - left, metrics.height()),
                Qt::AlignVCenter | Qt::AlignLeft, line);
            // The spacing added after the last line has no effect, as nothing is placed below it.
            y += metrics.height() + ptzReadoutSpacing;
        }
    }
    painter.restore();
}

} // namespace tessaroy::views
