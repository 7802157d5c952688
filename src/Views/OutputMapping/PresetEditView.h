// The sheet in which the operator renames, describes and tags one preset and may take the mapping in
// force into it. Nothing reaches the manager before "Save", which stores the edited copy with the
// mapping the sheet shows: the preset's own unless "Update from Current Mapping" took the current one,
// so a rename never moves a preset. "Cancel" stores nothing.
// Made anew for each presentation; the manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tessaroy::views {

class PresetEditView final : public QDialog {
    Q_OBJECT
public:
    PresetEditView(const output::OutputMappingPreset& preset, output::OutputMappingManager& mappingManager,
        QWidget* parent = nullptr);

    // Pieces between commas, trimmed of spaces and tabs, empty ones dropped; order and repeats kept.
    static QStringList splitTags(const QString& text);

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* tagsField() const { return tags_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* updateFromCurrentButton() const { return updateFromCurrent_; }
    // "Position:", "Size:", "Scale:" and "Rotation:" in that order.
    QList<QLabel*> mappingValues() const { return values_; }

    void savePreset();

private:
    void showMapping();

    output::OutputMappingPreset preset_;
    output::OutputMappingManager& mappingManager_;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* tags_ = nullptr;
    QList<QLabel*> values_;
    QPushButton* updateFromCurrent_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tessaroy::views
