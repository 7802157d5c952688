// One numeric read-out of the transform card, changed two ways: pressing on the value and dragging
// sideways scrubs it (one unit per point from where the drag began, a fifth of that while Shift is
// held), and a double click opens a text field in its place, where Return takes a typed number and
// Escape or leaving the field takes nothing. Every value it hands on is clamped into its range. It
// knows nothing of mappings: it tells its owner the values and when a scrub starts and ends, and
// draws itself in its accent colour while the owner says it is active. While its own drag runs the value
// shrinks to 95 %, eased over a tenth of a second.
// Owned by its parent; main thread only.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace tessaroy::views {

class CurveAnimation;
class ScaledEffect;

class ScrubbableValueField final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(double)> valueChanged;
        std::function<void()> scrubStarted;
        std::function<void()> scrubEnded;
        // A committed edit's number as typed, not clamped, told after the clamped value was handed
        // on; may be empty.
        std::function<void(double)> typed = {};
    };
    static constexpr double precisionFactor = 0.2;

    ScrubbableValueField(const QString& name, double minimum, double maximum, const QString& suffix,
        QColor accent, Actions actions, QWidget* parent = nullptr);

    // Shows the owner's value; a scrub or an edit in progress is not disturbed.
    void setValue(double value);
    double value() const { return value_; }
    void setRange(double minimum, double maximum);
    void setActive(bool active);
    bool isActive() const { return active_; }
    bool isDragging() const { return dragging_; }
    bool isEditing() const { return editing_; }
    static constexpr double draggedScale = 0.95;
    // The value's drawn size, 1 at rest and `draggedScale` while dragged.
    double labelScale() const;
    // The value as shown, and the text field in its place while editing.
    QLabel* label() const { return label_; }
    QLineEdit* editor() const { return editor_; }

    // A number by the C library's rules in the C locale, taken only when the text is all number:
    // no leading space, nothing after it.
    static std::optional<double> parse(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double clamped(double value) const;
    void hand(double value);
    void beginEditing();
    void endEditing(bool commit);
    void showValue();
    bool labelEvent(QEvent* event);

    QLabel* label_;
    QLineEdit* editor_;
    ScaledEffect* shrink_;
    CurveAnimation* shrinking_;
    const QString suffix_;
    const QColor accent_;
    const Actions actions_;
    double minimum_;
    double maximum_;
    double value_ = 0;
    bool active_ = false;
    bool dragging_ = false;
    bool editing_ = false;
    double dragStartX_ = 0;
    double dragStartValue_ = 0;
};

} // namespace tessaroy::views
