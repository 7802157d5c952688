/*
 * Lays out the export and import cards and runs both jobs as coroutines. A button borrows the
 * run's one file dialog through lendDialog(), sets it up for saving or opening, and openDialog()
 * connects the chosen path to exportTo() or importFrom(). These disable their button, wait for the
 * manager and write the result into the card's label through showOutcome(). The dialog outlives
 * the sheet, so settings and connections left by an earlier use have to be replaced, and the
 * destructor gives it back.
 */
#include "Views/OutputMapping/ExportImportView.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Shell/WindowGeometry.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The folder of the last file exported or imported in this run.
QString& lastPresetFolder()
{
    static QString folder;
    return folder;
}

// The last folder used, else the documents folder (made on a new account, where it may be missing),
// else the home folder: always absolute, never the working folder.
QString presetFolder()
{
    // The remembered folder may have been deleted or unmounted since, so it is checked on every
    // call.
    if (!lastPresetFolder().isEmpty() && QFileInfo(lastPresetFolder()).isDir())
        return lastPresetFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return QDir(documents).absolutePath();
    return QDir::homePath();
}

// One file dialog for the run, lent to each sheet in turn: a file dialog writes its settings when it is
// destroyed and waits for the disk to take them, which may be busy with a long presets write. Let go
// when the program quits.
QFileDialog* presetFileDialog()
{
    // The pointer turns null when the dialog is destroyed, so a later call makes a new one instead
    // of using a dead object.
    static QPointer<QFileDialog> dialog;
    if (!dialog) {
        dialog = new QFileDialog;
        dialog->setObjectName(QStringLiteral("presetFileDialog"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    }
    return dialog;
}

} // namespace

ExportImportView::ExportImportView(output::OutputMappingManager& mappingManager, QWidget* parent)
    : QDialog(parent)
    , mappingManager_(mappingManager)
{
    setObjectName(QStringLiteral("exportImportSheet"));
    setWindowTitle(tr("Export & Import"));
    setAccessibleName(tr("Export & Import"));
    setMinimumSize(400, 300);
    WindowGeometry::adopt(*this, QStringLiteral("presetExportImport"), QSize(480, 360));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(20);
    auto* heading = new QLabel(tr("Export & Import Presets"));
    QFont headingFont = platform::font(platform::FontRole::title2);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    column->addWidget(heading, 0, Qt::AlignHCenter);

    export_ = new QPushButton(platform::SymbolIcon::icon("square.and.arrow.up"), tr("Export All Presets"));
    export_->setObjectName(QStringLiteral("exportAllPresets"));
    export_->setAccessibleName(export_->text());
    export_->setDefault(true);
    exportResult_ = new QLabel;
    exportResult_->setObjectName(QStringLiteral("exportResult"));
    column->addWidget(makeCard(tr("Export"),
        tr("Export all your output mapping presets to share them or backup your configurations."), export_,
        exportResult_));
    import_ = new QPushButton(platform::SymbolIcon::icon("square.and.arrow.down"), tr("Import Presets"));
    import_->setObjectName(QStringLiteral("importPresets"));
    import_->setAccessibleName(import_->text());
    importResult_ = new QLabel;
    importResult_->setObjectName(QStringLiteral("importResult"));
    column->addWidget(makeCard(tr("Import"),
        tr("Import output mapping presets from a previously exported file."), import_, importResult_));
    column->addStretch();
    auto* footer = new QHBoxLayout;
    footer->addStretch();
    done_ = new QPushButton(tr("Done"));
    done_->setObjectName(QStringLiteral("exportImportDone"));
    done_->setAccessibleName(done_->text());
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done_);
    column->addLayout(footer);

    connect(export_, &QPushButton::clicked, this, [this] {
        const QString folder = presetFolder();
        QFileDialog* dialog = lendDialog(tr("Export All Presets"), folder);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // A name typed without an ending gets one: "stage" is saved as "stage.json".
        dialog->setDefaultSuffix(QStringLiteral("json"));
        dialog->selectFile(QDir(folder).filePath(QStringLiteral("TessaroyOutputPresets.json")));
        openDialog(dialog, [this](const QString& path) { exportTo(path); });
    });
    connect(import_, &QPushButton::clicked, this, [this] {
        QFileDialog* dialog = lendDialog(tr("Import Presets"), presetFolder());
        // The shared dialog may still be set up for an export, so its modes and suffix are set
        // again.
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setDefaultSuffix(QString());
        dialog->selectFile(QString());
        openDialog(dialog, [this](const QString& path) { importFrom(path); });
    });
    // An empty list leaves nothing to export. The lambda is copied into the subscription, as the
    // local one ends with the constructor; the call below sets the first state.
    const auto enableExport = [this] { export_->setEnabled(!mappingManager_.presets->isEmpty()); };
    subscriptions_
        += mappingManager_.presets.didChange.connect(this, [enableExport](const auto&) { enableExport(); });
    enableExport();
}

