// The control of one float parameter of an effect: its name and value over a slider between its
// bounds, which are printed at both ends. Pressing the value opens a field in the user's locale in
// which an exact value is typed; Return closes it and stores the value clamped into the range. The
// value and bounds always read with a full stop. It edits the parameter only through its binding and
// shows it again on `showValues`. Main thread only.
#pragma once

#include "Views/Effects/EffectParameterBinding.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tessaroy::views {

class FloatSlider;

class EffectParameterSlider final : public QWidget {
    Q_OBJECT
public:
    EffectParameterSlider(EffectParameterBinding parameter, const QColor& color, QWidget* parent = nullptr);

    // Shows the value stored now.
    void showValues();
    bool isEditing() const;
    QToolButton* readout() const { return readout_; }
    QLineEdit* field() const { return field_; }
    FloatSlider* slider() const { return slider_; }

    // Return in the field.
    void submit();

private:
    void startEditing();

    EffectParameterBinding parameter_;
    QToolButton* readout_;
    QLineEdit* field_;
    FloatSlider* slider_;
};

} // namespace tessaroy::views
