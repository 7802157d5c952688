// The small level meter of a layer's audio: a track, a green-yellow-red bar up to the RMS level and a
// white two-pixel peak marker, both on a -60 dB to 0 dB scale. A pure display of the two linear levels
// it is given (1.0 full scale); it fills the size its parent gives it. Main thread only.
#pragma once

#include <QWidget>

namespace tessaroy::views {

class AudioMeterView final : public QWidget {
    Q_OBJECT
public:
    explicit AudioMeterView(QWidget* parent = nullptr);

    void setLevels(float rms, float peak);
    float rms() const { return rms_; }
    float peak() const { return peak_; }

    // 20 log10 of the level, floored at 1e-6 (-120 dB).
    static float db(float level);
    // The position of `decibels` on the scale, 0 at -60 dB and below, 1 at 0 dB and above.
    static double normalizedDB(float decibels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float rms_ = 0;
    float peak_ = 0;
};

} // namespace tessaroy::views
