/*
 * Edits one camera's entry in the switcher's list of PTZ settings. The constructor fills the
 * fields from the stored entry or from defaults; testing and saving both read them back through
 * typedSettings, so they accept the same input. Saving and making the camera plain both start from
 * otherCameras and assign a whole new list, while testing talks to the camera through a temporary
 * driver and leaves the list alone.
 */
#include "Views/Monitor/PTZControlDialog.h"

#include "PTZ/PTZDriverFactory.h"
#include "Production/PreviewProgramManager.h"
#include "Production/UnifiedProductionManager.h"

#include <QAction>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Returns the control with its concrete type, so it can be made, named and stored in one
// expression.
template<class Control>
Control* named(Control* control, const QString& name)
{
    control->setAccessibleName(name);
    return control;
}

} // namespace

PTZControlDialog::PTZControlDialog(
    production::PreviewProgramManager& switcher, QString cameraID, const QString& cameraName, QWidget* parent)
    : QDialog(parent)
    , switcher_(switcher)
    , cameraID_(std::move(cameraID))
{
    setObjectName(QStringLiteral("ptzControlDialog"));
    setWindowTitle(tr("PTZ Control"));
    setAccessibleName(tr("PTZ Control"));
    std::optional<project::CameraPTZSettings> stored;
    // The search runs to the end, so of two entries with the same ID the last is shown.
    for (const project::CameraPTZSettings& entry : switcher_.ptzCameras.get())
        if (entry.cameraID == cameraID_)
            stored = entry;
    const project::CameraPTZSettings current = stored.value_or(project::CameraPTZSettings {});

    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(cameraName));
    auto* form = new QFormLayout;
    protocol_ = named(new QComboBox, tr("Protocol"));
    protocol_->setObjectName(QStringLiteral("ptzProtocol"));
    // The one protocol on offer; testConnection creates this driver type without looking at the
    // field, so another item here needs a choice there.
    protocol_->addItem(QString::fromLatin1(project::CameraPTZSettings::viscaOverIP));
    form->addRow(tr("Protocol"), protocol_);
    address_ = named(new QLineEdit(current.address), tr("Address"));
    address_->setObjectName(QStringLiteral("ptzAddress"));
    address_->setPlaceholderText(QStringLiteral("192.168.0.100"));
    form->addRow(tr("Address"), address_);
    port_ = named(new QLineEdit(QString::number(current.port)), tr("Port"));
    port_->setObjectName(QStringLiteral("ptzPort"));
    form->addRow(tr("Port"), port_);
    column->addLayout(form);
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("ptzMessage"));
    message_->setWordWrap(true);
    message_->hide();
    column->addWidget(message_);

    auto* buttons = new QDialogButtonBox;
    test_ = named(buttons->addButton(tr("Test"), QDialogButtonBox::ActionRole), tr("Test"));
    test_->setObjectName(QStringLiteral("ptzTest"));
    save_ = named(buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole), tr("Save"));
    save_->setObjectName(QStringLiteral("ptzSave"));
    // Offered to a PTZ camera only; a plain camera is plain already.
    if (stored) {
        plain_ = named(buttons->addButton(tr("Not a PTZ camera"), QDialogButtonBox::DestructiveRole),
            tr("Not a PTZ camera"));
        plain_->setObjectName(QStringLiteral("ptzPlainCamera"));
        // The settings are removed before accept closes the dialog.
        connect(plain_, &QPushButton::clicked, this, [this] {
            makePlainCamera();
            accept();
        });
    }
    QPushButton* cancel = named(buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole), tr("Cancel"));
    column->addWidget(buttons);
    if (stored && !confirmed_.contains(*stored))
        showMessage(tr("This project steers the camera at %1, port %2, which is not confirmed on this "
                       "computer. Nothing is sent there until you save it here.")
                        .arg(stored->address)
                        .arg(stored->port),
            false);
    // The callback is empty because testConnection shows its own outcome in the message label.
    connect(test_, &QPushButton::clicked, this, [this] { QCoro::connect(testConnection(), this, [] {}); });
    // Refused input leaves the dialog open, with the error shown and the typed text still there to
    // correct.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (saveSettings())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the fields as they are at the moment of the call; the error is text ready for the message
// label.
std::expected<project::CameraPTZSettings, QString> PTZControlDialog::typedSettings() const
{
    return project::CameraPTZSettings::fromInput(
        cameraID_, protocol_->currentText(), address_->text(), port_->text());
}

