/*
 * Fills a list of camera rows from an asynchronous discovery and hands one chosen camera to a
 * callback. The first show starts loadCameras(), the buttons start refreshDevices(), and both
 * store their result in availableCameras_ and call rebuildList(), which replaces all rows.
 * Highlighting and choosing are separate: a click stores an ID in selectedDevice_, while a row's
 * button reports that row's own camera. Because the highlight is kept as an ID and not as a
 * widget, it survives a rebuild.
 */
#include "Views/Switcher/CameraSelectionModal.h"

#include "Devices/DeviceManager.h"
#include "Platform/Log/Console.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Main/StatusDot.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace tessaroy::views {

namespace {

// Without a parent the label belongs to nobody until a layout that is installed on a widget adopts
// it.
QLabel* modalLabel(const QString& text, platform::FontRole role, QWidget* parent = nullptr)
{
    auto* made = new QLabel(text, parent);
    made->setFont(platform::font(role));
    return made;
}

// Clicks anywhere on a row highlight it.
class RowClicks final : public QObject {
public:
    // The filter is made a child of the row it watches and dies with it, so onClick must not
    // delete the row: the filter is still running then.
    RowClicks(QObject* parent, std::function<void()> onClick)
        : QObject(parent)
        , onClick_(std::move(onClick))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            onClick_();
        // The press is watched, not consumed, so it goes on to the row as usual. Presses on the
        // row's labels reach the row because plain labels ignore them; a left press on an enabled
        // button stays with the button and highlights nothing.
        return false;
    }

private:
    std::function<void()> onClick_;
};

} // namespace

