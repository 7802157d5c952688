// One bus of the effects panel's selector: a dot in the bus colour, the bus name and a badge with the
// number of effects on its chain; the selected bus is drawn filled in its colour. Reports presses only.
// Main thread only.
#pragma once

#include "Views/Effects/EffectOutputType.h"

#include <QPushButton>

class QLabel;

namespace tessaroy::views {

class OutputSelectorButton final : public QPushButton {
    Q_OBJECT
public:
    explicit OutputSelectorButton(EffectOutputType output, QWidget* parent = nullptr);

    void showCount(qsizetype effectCount, bool isSelected);
    EffectOutputType output() const { return output_; }
    bool isSelected() const { return isSelected_; }
    QString countText() const;

private:
    const EffectOutputType output_;
    bool isSelected_ = false;
    bool shown_ = false;
    qsizetype shownCount_ = 0;
    QLabel* name_;
    QLabel* count_;
};

} // namespace tessaroy::views
