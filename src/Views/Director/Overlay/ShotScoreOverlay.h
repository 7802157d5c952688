// A source's score as a small dark card: "SCORE" with the total as a rounded percentage, and bars
// for the subject, audio ("No audio" for a source without sound), composition and motion
// components. 92 wide. A value; main thread.
#pragma once

#include "Director/Model/ShotScore.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace tessaroy::views {

class ShotScoreOverlay {
public:
    static constexpr qreal contentWidth = 80;
    static constexpr qreal padding = 6;

    // The total is taken with `weights`, the weights in force; `audioHeard` says whether the source's
    // sound was measured.
    ShotScoreOverlay(director::ShotScore score, director::ShotWeights weights, bool audioHeard = true);

    QString totalText() const;
    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;

private:
    director::ShotScore score_;
    director::ShotWeights weights_;
    bool audioHeard_;
};

} // namespace tessaroy::views
