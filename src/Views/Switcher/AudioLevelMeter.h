// One vertical level meter: a green-to-red bar for the level (never lower than 2 points), a white
// marker for the held peak, a red frame while the channel clips, eight scale ticks beside the bar and
// the caption underneath. Levels are linear, 0 to 1 of the meter's height. Without audio it draws
// neither bar nor marker, so an empty meter never reads as a measured silence. Repaints only when
// its reading changes. Owned by its parent widget; main thread only.
#pragma once

#include "Views/Switcher/AudioChannelLevel.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace tessaroy::views {

class AudioLevelMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int meterWidth = 12;
    static constexpr int meterHeight = 140;

    explicit AudioLevelMeter(QString label, QWidget* parent = nullptr);

    void setLevel(const AudioChannelLevel& level);
    const AudioChannelLevel& level() const { return level_; }
    void setHasAudio(bool hasAudio);
    bool hasAudio() const { return hasAudio_; }
    const QString& label() const { return label_; }

    // Heights in points from the bottom of the meter.
    static double barHeight(float level);
    // None while the peak is 0.01 or less.
    static std::optional<double> peakMarkerOffset(float peak);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The bar, the peak marker and the clip frame.
    void paintReading(QPainter& painter, const QRectF& meter) const;

    const QString label_;
    AudioChannelLevel level_;
    bool hasAudio_ = true;
};

} // namespace tessaroy::views
