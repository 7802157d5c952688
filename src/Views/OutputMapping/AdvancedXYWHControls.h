// The numeric transform card of the output mapping editor: the mapping's X, Y, W and H in canvas
// pixels (W and H before scale), each scrubbed by dragging its value or typed after a double click,
// the aspect lock beside W and H, "Center", "Fit" and "Reset", "Scale" and "Opacity" sliders with
// read-outs in whole percent, and the "PREC"/"NORM" precision toggle, which also follows the Shift
// key; a hint line names the field under the pointer. A typed X or Y the manager holds at an edge is
// explained beneath the fields. The card is drawn on a rounded translucent ground. It keeps no copy of the
// mapping: it shows the manager's and changes it only through the manager's edits, which clamp, snap and
// announce. Owned by its parent; the manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessaroy::views {

class FloatSlider;
class ScrubbableValueField;

class AdvancedXYWHControls final : public QWidget {
    Q_OBJECT
public:
    explicit AdvancedXYWHControls(output::OutputMappingManager& manager, QWidget* parent = nullptr);
    ~AdvancedXYWHControls() override;

    ScrubbableValueField* field(output::MappingParameter parameter) const;
    QToolButton* aspectLock() const { return aspectLock_; }
    QPushButton* precision() const { return precision_; }
    FloatSlider* scaleSlider() const { return scale_; }
    FloatSlider* opacitySlider() const { return opacity_; }
    // Why the last typed X or Y is not the one in force; hidden while there is nothing to say.
    QLabel* positionNote() const { return positionNote_; }
    static constexpr double cornerRadius = 12;

Q_SIGNALS:
    // "Center", "Fit" or "Reset" moved the mapping at once from `before`; views that draw the mapping
    // may glide from there.
    void movedByButton(const output::OutputMapping& before);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ScrubbableValueField* makeField(
        output::MappingParameter parameter, const QString& label, QColor accent, QHBoxLayout* row);
    // "Hover to scrub <field>" and "Shift = Precision", shown while the pointer rests on a pixel field.
    QWidget* makeHoverHint();
    void showHoverHint(QObject* hovered);
    void hideHoverHint();
    void moveByButton(const std::function<void()>& edit);
    double normalised(output::MappingParameter parameter) const;
    void commit(output::MappingParameter parameter, double pixels);
    void refresh();

    output::OutputMappingManager& manager_;
    ScrubbableValueField* x_ = nullptr;
    ScrubbableValueField* y_ = nullptr;
    ScrubbableValueField* width_ = nullptr;
    ScrubbableValueField* height_ = nullptr;
    QToolButton* aspectLock_ = nullptr;
    QLabel* positionNote_ = nullptr;
    QPushButton* precision_ = nullptr;
    FloatSlider* scale_ = nullptr;
    FloatSlider* opacity_ = nullptr;
    QWidget* hoverHint_ = nullptr;
    QLabel* hoveredName_ = nullptr;
    const QObject* hoveredField_ = nullptr;
    bool shiftPressed_ = false;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
