/*
 * Measures and paints the score card from three values fixed at construction. The bars are built
 * anew on each call rather than stored, so size() and paint() walk the same list, and both take
 * the header height from the same helper; that keeps the plate in step with what is drawn on it.
 * paint() asks size() for the plate, writes the header line, then steps down bar by bar.
 */
#include "Views/Director/Overlay/ShotScoreOverlay.h"

#include "Views/Director/DirectorPercent.h"
#include "Views/Director/Overlay/OverlayDrawing.h"
#include "Views/Director/Overlay/ScoreBar.h"
#include "Views/Style/TahoeDesign.h"

#include <QFontMetricsF>
#include <QObject>
#include <QPainter>

#include <array>

namespace tessaroy::views {

namespace {

constexpr qreal scoreRowSpacing = 4;
constexpr qreal scoreBarSpacing = 2;

std::array<ScoreBar, 4> scoreBars(const director::ShotScore& score, bool audioHeard)
{
    // The audio bar gets no value when no sound was heard, even though score.audioScore still
    // holds a number.
    return {ScoreBar(QStringLiteral("S"), score.subjectScore),
        ScoreBar(QStringLiteral("A"), audioHeard ? std::optional(score.audioScore) : std::nullopt),
        ScoreBar(QStringLiteral("C"), score.compositionScore),
        ScoreBar(QStringLiteral("M"), score.motionScore)};
}

qreal scoreHeaderHeight()
{
    // The header puts two font sizes on one line, so the taller decides; paint() centres both
    // texts vertically in it.
    return std::max(QFontMetricsF(overlay::font(9, QFont::Bold)).height(),
        QFontMetricsF(overlay::font(11, QFont::Bold)).height());
}

} // namespace

ShotScoreOverlay::ShotScoreOverlay(director::ShotScore score, director::ShotWeights weights, bool audioHeard)
    : score_(std::move(score))
    , weights_(weights)
    , audioHeard_(audioHeard)
{
}

QString ShotScoreOverlay::totalText() const
{
    return roundedPercentText(score_.totalScore(weights_));
}

QSizeF ShotScoreOverlay::size() const
{
    qreal height = scoreHeaderHeight() + scoreRowSpacing;
    for (const ScoreBar& bar : scoreBars(score_, audioHeard_))
        height += bar.height();
    // Four bars have three gaps between them; another bar would need another gap here.
    height += 3 * scoreBarSpacing;
    return {contentWidth + 2 * padding, height + 2 * padding};
}

void ShotScoreOverlay::paint(QPainter& painter, QPointF topLeft) const
{
    const QRectF card(topLeft, size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    overlay::paintPlate(painter, card, TahoeDesign::withOpacity(Qt::black, 0.6));
    const qreal left = card.left() + padding;
    qreal y = card.top() + padding;
    const qreal header = scoreHeaderHeight();
    painter.setPen(Qt::white);
    painter.setFont(overlay::font(9, QFont::Bold));
    painter.drawText(
        QRectF(left, y, contentWidth, header), Qt::AlignVCenter | Qt::AlignLeft, QObject::tr("SCORE"));
    painter.setFont(overlay::font(11, QFont::Bold));
    painter.drawText(QRectF(left, y, contentWidth, header), Qt::AlignVCenter | Qt::AlignRight, totalText());
    y += header + scoreRowSpacing;
    // Drops the header's pen, font and antialiasing, so the bars start from the painter state the
    // caller passed in.
    painter.restore();
    for (const ScoreBar& bar : scoreBars(score_, audioHeard_)) {
        bar.paint(painter, QRectF(left, y, contentWidth, bar.height()));
        y += bar.height() + scoreBarSpacing;
    }
}

} // namespace tessaroy::views
