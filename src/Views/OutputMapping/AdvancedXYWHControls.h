// The numeric transform card of the output mapping editor: the mapping's X, Y, W and H in canvas
// pixels (W and H before scale), each typed or scrubbed by dragging its caption, the aspect lock, "Center",
// "Fit" and "Reset", "Scale" and "Opacity" sliders with percentage read-outs, and the precision toggle, which
// also follows the Shift key. It keeps no copy of the mapping: it shows the manager's and changes it only
// through the manager's edits, which clamp, snap and announce. A typed width or height of 0 or less is
// refused. Owned by its parent; the manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace tessaroy::views {

class FloatSlider;
class ScrubbableValueField;

class AdvancedXYWHControls final : public QWidget {
    Q_OBJECT
public:
    explicit AdvancedXYWHControls(output::OutputMappingManager& manager, QWidget* parent = nullptr);
    ~AdvancedXYWHControls() override;

    ScrubbableValueField* field(output::MappingParameter parameter) const;
    QCheckBox* aspectLock() const { return aspectLock_; }
    QPushButton* precision() const { return precision_; }
    FloatSlider* scaleSlider() const { return scale_; }
    FloatSlider* opacitySlider() const { return opacity_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScrubbableValueField* makeField(output::MappingParameter parameter, const QString& label);
    double normalised(output::MappingParameter parameter) const;
    void commit(output::MappingParameter parameter, double pixels);
    void refresh();

    output::OutputMappingManager& manager_;
    ScrubbableValueField* x_ = nullptr;
    ScrubbableValueField* y_ = nullptr;
    ScrubbableValueField* width_ = nullptr;
    ScrubbableValueField* height_ = nullptr;
    QCheckBox* aspectLock_ = nullptr;
    QPushButton* precision_ = nullptr;
    FloatSlider* scale_ = nullptr;
    FloatSlider* opacity_ = nullptr;
    bool shiftPressed_ = false;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
