#include "Views/OutputMapping/ExportImportView.h"

#include "Views/Shell/WindowGeometry.h"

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

void showOutcome(QLabel* label, const QString& text, bool succeeded)
{
    label->setText(text);
    label->setAccessibleName(text);
    label->setProperty("succeeded", succeeded);
    label->setStyleSheet(succeeded ? QStringLiteral("color: #30d158;") : QStringLiteral("color: #ff453a;"));
    label->show();
}

QString presetDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    column->addWidget(heading, 0, Qt::AlignHCenter);

    export_ = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save-as")), tr("Export All Presets"));
    export_->setObjectName(QStringLiteral("exportAllPresets"));
    export_->setAccessibleName(export_->text());
    export_->setDefault(true);
    exportResult_ = new QLabel;
    exportResult_->setObjectName(QStringLiteral("exportResult"));
    column->addWidget(makeCard(tr("Export"),
        tr("Export all your output mapping presets to share them or backup your configurations."), export_,
        exportResult_));
    import_ = new QPushButton(QIcon::fromTheme(QStringLiteral("document-open")), tr("Import Presets"));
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
        auto* dialog = new QFileDialog(this, tr("Export All Presets"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("json"));
        dialog->selectFile(
            QDir(presetDocumentsFolder()).filePath(QStringLiteral("TessaroyOutputPresets.json")));
        openDialog(dialog, &ExportImportView::exportTo);
    });
    connect(import_, &QPushButton::clicked, this, [this] {
        auto* dialog = new QFileDialog(this, tr("Import Presets"), presetDocumentsFolder());
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        openDialog(dialog, &ExportImportView::importFrom);
    });
    const auto enableExport = [this] { export_->setEnabled(!mappingManager_.presets->isEmpty()); };
    subscriptions_
        += mappingManager_.presets.didChange.connect(this, [enableExport](const auto&) { enableExport(); });
    enableExport();
}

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
    body->setStyleSheet(QStringLiteral("color: palette(mid);"));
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

void ExportImportView::openDialog(QFileDialog* dialog, void (ExportImportView::*chosen)(const QString&))
{
    dialog->setObjectName(QStringLiteral("presetFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(tr("JSON (*.json)"));
    connect(dialog, &QFileDialog::fileSelected, this, [this, chosen](const QString& path) {
        if (!path.isEmpty())
            (this->*chosen)(path);
    });
    dialog_ = dialog;
    dialog->open();
}

void ExportImportView::exportTo(const QString& path)
{
    if (auto written = mappingManager_.exportPresets(path); !written)
        showOutcome(exportResult_, tr("Export failed: ") + written.error(), false);
    else
        showOutcome(exportResult_, tr("Exported successfully to ") + QFileInfo(path).fileName(), true);
}

void ExportImportView::importFrom(const QString& path)
{
    const auto imported = mappingManager_.importPresets(path);
    if (!imported) {
        showOutcome(importResult_, tr("Import failed, nothing was added: ") + imported.error(), false);
        return;
    }
    QString text = tr("Import successful! %1 added.").arg(imported->added);
    if (!imported->skippedNames.isEmpty())
        text += tr(" %1 skipped, their names are taken: %2.")
                    .arg(imported->skippedNames.size())
                    .arg(imported->skippedNames.join(QStringLiteral(", ")));
    showOutcome(importResult_, text, true);
}

} // namespace tessaroy::views
