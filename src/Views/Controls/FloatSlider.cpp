#include "Views/Controls/FloatSlider.h"

#include "Platform/Ui/FontRole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

// Positions of a continuous slider: fine enough for a pointer, coarse enough for the keyboard.
constexpr int continuousTicks = 1000;

} // namespace

FloatSlider::FloatSlider(double minimum, double maximum, double step, QWidget* parent)
    : QWidget(parent)
    , minimum_(minimum)
    , maximum_(std::max(minimum, maximum))
    , step_(step > 0 ? step : 0)
    , value_(minimum)
    , slider_(new QSlider(Qt::Horizontal))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    slider_->setObjectName(QStringLiteral("floatSliderTrack"));
    slider_->setRange(0, ticks());
    slider_->setSingleStep(1);
    slider_->setPageStep(std::max(1, ticks() / 10));
    row->addWidget(slider_, 1);
    connect(slider_, &QSlider::valueChanged, this, [this](int tick) {
        value_ = valueOfTick(tick);
        showReadout();
        Q_EMIT valueChanged(value_);
    });
    connect(slider_, &QSlider::sliderPressed, this, &FloatSlider::dragStarted);
    connect(slider_, &QSlider::sliderReleased, this, &FloatSlider::dragEnded);
    setValue(minimum);
}

void FloatSlider::setLabel(const QString& text, int widthPixels, bool secondary)
{
    if (!label_) {
        label_ = new QLabel;
        label_->setObjectName(QStringLiteral("floatSliderLabel"));
        label_->setTextFormat(Qt::PlainText);
        label_->setFont(platform::font(platform::FontRole::caption2));
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, label_);
    }
    label_->setText(text);
    label_->setFixedWidth(widthPixels);
    label_->setForegroundRole(secondary ? QPalette::PlaceholderText : QPalette::WindowText);
    slider_->setAccessibleName(text);
}

void FloatSlider::setReadout(const char* printfFormat, int widthPixels)
{
    const QByteArray kept(printfFormat);
    setReadout([kept](double value) { return format(kept.constData(), value); }, widthPixels);
}

void FloatSlider::setReadout(Formatter formatter, int widthPixels)
{
    formatter_ = std::move(formatter);
    if (!readout_) {
        readout_ = new QLabel;
        readout_->setObjectName(QStringLiteral("floatSliderReadout"));
        readout_->setFont(platform::font(platform::FontRole::caption2));
        readout_->setForegroundRole(QPalette::PlaceholderText);
        readout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout()->addWidget(readout_);
    }
    readout_->setFixedWidth(widthPixels);
    showReadout();
}

void FloatSlider::setAccentColor(const QColor& color)
{
    QPalette tint = slider_->palette();
    tint.setColor(QPalette::Highlight, color);
    slider_->setPalette(tint);
}

void FloatSlider::setValue(double value)
{
    value_ = value;
    const QSignalBlocker blocker(slider_);
    slider_->setValue(tickOf(value));
    showReadout();
}

QString FloatSlider::readoutText() const
{
    return readout_ ? readout_->text() : QString();
}

void FloatSlider::moveTo(double value)
{
    // No record can hold such a value, and a clamp lets NaN through.
    if (!std::isfinite(value))
        return;
    const double clamped = std::clamp(value, minimum_, maximum_);
    setValue(step_ > 0 ? valueOfTick(tickOf(clamped)) : clamped);
    Q_EMIT valueChanged(value_);
}

QString FloatSlider::format(const char* printfFormat, double value)
{
    // asprintf formats in the C locale whatever the user's locale is.
    return QString::asprintf(printfFormat, value);
}

int FloatSlider::ticks() const
{
    if (maximum_ <= minimum_)
        return 0;
    if (step_ > 0)
        return int(std::ceil((maximum_ - minimum_) / step_ - 1e-9));
    return continuousTicks;
}

int FloatSlider::tickOf(double value) const
{
    if (ticks() == 0 || !std::isfinite(value))
        return 0;
    const double offset = std::clamp(value, minimum_, maximum_) - minimum_;
    const double tick = step_ > 0 ? offset / step_ : offset / (maximum_ - minimum_) * ticks();
    return std::min(ticks(), int(std::lround(tick)));
}

double FloatSlider::valueOfTick(int tick) const
{
    if (ticks() == 0)
        return minimum_;
    if (step_ > 0)
        return std::min(maximum_, minimum_ + tick * step_);
    return minimum_ + (maximum_ - minimum_) * tick / ticks();
}

void FloatSlider::showReadout()
{
    if (readout_ && formatter_)
        readout_->setText(formatter_(value_));
}

} // namespace tessaroy::views
