// A 140 x 100 tile for one effect preset: its name, how many effects it holds, "Apply" and a delete
// button. Drawn with the accent colour while selected. It only reports the two presses. Main thread
// only.
#pragma once

#include "Effects/Preset.h"

#include <QFrame>

#include <functional>

class QPushButton;
class QToolButton;

namespace tessaroy::views {

class PresetCard final : public QFrame {
    Q_OBJECT
public:
    PresetCard(const effects::Preset& preset, bool isSelected, std::function<void()> onSelect,
        std::function<void()> onDelete, QWidget* parent = nullptr);

    QPushButton* applyButton() const { return apply_; }
    QToolButton* deleteButton() const { return delete_; }

private:
    QPushButton* apply_;
    QToolButton* delete_;
};

} // namespace tessaroy::views
