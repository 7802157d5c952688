// The list of the stored presets in the preset manager: one row per preset, in stored order, with the
// list's multiple selection and its gestures (a press selects one row, Control-press adds or takes away,
// Shift-press reaches from the last row pressed; the arrow, Page and Home/End keys move and select, with
// Shift they extend, with Control they only move; Space toggles; Control+A selects all). Row widgets are
// made only for the rows in view and given other presets as the list scrolls, so a list of any length
// costs what a screenful does, and the rows in view are widgets of the list that assistive tools read
// whole. The selection holds ids; an id no longer listed stays until the selection is set again. The
// manager must outlive the list. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/OutputMapping/PresetRowView.h"

#include <QAbstractScrollArea>
#include <QSet>

#include <functional>
#include <optional>

namespace tessaroy::views {

class PresetListView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    // What a row's controls do, each with the stored preset the row shows.
    struct Actions {
        std::function<void(const output::OutputMappingPreset&)> onApply;
        std::function<void(const output::OutputMappingPreset&)> onEdit;
        std::function<void(const output::OutputMappingPreset&)> onDuplicate;
        std::function<void(const output::OutputMappingPreset&)> onDelete;
    };

    PresetListView(output::OutputMappingManager& mappingManager, Actions actions, QWidget* parent = nullptr);

    // Shows the manager's presets as they are now.
    void refresh();
    const QSet<QUuid>& selectedPresets() const { return selected_; }
    void setSelectedPresets(const QSet<QUuid>& ids);
    void pressRow(qsizetype index, Qt::KeyboardModifiers modifiers);
    // The rows in view, top to bottom.
    QList<PresetRowView*> rows() const;
    // The row the keys act on; none while the list is empty.
    std::optional<qsizetype> currentIndex() const;
    // The index of the first row in view.
    qsizetype firstShownIndex() const;

Q_SIGNALS:
    void selectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    PresetRowView* makeRow();
    void layoutRows();
    void showSelection();
    // The selected and current marks of the rows shown, without telling anyone.
    void markRows();
    void moveCurrent(qsizetype to, Qt::KeyboardModifiers modifiers);
    void scrollTo(qsizetype index);
    std::optional<qsizetype> place(const std::optional<QUuid>& id) const;
    int rowPitch() const { return rowHeight_ + rowSpacing; }

    static constexpr int rowSpacing = 2;
    static constexpr int margin = 6;

    output::OutputMappingManager& mappingManager_;
    Actions actions_;
    // The pool of row widgets and the index each shows (-1 while hidden).
    QList<PresetRowView*> pool_;
    QList<qsizetype> shownIndex_;
    int rowHeight_ = 0;
    bool rowsHaveDescriptions_ = false;
    QSet<QUuid> selected_;
    std::optional<QUuid> anchor_;
    std::optional<QUuid> current_;
    mutable qsizetype placeHint_ = 0;
};

} // namespace tessaroy::views
