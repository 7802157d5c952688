// One vertical level meter: a green-to-red bar for the level (never lower than 2 points), a white
// marker for the held peak, a red frame while the channel clips, eight scale ticks beside the bar and
// the caption underneath. Levels are linear, 0 to 1 of the meter's height. Repaints only when its
// reading changes. Owned by its parent widget; main thread only.
#pragma once

#include "Views/Switcher/AudioChannelLevel.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tessaroy::views {

class AudioLevelMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int meterWidth = 12;
    static constexpr int meterHeight = 140;

    explicit AudioLevelMeter(QString label, QWidget* parent = nullptr);

    void setLevel(const AudioChannelLevel& level);
    const AudioChannelLevel& level() const { return level_; }
    const QString& label() const { return label_; }

    // Heights in points from the bottom of the meter.
    static double barHeight(float level);
    // None while the peak is 0.01 or less.
    static std::optional<double> peakMarkerOffset(float peak);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString label_;
    AudioChannelLevel level_;
};

} // namespace tessaroy::views