// Adding the parts to the card's layout gives the card ownership of button and result. The result
// label stays hidden, taking no room, until showOutcome() fills it.
QWidget* ExportImportView::makeCard(
    const QString& title, const QString& text, QPushButton* button, QLabel* result)
{
    auto* card = new QWidget;
    card->setAccessibleName(title);
    card->setAutoFillBackground(true);
    card->setBackgroundRole(QPalette::Base);
    auto* column = new QVBoxLayout(card);
    column->setSpacing(12);
    auto* heading = new QLabel(title);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    auto* body = new QLabel(text);
    body->setAccessibleName(text);
    body->setWordWrap(true);
    body->setStyleSheet(colorStyle(secondaryTextColor(body->palette())));
    result->setWordWrap(true);
    result->hide();
    // The texts take the card's width and wrap in it; aligned, they kept a width of their own and
    // were cut off.
    column->addWidget(heading);
    column->addWidget(body);
    column->addWidget(button, 0, Qt::AlignLeft);
    column->addWidget(result);
    return card;
}

// Another sheet may have borrowed the dialog since, so it is released only while this sheet is its
// parent. Child widgets are deleted after this body has run, and the dialog would go with them.
ExportImportView::~ExportImportView()
{
    // Handed back rather than destroyed with the sheet.
    if (dialog_ && dialog_->parent() == this) {
        dialog_->hide();
        dialog_->setParent(nullptr, dialog_->windowFlags());
    }
}

// The dialog now belongs to the sheet, but dialog_ is set in openDialog(), so call that before
// returning to the event loop; until then the destructor would not hand the dialog back.
QFileDialog* ExportImportView::lendDialog(const QString& title, const QString& folder)
{
    QFileDialog* dialog = presetFileDialog();
    // Passing the flags keeps it a window of its own; setParent() without them would embed it in
    // the sheet.
    dialog->setParent(this, dialog->windowFlags());
    dialog->setWindowTitle(title);
    dialog->setDirectory(folder);
    return dialog;
}

// Old connections must go first: after an export and then an import from the same sheet, the file
// picked for import would otherwise also be passed to exportTo() and written over.
void ExportImportView::openDialog(QFileDialog* dialog, std::function<void(const QString&)> chosen)
{
    dialog->setNameFilter(tr("JSON (*.json)"));
    // What an earlier sheet asked of the dialog goes with it.
    disconnect(dialog, &QFileDialog::fileSelected, nullptr, nullptr);
    connect(dialog, &QFileDialog::fileSelected, this, [chosen = std::move(chosen)](const QString& path) {
        if (path.isEmpty())
            return;
        // Remembered before the job runs, so a failed export or import moves the starting folder
        // too.
        lastPresetFolder() = QFileInfo(path).absolutePath();
        chosen(path);
    });
    dialog_ = dialog;
    // Returns at once; the choice arrives later through fileSelected, and cancelling starts no
    // job.
    dialog->open();
}

void ExportImportView::showOutcome(QLabel* label, const QString& text, bool succeeded)
{
    setWrappingPanelText(label, text);
    label->setProperty("succeeded", succeeded);
    label->setStyleSheet(colorStyle(readableTextColor(
        succeeded ? QColor(0x30, 0xd1, 0x58) : QColor(0xff, 0x45, 0x3a), label->palette())));
    label->show();
    // A long outcome makes the sheet taller rather than being cut off at its bottom.
    layout()->activate();
    // The width is kept and the sheet is not shrunk here: at 360 high, a need of 420 resizes it, a
    // need of 300 does not.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

// path is taken by value because the coroutine can outlive the caller's string. The sheet may be
// destroyed during the wait, so self is checked before a member is touched again; the outcome is
// then dropped.
QCoro::Task<void> ExportImportView::exportTo(QString path)
{
    const QPointer<ExportImportView> self(this);
    export_->setEnabled(false);
    const auto written = co_await mappingManager_.exportPresets(path);
    if (!self)
        co_return;
    // Read anew, since the list may have become empty during the wait.
    export_->setEnabled(!mappingManager_.presets->isEmpty());
    if (!written)
        showOutcome(exportResult_, tr("Export failed: ") + written.error(), false);
    else
        showOutcome(exportResult_, tr("Exported successfully to ") + QFileInfo(path).fileName(), true);
}

QCoro::Task<void> ExportImportView::importFrom(QString path)
{
    const QPointer<ExportImportView> self(this);
    import_->setEnabled(false);
    const auto imported = co_await mappingManager_.importPresets(path);
    if (!self)
        co_return;
    import_->setEnabled(true);
    if (!imported) {
        showOutcome(importResult_,
            tr("Import failed. Please check the file format.") + u' ' + imported.error(), false);
        co_return;
    }
    // The number is the size of the list after the import, including presets that were there
    // before and remain.
    showOutcome(importResult_,
        tr("Import successful! ") + QString::number(mappingManager_.presets->size()) + tr(" presets loaded."),
        true);
}

} // namespace tessaroy::views
