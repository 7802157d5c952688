/*
 * Builds two dialogs on one pattern: window attributes and geometry, a column of content, then a
 * shared "Done" row. The first shows fixed text; the second fills a list from the hotkey surface
 * and refills it when that surface announces a change. Both are deleted on closing, so a pointer
 * to one must not be kept beyond that.
 */
#include "Views/OutputMapping/ControllerSheets.h"

#include "Platform/Ui/FontRole.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Shell/WindowGeometry.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Adds the row below whatever the column already holds, so it is called after the content. As the
// default button, "Done" also answers Return.
QPushButton* addSheetDone(QDialog* sheet, QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* done = panelButton(
        QCoreApplication::translate("ControllerSheets", "Done"), QStringLiteral("controllerSheetDone"));
    done->setDefault(true);
    QObject::connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
    row->addWidget(done);
    column->addLayout(row);
    return done;
}

} // namespace

ControllerSettingsView::ControllerSettingsView(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("controllerSettingsSheet"));
    setWindowTitle(tr("Controllers"));
    setAccessibleName(tr("Controllers"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(500, 400);
    // minimumSize() is read back here, so the minimum has to be set first.
    WindowGeometry::adopt(*this, QStringLiteral("controllers"), minimumSize());
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel;
    setPanelText(title, tr("Controller Settings"));
    title->setFont(platform::font(platform::FontRole::title2));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* hint = panelCaption(QString());
    setPanelText(hint, tr("Configure OSC, MIDI, and Hotkey settings here"));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addStretch();
    done_ = addSheetDone(this, column);
}

HotkeyListView::HotkeyListView(ControlSurface* hotkeys, QWidget* parent)
    : QDialog(parent)
    , hotkeys_(hotkeys)
{
    setObjectName(QStringLiteral("hotkeyListSheet"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    setAccessibleName(tr("Keyboard Shortcuts"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(400, 300);
    WindowGeometry::adopt(*this, QStringLiteral("keyboardShortcuts"), QSize(480, 560));
    auto* column = new QVBoxLayout(this);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("hotkeyList"));
    list_->setAccessibleName(tr("Keyboard Shortcuts"));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFont(platform::monospacedFont(platform::FontRole::body));
    column->addWidget(list_, 1);
    if (!hotkeys_) {
        auto* reason = panelCaption(QStringLiteral("hotkeysUnavailable"));
        setPanelText(reason, controlSurfaceUnavailableReason(tr("hotkey")));
        column->addWidget(reason);
    } else {
        subscriptions_ += hotkeys_->objectWillChange.connect(this, [this] {
            // Queued, so the list is reread after the announcement has returned; with the sheet as
            // context, the call is dropped if the sheet is deleted first.
            QMetaObject::invokeMethod(
                this, [this] { refresh(); }, Qt::QueuedConnection);
        });
    }
    done_ = addSheetDone(this, column);
    refresh();
}

void HotkeyListView::refresh()
{
    // addItems() appends, so the old entries must go first. Without a surface the list stays
    // empty.
    list_->clear();
    if (hotkeys_)
        list_->addItems(hotkeys_->entries());
}

} // namespace tessaroy::views
