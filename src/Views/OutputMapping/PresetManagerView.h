// The sheet in which the operator manages the stored presets: one row per preset in stored order to
// apply, edit, duplicate or delete (after a confirmation), a multiple selection deleted at once, and,
// with no presets, a way back to create one. Every change goes through the manager; the sheet keeps only
// its selection, which lasts as long as the sheet. The manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"
#include "Views/OutputMapping/PresetListView.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <functional>
class QLabel;
class QPushButton;
class QStackedWidget;

namespace tessaroy::views {

class PresetRowView;

class PresetManagerView final : public QDialog {
    Q_OBJECT
public:
    // `requestPanel` runs half a second after "Close and Create Preset" has closed the sheet.
    PresetManagerView(output::OutputMappingManager& mappingManager, std::function<void()> requestPanel,
        QWidget* parent = nullptr);

    const QSet<QUuid>& selectedPresets() const { return list_->selectedPresets(); }
    void setSelectedPresets(const QSet<QUuid>& ids) { list_->setSelectedPresets(ids); }
    PresetListView* list() const { return list_; }
    // The rows in view, top to bottom.
    QList<PresetRowView*> rows() const { return list_->rows(); }
    QLabel* countLabel() const { return count_; }
    QLabel* fileNote() const { return fileNote_; }
    QPushButton* deselectAllButton() const { return deselectAll_; }
    QPushButton* deleteSelectedButton() const { return deleteSelected_; }
    QPushButton* createButton() const { return create_; }
    QPushButton* doneButton() const { return done_; }
    // The open delete confirmation and edit sheet; none while closed.
    QMessageBox* deleteAlert() const { return deleteAlert_; }
    QDialog* editSheet() const { return editSheet_; }
    bool showsEmptyState() const;

private:
    QWidget* makeEmptyState();
    QWidget* makeList();
    void rebuild();
    void askToDelete(const output::OutputMappingPreset& preset);
    void edit(const output::OutputMappingPreset& preset);
    void deleteSelectedPresets();
    void showSelection();

    output::OutputMappingManager& mappingManager_;
    std::function<void()> requestPanel_;
    QStackedWidget* content_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QWidget* listArea_ = nullptr;
    PresetListView* list_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* fileNote_ = nullptr;
    QPushButton* deselectAll_ = nullptr;
    QPushButton* deleteSelected_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* done_ = nullptr;
    QPointer<QMessageBox> deleteAlert_;
    QPointer<QDialog> editSheet_;
    CoalescedRefresh rebuildSoon_ {this, [this] { rebuild(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
