// One row of the preset list: a small picture of where the mapped area lies, the name (with a check
// mark while it is the manager's selected preset, and "Not saved" while the presets file does not
// hold it), the description, the geometry in reference pixels, "Apply" and a menu with "Edit",
// "Duplicate" and "Delete". Every part is a widget of its own, so assistive tools read and use the
// row as the operator does. It changes nothing itself: each control runs the action its creator gave,
// and a press on the row asks the list to select it. Given new values in place, also those of another
// preset when the list scrolls; main thread only.
#pragma once

#include "Output/OutputMappingPreset.h"

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace tessaroy::views {

class PresetThumbnail;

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

    void setValues(const output::OutputMappingPreset& preset, bool isSelected, bool isUnsaved);
    void setActions(Actions actions) { actions_ = std::move(actions); }
    // The id of the preset shown.
    const QUuid& presetId() const { return presetId_; }
    // Drawn as a selected entry of the list's multiple selection.
    void setListSelected(bool selected);
    bool isListSelected() const { return listSelected_; }
    // Outlined as the row the list's keys act on.
    void setListCurrent(bool current);

    QLabel* nameLabel() const { return name_; }
    QLabel* checkMark() const { return check_; }
    // Shown while the presets file does not hold the preset.
    QLabel* unsavedMark() const { return unsaved_; }
    // None while the preset has no description.
    QLabel* descriptionLabel() const;
    // The position, the size and, when the mapping is turned, the rotation.
    QList<QLabel*> geometryLabels() const;
    QPushButton* applyButton() const { return apply_; }
    QToolButton* actionsButton() const { return more_; }
    QMenu* actionsMenu() const { return menu_; }

Q_SIGNALS:
    // With the keys held: Control adds or takes away, Shift reaches from the last row pressed.
    void pressed(Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintCaptions();

    Actions actions_;
    QUuid presetId_;
    bool listSelected_ = false;
    bool listCurrent_ = false;
    PresetThumbnail* thumbnail_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* check_ = nullptr;
    QLabel* unsaved_ = nullptr;
    QLabel* description_ = nullptr;
    QList<QLabel*> geometry_;
    QList<QLabel*> geometrySymbols_;
    QPushButton* apply_ = nullptr;
    QToolButton* more_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace tessaroy::views