// The child widgets are created without a parent and get one when they are added to a layout or
// the scroll area. The camera list is still empty here, so the dialog first appears in its empty
// state.
CameraSelectionModal::CameraSelectionModal(
    std::shared_ptr<devices::DeviceManager> deviceManager, CameraSelected onCameraSelected, QWidget* parent)
    : QDialog(parent)
    , deviceManager_(std::move(deviceManager))
    , onCameraSelected_(std::move(onCameraSelected))
    , emptyState_(new QWidget)
    , listArea_(new QScrollArea)
    , list_(new QWidget)
    , listLayout_(new QVBoxLayout(list_))
    , toolbarRefresh_(new QPushButton(tr("Refresh")))
{
    setObjectName(QStringLiteral("cameraSelectionModal"));
    setWindowTitle(tr("Select Camera"));
    WindowGeometry::adopt(*this, QStringLiteral("cameraSelection"), QSize(500, 400));

    auto* empty = new QVBoxLayout(emptyState_);
    empty->setSpacing(16);
    auto* symbol = new QLabel;
    const int symbolSide = platform::font(platform::FontRole::largeTitle).pixelSize();
    symbol->setPixmap(platform::SymbolIcon::tinted("video.slash", QSize(symbolSide, symbolSide),
        TahoeDesign::Colors::secondaryText, symbol->devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    empty->addWidget(symbol);
    for (auto [text, role] : {std::pair {tr("No cameras detected"), platform::FontRole::title2},
             std::pair {
                 tr("Make sure your camera is connected and try refreshing"), platform::FontRole::body}}) {
        auto* line = modalLabel(text, role);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        line->setForegroundRole(QPalette::PlaceholderText);
        empty->addWidget(line);
    }
    auto* emptyRefresh = new QPushButton(tr("Refresh"));
    emptyRefresh->setObjectName(QStringLiteral("emptyStateRefresh"));
    emptyRefresh->setAccessibleName(emptyRefresh->text());
    empty->addWidget(emptyRefresh, 0, Qt::AlignHCenter);
    connect(emptyRefresh, &QPushButton::clicked, this, [this] { refreshDevices(); });

    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->addStretch();
    listArea_->setWidgetResizable(true);
    listArea_->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of list_. Its layout is already in place, as Qt requires
    // before this call.
    listArea_->setWidget(list_);

    auto* buttons = new QDialogButtonBox;
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setAccessibleName(cancel->text());
    toolbarRefresh_->setObjectName(QStringLiteral("toolbarRefresh"));
    toolbarRefresh_->setAccessibleName(toolbarRefresh_->text());
    // The action role neither accepts nor rejects the dialog, so refreshing leaves it open.
    buttons->addButton(toolbarRefresh_, QDialogButtonBox::ActionRole);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(toolbarRefresh_, &QPushButton::clicked, this, [this] { refreshDevices(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(20);
    column->addWidget(emptyState_);
    column->addWidget(listArea_, 1);
    // Keeps the empty state at the top; the list, when shown, takes the height instead.
    column->addStretch();
    column->addWidget(buttons);
    // Has to follow the layout code above: it makes emptyState_ visible, and a widget that still
    // had no parent would open as a window of its own.
    rebuildList();
}

void CameraSelectionModal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The exchange sets the flag and returns its old value in one step, so hiding and showing the
    // dialog again does not load a second time.
    if (std::exchange(loadStarted_, true))
        return;
    loadCameras();
}

// Runs on after showEvent() has returned. If a refresh overlaps with it, the one that finishes
// last decides the list.
QCoro::Task<void> CameraSelectionModal::loadCameras()
{
    QPointer<CameraSelectionModal> self(this);
    // The local copy keeps the manager alive through the wait, even if the dialog and its own
    // reference are gone by then.
    auto deviceManager = deviceManager_;
    auto found = co_await deviceManager->discoverDevices(false);
    // The dialog may have been destroyed during the wait, so this check comes before any use of a
    // member.
    if (!self)
        co_return;
    if (!found) {
        platform::console(QStringLiteral("Failed to load cameras: ")
            + QString::fromStdString(found.error().localizedDescription()));
        co_return;
    }
    availableCameras_ = std::move(found->cameras);
    rebuildList();
}

QCoro::Task<void> CameraSelectionModal::refreshDevices()
{
    QPointer<CameraSelectionModal> self(this);
    isRefreshing_ = true;
    toolbarRefresh_->setEnabled(false);
    auto deviceManager = deviceManager_;
    auto found = co_await deviceManager->discoverDevices(true);
    if (!self)
        co_return;
    // Undone before the result is examined, so a failed refresh also gives the button back.
    isRefreshing_ = false;
    toolbarRefresh_->setEnabled(true);
    if (!found) {
        platform::console(QStringLiteral("Failed to refresh devices: ")
            + QString::fromStdString(found.error().localizedDescription()));
        co_return;
    }
    availableCameras_ = std::move(found->cameras);
    rebuildList();
}

// Reads the rows from the layout itself, so there is no second list to keep in step. The trailing
// stretch has no widget and is left out.
QList<QWidget*> CameraSelectionModal::rows() const
{
    QList<QWidget*> shown;
    for (int at = 0; at < listLayout_->count(); ++at)
        if (QWidget* row = listLayout_->itemAt(at)->widget())
            shown << row;
    return shown;
}

// Goes through all rows, so the one highlighted before is cleared in the same pass. An ID that
// matches no row is still remembered and takes effect if that camera appears in a later rebuild.
void CameraSelectionModal::highlight(const std::string& deviceID)
{
    selectedDevice_ = deviceID;
    for (QWidget* row : rows()) {
        const bool highlighted = row->property("deviceID").toString().toStdString() == selectedDevice_;
        // The name selector keeps the background off the row's labels and button. The colour is
        // written with its alpha, since the default form of name() would drop it and paint solid
        // blue.
        row->setStyleSheet(highlighted
                ? QStringLiteral("#cameraRow { background: %1; border-radius: 8px; }")
                      .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.1)
                               .name(QColor::HexArgb))
                : QString());
        row->setProperty("highlighted", highlighted);
    }
}

// The callback runs while the dialog is still open, and it must not destroy the dialog, because
// accept() is called on it afterwards. An empty callback is allowed; the dialog then just closes.
void CameraSelectionModal::select(const devices::LegacyCameraDevice& camera)
{
    if (onCameraSelected_)
        onCameraSelected_(camera);
    accept();
}

// Returns a row without a parent, which the caller must add to a layout. The row shows the state
// from the last discovery and does not follow later changes.
QWidget* CameraSelectionModal::deviceRow(const devices::LegacyCameraDevice& device)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("cameraRow"));
    // Lets the style paint the background that highlight() sets.
    row->setAttribute(Qt::WA_StyledBackground);
    // highlight() finds its row through this property, so the name must match there.
    row->setProperty("deviceID", QString::fromStdString(device.deviceID));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);

    auto* identity = new QVBoxLayout;
    identity->setSpacing(4);
    identity->addWidget(modalLabel(QString::fromStdString(device.displayName), platform::FontRole::headline));
    for (const QString& line : {QStringLiteral("ID: ") + QString::fromStdString(device.deviceID),
             QStringLiteral("Manufacturer: ") + QString::fromStdString(device.manufacturer)}) {
        auto* detail = modalLabel(line, platform::FontRole::caption);
        detail->setForegroundRole(QPalette::PlaceholderText);
        identity->addWidget(detail);
    }
    layout->addLayout(identity);
    layout->addStretch();

    const QColor state
        = device.isConnected ? TahoeDesign::SystemColors::green : TahoeDesign::SystemColors::red;
    auto* connection = new QVBoxLayout;
    connection->setSpacing(4);
    connection->addWidget(new StatusDot(state, 10), 0, Qt::AlignRight);
    auto* stateText
        = modalLabel(device.isConnected ? tr("Connected") : tr("Disconnected"), platform::FontRole::caption2);
    stateText->setAlignment(Qt::AlignRight);
    stateText->setStyleSheet(QStringLiteral("color: %1;").arg(state.name()));
    connection->addWidget(stateText);
    layout->addLayout(connection);

    auto* choose = new QPushButton(tr("Select"));
    choose->setObjectName(QStringLiteral("selectCamera"));
    choose->setAccessibleName(choose->text());
    choose->setEnabled(device.isConnected);
    // The device is captured by value because the button can be clicked long after the caller's
    // object is gone.
    connect(choose, &QPushButton::clicked, this, [this, device] { select(device); });
    layout->addWidget(choose);

    row->installEventFilter(new RowClicks(row, [this, id = device.deviceID] { highlight(id); }));
    return row;
}

// Deletes the rows at once, so it must not be called from within a row's own click handling.
void CameraSelectionModal::rebuildList()
{
    // takeAt() hands over just the layout item, so the widget needs its own delete. For the
    // stretch the widget is null, and deleting null does nothing.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const devices::CameraDeviceInfo& camera : availableCameras_)
        listLayout_->addWidget(deviceRow(devices::LegacyCameraDevice::from(camera)));
    // The loop above removed the old stretch too; without a new one a few rows would spread over
    // the full height.
    listLayout_->addStretch();
    emptyState_->setVisible(availableCameras_.empty());
    listArea_->setVisible(!availableCameras_.empty());
    // The new rows start without a style, so the remembered highlight has to be applied again.
    highlight(selectedDevice_);
}

} // namespace tessaroy::views
