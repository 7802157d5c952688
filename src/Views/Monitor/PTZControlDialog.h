// "PTZ Control" of one camera: the protocol ("VISCA over IP"), the control's address and port
// (52381 unless the project says otherwise), "Test", which sends the camera one position inquiry
// and shows its answer or the error, and "Save", which checks what was typed and, only when it
// holds, sets the camera's PTZ settings on the switcher (the project keeps them from there).
// A bad address, a port out of range or a camera that does not answer is said in the dialog and
// changes nothing. Opened from a camera's tile; main thread only; the switcher outlives it.
#pragma once

#include "Platform/Runtime/Task.h"
#include "Project/CameraPTZSettings.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class PTZControlDialog : public QDialog {
    Q_OBJECT
public:
    PTZControlDialog(production::PreviewProgramManager& switcher, QString cameraID, const QString& cameraName,
        QWidget* parent = nullptr);

    QComboBox* protocolField() const { return protocol_; }
    QLineEdit* addressField() const { return address_; }
    QLineEdit* portField() const { return port_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* saveButton() const { return save_; }
    QLabel* message() const { return message_; }

    // What "Test" does; completes once the answer or the error is shown.
    QCoro::Task<void> testConnection();
    // What "Save" does: true when the settings were taken.
    bool saveSettings();

private:
    std::expected<project::CameraPTZSettings, QString> typedSettings() const;
    void showMessage(const QString& text, bool isError);

    production::PreviewProgramManager& switcher_;
    const QString cameraID_;
    QComboBox* protocol_;
    QLineEdit* address_;
    QLineEdit* port_;
    QPushButton* test_;
    QPushButton* save_;
    QLabel* message_;
};

} // namespace tessaroy::views
