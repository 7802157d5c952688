/*
 * Draws a ten-segment level meter with a speaking badge under it, or a small text plate when the
 * source has no audio state. The size is computed apart from the painting so that a caller can
 * place the overlay first, as the composite does at the bottom edge. Both go through size() and
 * badgeSize(), so a change to the layout numbers in one must be matched in the other.
 */
#include "Views/Director/Overlay/AudioLevelOverlay.h"

#include "Views/Director/Overlay/OverlayDrawing.h"
#include "Views/Director/SourceAudio.h"
#include "Views/Style/TahoeDesign.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tessaroy::views {

namespace {

constexpr int audioSegments = 10;
constexpr qreal audioSegmentWidth = 4;
constexpr qreal audioSegmentGap = 2;
// Ten segments of 4 and nine gaps of 2 make the meter 58 wide.
constexpr QSizeF audioMeterSize {
    audioSegments * audioSegmentWidth + (audioSegments - 1) * audioSegmentGap, 16};
constexpr qreal audioPadding = 8;
constexpr qreal audioSpacing = 4;

QString speakingText()
{
    return QObject::tr("SPEAKING");
}

} // namespace

AudioLevelOverlay::AudioLevelOverlay(std::optional<director::AudioState> heard)
    : state_(std::move(heard))
{
}

QString AudioLevelOverlay::caption() const
{
    return state_ ? QString() : noAudioText();
}

// A segment lights when a tenth of its index is below the level. At 0.65 segments 0 to 6 light,
// six green and the seventh yellow, while segment 7 needs more than 0.7. A level of 0 lights none.
QColor AudioLevelOverlay::levelColor(int index, float level)
{
    using Colors = TahoeDesign::SystemColors;
    // Not a number compares false, so it lights nothing.
    if (!(static_cast<float>(index) / 10.0f < level))
        return TahoeDesign::withOpacity(Colors::gray, 0.3);
    if (index >= 8)
        return Colors::red;
    if (index >= 6)
        return Colors::yellow;
    return Colors::green;
}

// An empty size means that no badge is shown, and both size() and paint() test for that.
QSizeF AudioLevelOverlay::badgeSize() const
{
    if (!state_ || state_->speechActivity != director::AudioState::SpeechActivity::speaking)
        return {};
    // Must be the font paint() uses for the badge, or the text would not fit its plate.
    const QFontMetricsF metrics(overlay::font(10, QFont::Bold));
    // Across: 6 of padding, the 8 wide dot, a gap of 4, the text and 6 of padding.
    return {6 + 8 + 4 + metrics.horizontalAdvance(speakingText()) + 6,
        2 + std::max<qreal>(8, metrics.height()) + 2};
}

QSizeF AudioLevelOverlay::size() const
{
    if (!state_) {
        const QFontMetricsF metrics(overlay::font(10, QFont::Bold));
        return {metrics.horizontalAdvance(caption()) + 2 * audioPadding, metrics.height() + audioPadding};
    }
    const QSizeF badge = badgeSize();
    // The default QSizeF is -1 by -1, so without a badge the meter's width wins here and the
    // height has to test isEmpty() itself. The result is then 74 by 32.
    const qreal width = std::max(audioMeterSize.width(), badge.width());
    const qreal height = audioMeterSize.height() + (badge.isEmpty() ? 0 : audioSpacing + badge.height());
    return {width + 2 * audioPadding, height + 2 * audioPadding};
}

void AudioLevelOverlay::paint(QPainter& painter, QPointF topLeft) const
{
    const QSizeF extent = size();
    if (!state_) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plate(topLeft, extent);
        overlay::paintPlate(painter, plate, TahoeDesign::withOpacity(Qt::black, 0.6));
        painter.setPen(TahoeDesign::withOpacity(Qt::white, 0.8));
        painter.setFont(overlay::font(10, QFont::Bold));
        painter.drawText(plate, Qt::AlignCenter, caption());
        painter.restore();
        return;
    }
    // Trailing alignment: the meter and the badge share the right edge.
    const qreal right = topLeft.x() + extent.width() - audioPadding;
    const qreal top = topLeft.y() + audioPadding;
    // Saved and restored so that the pen, brush, font and antialiasing set for the badge do not
    // leak into whatever is painted next.
    painter.save();
    const qreal meterLeft = right - audioMeterSize.width();
    for (int index = 0; index < audioSegments; ++index) {
        // Segments start 6 apart, a width of 4 and a gap of 2, from the left edge of the
        // right-aligned meter.
        painter.fillRect(QRectF(meterLeft + index * (audioSegmentWidth + audioSegmentGap), top,
                             audioSegmentWidth, audioMeterSize.height()),
            levelColor(index, state_->loudness));
    }
    if (const QSizeF badge = badgeSize(); !badge.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plate(
            QPointF(right - badge.width(), top + audioMeterSize.height() + audioSpacing), badge);
        overlay::paintPlate(painter, plate, TahoeDesign::withOpacity(Qt::black, 0.6));
        painter.setPen(Qt::NoPen);
        painter.setBrush(TahoeDesign::SystemColors::red);
        // Centred 10 from the plate's left with a radius of 4, the dot covers 6 to 14; the text
        // begins at 18, after the gap.
        painter.drawEllipse(QPointF(plate.left() + 6 + 4, plate.center().y()), 4, 4);
        painter.setPen(Qt::white);
        painter.setFont(overlay::font(10, QFont::Bold));
        painter.drawText(
            plate.adjusted(6 + 8 + 4, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, speakingText());
    }
    painter.restore();
}

} // namespace tessaroy::views
