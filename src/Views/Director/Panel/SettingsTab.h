// The director panel's Settings tab: the switching intervals and confidence threshold, the four
// feature switches and four of the score weights, each control writing its one field of the
// state's settings at once (the view model hands every change to the director), and "Apply
// Settings", which hands the whole settings over once more. `refresh` shows the settings the state
// holds, so a change the director refused and the view model put back shows as it is. Main thread
// only; the view model outlives it.
#pragma once

#include "Director/Model/AIEngineerSettings.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;

namespace tessaroy::director {
class AIEngineerViewModel;
}

namespace tessaroy::views {

class SettingsSlider;

class SettingsTab final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTab(director::AIEngineerViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();
    // By label.
    SettingsSlider* slider(const QString& title) const;
    QCheckBox* toggle(const QString& label) const;
    QPushButton* applyButton() const { return apply_; }

private:
    // Writes one field: a copy of the settings with `edit` applied replaces them.
    void edit(const std::function<void(director::AIEngineerSettings&)>& change);

    director::AIEngineerViewModel& viewModel_;
    QList<SettingsSlider*> sliders_;
    QList<std::pair<QCheckBox*, bool director::AIEngineerSettings::*>> toggles_;
    QPushButton* apply_;
};

} // namespace tessaroy::views
