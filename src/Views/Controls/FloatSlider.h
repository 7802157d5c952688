// The one slider for real numbers: a horizontal slider over a closed range, continuous or moving in
// steps, with an optional read-out of the value beside it. The read-out is formatted in the C locale
// (always a full stop) by a printf format or a formatter of the owner's. The slider shows a value
// outside its range at the nearer end; the read-out shows it as it is. It holds no model state: the
// owner sets the value it shows and writes what `valueChanged` reports. Main thread only.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace tessaroy::views {

class FloatSlider final : public QWidget {
    Q_OBJECT
public:
    using Formatter = std::function<QString(double)>;

    // `step` 0 is continuous.
    FloatSlider(double minimum, double maximum, double step = 0, QWidget* parent = nullptr);

    // A title before the slider, in the caption2 style, in a frame `widthPixels` wide; `secondary` dims it.
    void setLabel(const QString& text, int widthPixels, bool secondary = false);
    // A read-out of `printfFormat` ("%.2f") in a frame `widthPixels` wide, aligned to the trailing edge.
    void setReadout(const char* printfFormat, int widthPixels);
    void setReadout(Formatter formatter, int widthPixels);

    // The colour of the track's filled part.
    void setAccentColor(const QColor& color);

    // Shows the value without reporting it.
    void setValue(double value);
    double value() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double step() const { return step_; }
    QString readoutText() const;
    QSlider* slider() const { return slider_; }

    // What a move of the knob to `value` does: clamped to the range (and to the step when there is one),
    // shown and reported. A value that is not finite moves nothing.
    void moveTo(double value);

    // The C-locale text of `value` in a printf format.
    static QString format(const char* printfFormat, double value);

Q_SIGNALS:
    // The user moved the slider; every step of a drag is reported.
    void valueChanged(double value);
    void dragStarted();
    void dragEnded();

private:
    int ticks() const;
    int tickOf(double value) const;
    double valueOfTick(int tick) const;
    void showReadout();

    const double minimum_;
    const double maximum_;
    const double step_;
    double value_ = 0;
    QSlider* slider_;
    QLabel* label_ = nullptr;
    QLabel* readout_ = nullptr;
    Formatter formatter_;
};

} // namespace tessaroy::views