void PTZControlDialog::showMessage(const QString& text, bool isError)
{
    message_->setText(text);
    message_->setAccessibleName(text);
    // The empty style sheet takes away the red of an earlier error.
    message_->setStyleSheet(isError ? QStringLiteral("color: #d70015;") : QString());
    message_->show();
}

// Works on a copy of the settings taken at the start, so typing during the test does not affect
// it. The dialog may be closed and deleted at any of the awaits; between the first one and the
// check of the guarded pointer, only locals are touched.
QCoro::Task<void> PTZControlDialog::testConnection()
{
    const auto settings = typedSettings();
    if (!settings) {
        showMessage(settings.error(), true);
        co_return;
    }
    const QPointer<PTZControlDialog> alive = this;
    // Keeps the button from starting a second test while this one waits for the camera.
    test_->setEnabled(false);
    showMessage(tr("Asking the camera where it points…"), false);
    const auto driver = ptz::PTZDriverFactory::createDriver(
        ptz::PTZDriverType::viscaOverIP, QStringLiteral("ptz-test"), settings->address, settings->port);
    auto answer = co_await driver->connect();
    // Holds an error until the camera is asked. After a failed connect it stays that way, which is
    // why the connect error is tested first below: it carries the actual reason.
    ptz::PTZResult<director::PTZPosition> position = std::unexpected(ptz::PTZError::notConnected());
    if (answer)
        position = co_await driver->queryPosition();
    // Runs after a failed connect or query too, and before the check for a closed dialog, so
    // closing the dialog early does not skip the disconnect.
    co_await driver->disconnect();
    if (!alive)
        co_return;
    test_->setEnabled(true);
    if (!answer)
        showMessage(answer.error().description(), true);
    else if (!position)
        showMessage(position.error().description(), true);
    else
        showMessage(tr("Connected: the camera points at P: %1 T: %2 Z: %3")
                        .arg(position->pan, 0, 'f', 1)
                        .arg(position->tilt, 0, 'f', 1)
                        .arg(position->zoom, 0, 'f', 1),
            false);
}

// Input that does not parse returns before anything is confirmed or assigned.
bool PTZControlDialog::saveSettings()
{
    const auto settings = typedSettings();
    if (!settings) {
        showMessage(settings.error(), true);
        return false;
    }
    // Before the switcher hears of it, so the camera is steered at once.
    confirmed_.confirm(*settings);
    // The new list is put together aside and assigned once, so the switcher never holds one that
    // lacks this camera in between. The saved entry moves to the end of the list.
    QList<project::CameraPTZSettings> cameras = otherCameras();
    cameras.append(*settings);
    switcher_.ptzCameras = std::move(cameras);
    return true;
}

// Only the switcher's list changes; the confirmation of the address on this machine is left as it
// is.
void PTZControlDialog::makePlainCamera()
{
    switcher_.ptzCameras = otherCameras();
}

QList<project::CameraPTZSettings> PTZControlDialog::otherCameras() const
{
    QList<project::CameraPTZSettings> cameras = switcher_.ptzCameras.get();
    // Works on a local copy and drops each entry with this ID: for camera A, a list of A, B, A
    // becomes B. A camera without an entry gets the list back unchanged.
    cameras.removeIf([&](const project::CameraPTZSettings& stored) { return stored.cameraID == cameraID_; });
    return cameras;
}

void PTZControlDialog::addMenuItem(
    QWidget& owner, production::UnifiedProductionManager& production, QString cameraID, QString cameraName)
{
    // With this policy Qt builds the menu from the widget's own actions and does not call its
    // contextMenuEvent, so an owner that makes its menu there would lose it.
    owner.setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* item = new QAction(tr("PTZ Control…"), &owner);
    item->setObjectName(QStringLiteral("ptzControlAction"));
    const QPointer<production::UnifiedProductionManager> alive = &production;
    // The owner is the connection's context object, so the reference to it cannot be used after
    // its destruction. The production has no such tie and is checked through the guarded pointer
    // on each trigger.
    connect(item, &QAction::triggered, &owner, [&owner, alive, cameraID, cameraName] {
        if (!alive)
            return;
        auto* dialog = new PTZControlDialog(alive->previewProgramManager(), cameraID, cameraName, &owner);
        // Each trigger makes a new dialog; without this, closed ones would pile up as children of
        // the owner until it is destroyed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Returns at once, unlike exec, so no nested event loop runs here while the dialog is
        // open.
        dialog->open();
    });
    owner.addAction(item);
}

} // namespace tessaroy::views
