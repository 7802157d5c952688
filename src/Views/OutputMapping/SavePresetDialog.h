// "Save Current Mapping": asks for a name and saves the mapping in force as a new preset under it,
// exactly as typed; an empty name saves nothing. Both buttons close it. Made anew for each
// presentation and deleted on close; the manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tessaroy::views {

class SavePresetDialog final : public QDialog {
    Q_OBJECT
public:
    SavePresetDialog(output::OutputMappingManager& mappingManager, QWidget* parent);

    QLineEdit* nameField() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* name_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tessaroy::views
