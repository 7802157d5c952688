// The sheet that writes every preset into one JSON file the operator chooses and reads presets from
// such a file into the list, each card with the outcome of its last run: green for success, red for
// failure, shown whole (it wraps, also inside a path, and the sheet grows to hold it). The file dialogs
// are Qt's own (not the desktop's), so they can be driven and tested alike; they start in the folder
// last used in this run, else in the documents folder; one dialog serves every sheet of the run.
// Made anew for each presentation; the manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;

namespace tessaroy::views {

class ExportImportView final : public QDialog {
    Q_OBJECT
public:
    explicit ExportImportView(output::OutputMappingManager& mappingManager, QWidget* parent = nullptr);
    ~ExportImportView() override;

    QPushButton* exportButton() const { return export_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* doneButton() const { return done_; }
    QLabel* exportResult() const { return exportResult_; }
    QLabel* importResult() const { return importResult_; }
    // The open save or open dialog; none while closed.
    QFileDialog* fileDialog() const { return dialog_ && dialog_->isVisible() ? dialog_.data() : nullptr; }

    // The export button is off while the manager writes the file; the sheet answers meanwhile.
    QCoro::Task<void> exportTo(QString path);
    // The import button is off while the manager reads the file; the sheet answers meanwhile.
    QCoro::Task<void> importFrom(QString path);

private:
    QWidget* makeCard(const QString& title, const QString& text, QPushButton* button, QLabel* result);
    QFileDialog* lendDialog(const QString& title, const QString& folder);
    void openDialog(QFileDialog* dialog, std::function<void(const QString&)> chosen);
    void showOutcome(QLabel* label, const QString& text, bool succeeded);

    output::OutputMappingManager& mappingManager_;
    QPushButton* export_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* done_ = nullptr;
    QLabel* exportResult_ = nullptr;
    QLabel* importResult_ = nullptr;
    QPointer<QFileDialog> dialog_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
