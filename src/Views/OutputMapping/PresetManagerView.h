// The sheet in which the operator manages the stored presets: one row per preset in stored order to
// apply, edit, duplicate or delete (after a confirmation), a multiple selection deleted at once, and,
// with no presets, a way back to create one. The rows are widgets of the sheet, each kept while its
// preset is listed, so assistive tools read every part of them. Every change goes through the manager; the
// sheet keeps only its selection, which lasts as long as the sheet. The manager must outlive it. Main thread
// only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Controls/KeyedRows.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSet>

#include <functional>
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tessaroy::views {

class PresetRowView;

class PresetManagerView final : public QDialog {
    Q_OBJECT
public:
    // `requestPanel` runs half a second after "Close and Create Preset" has closed the sheet.
    PresetManagerView(output::OutputMappingManager& mappingManager, std::function<void()> requestPanel,
        QWidget* parent = nullptr);

    const QSet<QUuid>& selectedPresets() const { return selectedPresets_; }
    void setSelectedPresets(const QSet<QUuid>& ids);
    // The list's selection gestures: a press selects the row alone, with Control adds or takes it
    // away, with Shift selects the rows from the last one pressed.
    void pressRow(const QUuid& id, Qt::KeyboardModifiers modifiers);
    const QList<PresetRowView*>& rows() const { return rows_->rows(); }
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
    PresetRowView* makeRow(const output::OutputMappingPreset& preset);
    void showSelection();

    output::OutputMappingManager& mappingManager_;
    std::function<void()> requestPanel_;
    QSet<QUuid> selectedPresets_;
    QStackedWidget* content_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QWidget* listArea_ = nullptr;
    QScrollArea* list_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    std::optional<KeyedRows<QUuid, PresetRowView>> rows_;
    // The row a Shift-press reaches from.
    std::optional<QUuid> anchor_;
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
