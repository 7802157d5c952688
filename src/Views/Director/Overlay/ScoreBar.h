// One component of a shot score: a one-letter label beside a thin track whose fill is the value's
// share of it, red up to 0.4, yellow up to 0.7 and green above; without a value, "No audio" in
// place of the track (a source with no sound has no audio term to show). A value; main thread.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace tessaroy::views {

class ScoreBar {
public:
    static constexpr qreal labelWidth = 10;
    static constexpr qreal spacing = 4;
    static constexpr qreal barHeight = 6;

    ScoreBar(QString label, std::optional<float> value);

    QColor barColor() const;
    // "No audio" without a value, otherwise empty.
    QString caption() const;
    // The fill's width on a track `trackWidth` wide: the value's share, held inside the track (the
    // rounded clip keeps it there) and none for a value that is not a number.
    qreal fillWidth(qreal trackWidth) const;
    qreal height() const;
    void paint(QPainter& painter, QRectF row) const;

private:
    QString label_;
    std::optional<float> value_;
};

} // namespace tessaroy::views
