// "PTZ Control" of one camera: the protocol ("VISCA over IP"), the control's address and port
// (52381 unless the project says otherwise), "Test", which sends the camera one position inquiry
// and shows its answer or the error, "Save", which checks what was typed and, only when it holds,
// confirms the address on this machine and sets the camera's PTZ settings on the switcher (the
// project keeps them from there), and, for a PTZ camera, "Not a PTZ camera", which takes its
// settings away. An address a project brought that this machine has not confirmed is shown with a
// note: it is steered once saved here. A bad address, a port out of range or a camera that does
// not answer is said in the dialog and changes nothing. Opened from a camera's tiles; main thread
// only; the switcher outlives it.
#pragma once

#include "Platform/Runtime/Task.h"
#include "Project/CameraPTZSettings.h"
#include "Project/ConfirmedPTZAddresses.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaroy::production {
class PreviewProgramManager;
class UnifiedProductionManager;
} // namespace tessaroy::production

namespace tessaroy::views {

class PTZControlDialog : public QDialog {
    Q_OBJECT
public:
    PTZControlDialog(production::PreviewProgramManager& switcher, QString cameraID, const QString& cameraName,
        QWidget* parent = nullptr);

    // "PTZ Control…" in `owner`'s context menu: the camera's dialog over `owner`, open until closed,
    // while the production lives.
    static void addMenuItem(QWidget& owner, production::UnifiedProductionManager& production,
        QString cameraID, QString cameraName);

    QComboBox* protocolField() const { return protocol_; }
    QLineEdit* addressField() const { return address_; }
    QLineEdit* portField() const { return port_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* saveButton() const { return save_; }
    // "Not a PTZ camera", for a camera that has PTZ settings; none for a plain one.
    QPushButton* plainCameraButton() const { return plain_; }
    QLabel* message() const { return message_; }

    // What "Test" does; completes once the answer or the error is shown.
    QCoro::Task<void> testConnection();
    // What "Save" does: true when the settings were taken.
    bool saveSettings();
    // What "Not a PTZ camera" does: the camera's PTZ settings are gone.
    void makePlainCamera();

private:
    std::expected<project::CameraPTZSettings, QString> typedSettings() const;
    void showMessage(const QString& text, bool isError);

    // The switcher's list without this camera's entry.
    QList<project::CameraPTZSettings> otherCameras() const;

    production::PreviewProgramManager& switcher_;
    project::ConfirmedPTZAddresses confirmed_;
    const QString cameraID_;
    QComboBox* protocol_;
    QLineEdit* address_;
    QLineEdit* port_;
    QPushButton* test_;
    QPushButton* save_;
    QPushButton* plain_ = nullptr;
    QLabel* message_;
};

} // namespace tessaroy::views
