/*
 * Paints one row with a centred label on the left and a bar filled in proportion to a value, or a
 * caption in the bar's place when there is no value. `fillWidth()` and `barColor()` turn the value
 * into length and colour, and `paint()` combines them.
 */
#include "Views/Director/Overlay/ScoreBar.h"

#include "Views/Director/Overlay/OverlayDrawing.h"
#include "Views/Director/SourceAudio.h"
#include "Views/Style/TahoeDesign.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

ScoreBar::ScoreBar(QString label, std::optional<float> value)
    : label_(std::move(label))
    , value_(value)
{
}

// The limits are exclusive: 0.7 is still yellow and 0.4 still red. NaN fails both comparisons and
// ends up red.
QColor ScoreBar::barColor() const
{
    using Colors = TahoeDesign::SystemColors;
    const float value = value_.value_or(0);
    if (value > 0.7f)
        return Colors::green;
    if (value > 0.4f)
        return Colors::yellow;
    return Colors::red;
}

QString ScoreBar::caption() const
{
    return value_ ? QString() : noAudioText();
}

qreal ScoreBar::fillWidth(qreal trackWidth) const
{
    // NaN is caught first because `std::clamp` would pass it through as a width.
    if (!value_ || std::isnan(*value_))
        return 0;
    // On a track 50 wide, 0.5 fills 25, 1.3 stops at 50 and -0.2 gives 0.
    return std::clamp(trackWidth * static_cast<qreal>(*value_), 0.0, trackWidth);
}

qreal ScoreBar::height() const
{
    return std::max(barHeight, QFontMetricsF(overlay::font(8)).height());
}

void ScoreBar::paint(QPainter& painter, QRectF row) const
{
    painter.save();
    painter.setFont(overlay::font(8));
    painter.setPen(TahoeDesign::withOpacity(Qt::white, 0.7));
    painter.drawText(QRectF(row.left(), row.top(), labelWidth, row.height()), Qt::AlignCenter, label_);
    const QRectF track(row.left() + labelWidth + spacing, row.center().y() - barHeight / 2,
        row.width() - labelWidth - spacing, barHeight);
    if (!value_) {
        // The caption uses the full row height, since text can be taller than the bar.
        painter.drawText(QRectF(track.left(), row.top(), track.width(), row.height()),
            Qt::AlignVCenter | Qt::AlignLeft, caption());
        painter.restore();
        return;
    }
    QPainterPath clip;
    clip.addRoundedRect(track, 2, 2);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipping to the rounded track lets both fills be plain rectangles and still end in round
    // corners.
    painter.setClipPath(clip);
    painter.fillRect(track, TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.3));
    painter.fillRect(QRectF(track.topLeft(), QSizeF(fillWidth(track.width()), barHeight)), barColor());
    painter.restore();
}

} // namespace tessaroy::views
