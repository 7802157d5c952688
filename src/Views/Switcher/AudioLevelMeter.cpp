#include "Views/Switcher/AudioLevelMeter.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessaroy::views {

namespace {

constexpr int captionHeight = 14;
constexpr int tickColumnWidth = 8;

} // namespace

AudioLevelMeter::AudioLevelMeter(QString label, QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
{
    setObjectName(label_);
    setAccessibleName(label_);
}

QSize AudioLevelMeter::sizeHint() const
{
    return {meterWidth + 2 * tickColumnWidth + 8, meterHeight + 4 + captionHeight};
}

double AudioLevelMeter::barHeight(float level)
{
    return std::max(2.0, meterHeight * double(level));
}

std::optional<double> AudioLevelMeter::peakMarkerOffset(float peak)
{
    if (!(peak > 0.01f))
        return std::nullopt;
    return std::max(0.0, std::min(double(meterHeight - 2), meterHeight * double(peak)));
}

void AudioLevelMeter::setLevel(const AudioChannelLevel& level)
{
    if (level == level_)
        return;
    level_ = level;
    update();
}

void AudioLevelMeter::setHasAudio(bool hasAudio)
{
    if (hasAudio == hasAudio_)
        return;
    hasAudio_ = hasAudio;
    setAccessibleDescription(hasAudio ? QString() : QStringLiteral("No audio"));
    update();
}

void AudioLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double left = (width() - meterWidth) / 2.0;
    const QRectF meter(left, 0, meterWidth, meterHeight);
    painter.setPen(QPen(TahoeDesign::withOpacity(Qt::white, 0.15), 0.5));
    painter.setBrush(TahoeDesign::withOpacity(Qt::black, 0.6));
    painter.drawRoundedRect(meter, 2, 2);

    if (hasAudio_)
        paintReading(painter, meter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TahoeDesign::withOpacity(Qt::white, 0.4));
    const double row = meterHeight / 8.0;
    for (int tick = 0; tick < 8; ++tick)
        painter.drawRect(QRectF(left - tickColumnWidth, row * tick + row / 2, 3, 0.5));

    QFont caption = platform::monospacedFont(platform::FontRole::caption2);
    caption.setPixelSize(9);
    caption.setWeight(QFont::Medium);
    painter.setFont(caption);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(
        QRectF(0, meterHeight + 4, width(), captionHeight), Qt::AlignHCenter | Qt::AlignTop, label_);
}

void AudioLevelMeter::paintReading(QPainter& painter, const QRectF& meter) const
{
    const double left = meter.left();
    const double bar = barHeight(level_.rms);
    const QRectF barRect(left + 1, meterHeight - bar, meterWidth - 2, bar);
    QLinearGradient gradient(barRect.bottomLeft(), barRect.topLeft());
    using Colours = TahoeDesign::SystemColors;
    gradient.setColorAt(0, Colours::green);
    gradient.setColorAt(0.25, Colours::green);
    gradient.setColorAt(0.5, Colours::yellow);
    gradient.setColorAt(0.75, Colours::orange);
    gradient.setColorAt(1, Colours::red);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(barRect, 1.5, 1.5);

    if (const auto offset = peakMarkerOffset(level_.peak)) {
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(left + 1, meterHeight - *offset - 2, meterWidth - 2, 2));
    }
    if (level_.isClipping) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(TahoeDesign::SystemColors::red, 2));
        painter.drawRoundedRect(meter, 2, 2);
    }
}

} // namespace tessaroy::views
