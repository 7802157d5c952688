// One numeric field of the transform card, changed two ways: dragging sideways on its caption scrubs
// the value (one unit per point from where the drag began, a fifth of that with Shift held), and the
// spin box beside it takes a typed value. Every value it hands on is clamped into its range; a typed
// value its owner refuses is shown again as the owner's. It knows nothing of mappings: it tells its
// owner the values and when a scrub starts and ends, and draws itself in its accent colour while the
// owner says it is active.
// Owned by its parent; main thread only.
#pragma once

#include <QWidget>

#include <functional>

class QDoubleSpinBox;
class QLabel;

namespace tessaroy::views {

class ScrubbableValueField final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(double)> valueChanged;
        std::function<void()> scrubStarted;
        std::function<void()> scrubEnded;
    };
    static constexpr double precisionFactor = 0.2;

    ScrubbableValueField(const QString& caption, double minimum, double maximum, const QString& suffix,
        QColor accent, Actions actions, QWidget* parent = nullptr);

    // Shows the owner's value; a scrub or an edit in progress is not disturbed.
    void setValue(double value);
    double value() const;
    void setActive(bool active);
    QDoubleSpinBox* spinBox() const { return spin_; }
    QLabel* caption() const { return caption_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hand(double value);

    QLabel* caption_;
    QDoubleSpinBox* spin_;
    const double minimum_;
    const double maximum_;
    const QColor accent_;
    const Actions actions_;
    bool scrubbing_ = false;
    double dragStartX_ = 0;
    double dragStartValue_ = 0;
};

} // namespace tessaroy::views
