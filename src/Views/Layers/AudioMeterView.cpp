/*
 * Turns two linear levels into positions along the widget's width and paints them. setLevels
 * stores the levels and requests a repaint; paintEvent then passes each through db and
 * normalizedDB to get a fraction of the width.
 */
#include "Views/Layers/AudioMeterView.h"

#include "Views/Style/TahoeDesign.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

AudioMeterView::AudioMeterView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("audioMeter"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AudioMeterView::setLevels(float rms, float peak)
{
    // Unchanged levels cause no repaint, which matters for a meter fed continuously.
    if (rms == rms_ && peak == peak_)
        return;
    rms_ = rms;
    peak_ = peak;
    update();
}

float AudioMeterView::db(float level)
{
    // The floor keeps silence finite, as the logarithm of 0 is minus infinity.
    return 20.0f * std::log10(std::max(level, 1e-6f));
}

double AudioMeterView::normalizedDB(float decibels)
{
    const float clamped = std::max(std::min(decibels, 0.0f), -60.0f);
    // A level of 0.5 is about -6 dB and lands at (60 - 6) / 60 = 0.9 of the width.
    return double((clamped + 60.0f) / 60.0f);
}

void AudioMeterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double width = this->width();
    const double height = this->height();
    const double radius = height / 2;
    painter.setBrush(TahoeDesign::withOpacity(Qt::black, 0.2));
    painter.drawRoundedRect(QRectF(0, 0, width, height), radius, radius);

    const double bar = width * normalizedDB(db(rms_));
    // At -60 dB or below the bar has no width, and only the track and the peak marker are drawn.
    if (bar > 0) {
        // The gradient spans the bar, not the track.
        QLinearGradient gradient(0, 0, bar, 0);
        gradient.setColorAt(0, TahoeDesign::SystemColors::green);
        gradient.setColorAt(0.5, TahoeDesign::SystemColors::yellow);
        gradient.setColorAt(1, TahoeDesign::SystemColors::red);
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(0, 0, bar, height), radius, radius);
    }
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(width * normalizedDB(db(peak_)), 0, 2, height), 1, 1);
}

} // namespace tessaroy::views
