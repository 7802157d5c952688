// One row of the preset list: a small picture of where the mapped area lies, the name (with a check
// mark while it is the manager's selected preset, and a warning while the presets file does not hold
// it), the description, the geometry in reference pixels,
// "Apply" and a menu with "Edit", "Duplicate" and "Delete". It changes nothing itself: each control
// runs the action its creator gave. Built anew whenever the list redraws; main thread only.
#pragma once

#include "Output/OutputMappingPreset.h"

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace tessaroy::views {

class PresetRowView final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onApply;
        std::function<void()> onEdit;
        std::function<void()> onDuplicate;
        std::function<void()> onDelete;
    };

    PresetRowView(const output::OutputMappingPreset& preset, bool isSelected, bool isUnsaved, Actions actions,
        QWidget* parent = nullptr);

    QLabel* nameLabel() const { return name_; }
    QLabel* checkMark() const { return check_; }
    // Shown while the presets file does not hold the preset.
    QLabel* unsavedMark() const { return unsaved_; }
    QLabel* descriptionLabel() const { return description_; }
    QList<QLabel*> geometryLabels() const { return geometry_; }
    QPushButton* applyButton() const { return apply_; }
    QMenu* actionsMenu() const { return menu_; }

private:
    QLabel* name_ = nullptr;
    QLabel* check_ = nullptr;
    QLabel* unsaved_ = nullptr;
    QLabel* description_ = nullptr;
    QList<QLabel*> geometry_;
    QPushButton* apply_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace tessaroy::views
