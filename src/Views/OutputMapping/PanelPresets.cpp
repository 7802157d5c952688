/*
 * Builds a header row with two icon buttons, then a drop-down list with a note beneath it, and
 * keeps the list's current row in step with the manager. A choice in the list goes to the manager
 * through applyPreset(); the row shown is then read back from selectedPreset instead of being kept
 * from the click. Changes to the stored presets, the unsaved ones or the selection each request a
 * refresh, and refresh() works out the row, the accessible name and the text colour anew.
 */
#include "Views/OutputMapping/PanelPresets.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetNamesModel.h"
#include "Views/OutputMapping/PresetsFileNote.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QToolButton* presetsIconButton(const char* symbolName, const QString& tip, const QString& objectName)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(platform::SymbolIcon::icon(symbolName));
    button->setProperty("symbolName", QString::fromLatin1(symbolName));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

PanelPresets::PanelPresets(output::OutputMappingManager& mappingManager, std::function<void()> saveCurrent,
    std::function<void()> managePresets, QWidget* parent)
    : QWidget(parent)
    , mappingManager_(mappingManager)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(panelSectionTitle(tr("Presets")));
    header->addStretch();
    save_ = presetsIconButton("plus", tr("Save Current as Preset"), QStringLiteral("panelSavePreset"));
    manage_ = presetsIconButton("gear", tr("Manage Presets"), QStringLiteral("panelManagePresets"));
    // Both callbacks are moved into their connections, so the parameters must not be used after
    // these two statements. They are called without a test, so the caller has to pass real
    // functions: calling an empty std::function throws.
    connect(save_, &QToolButton::clicked, this, [saveCurrent = std::move(saveCurrent)] { saveCurrent(); });
    connect(manage_, &QToolButton::clicked, this,
        [managePresets = std::move(managePresets)] { managePresets(); });
    header->addWidget(save_);
    header->addWidget(manage_);
    column->addLayout(header);

    menu_ = new QComboBox;
    menu_->setObjectName(QStringLiteral("panelPresetMenu"));
    menu_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sized by a few characters, not by measuring every name.
    menu_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    menu_->setMinimumContentsLength(12);
    menu_->setPlaceholderText(tr("Select Preset"));
    auto* names = new QListView(menu_);
    names->setUniformItemSizes(true);
    menu_->setView(names);
    auto* model = new PresetNamesModel(mappingManager_, menu_);
    menu_->setModel(model);
    // activated fires for a choice by the user and not for setCurrentIndex(), so refresh() can
    // move the row without applying a preset. It also fires when the row already shown is chosen,
    // which lets the same preset be applied once more.
    connect(menu_, &QComboBox::activated, this, [this, model](int row) {
        if (const auto preset = model->preset(row))
            mappingManager_.applyPreset(*preset);
        // The box has already moved to the chosen row by itself; this puts it on the manager's
        // selection even when no preset was applied.
        refresh();
    });
    column->addWidget(menu_);
    fileNote_ = new PresetsFileNote(mappingManager_);
    column->addWidget(fileNote_);

    subscriptions_
        += mappingManager_.presets.didChange.connect(this, [this](const auto&) { refreshSoon_.request(); });
    subscriptions_ += mappingManager_.unsavedPresets.didChange.connect(
        this, [this](const auto&) { refreshSoon_.request(); });
    subscriptions_ += mappingManager_.selectedPreset.didChange.connect(
        this, [this](const auto&) { refreshSoon_.request(); });
    refresh();
}

void PanelPresets::refresh()
{
    const std::optional<output::OutputMappingPreset>& selected = mappingManager_.selectedPreset.get();
    // The label shows the selected preset, not the last one chosen: an edit of the mapping clears it.
    int shown = -1;
    // Presets are matched by id, so two with the same name are not confused. With stored ids a, b,
    // c and b selected, shown becomes 1; a selected preset missing from the list leaves it at -1.
    // The index serves as a row number, so the model must list the presets in this same order.
    if (selected) {
        const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
        for (qsizetype index = 0; index < presets.size() && shown < 0; ++index)
            if (presets[index].id == selected->id)
                shown = int(index);
    }
    // -1 clears the choice, and the box then draws its placeholder text.
    menu_->setCurrentIndex(shown);
    const QString label = selected ? selected->name : tr("Select Preset");
    menu_->setAccessibleName(tr("Preset: %1").arg(label));
    const QColor text = selected ? palette().color(QPalette::WindowText) : secondaryTextColor(palette());
    // Opened as a drop-down list of a few rows: as a popup over the chosen entry the menu measured every
    // entry each time it opened. A new style sheet polishes the list again, which lays out every entry,
    // so it is set only when the colour changes.
    const QString sheet = QStringLiteral("QComboBox { color: %1; background: palette(base); border: none; "
                                         "border-radius: 4px; padding: 4px 8px; combobox-popup: 0; }")
                              .arg(text.name());
    if (menu_->styleSheet() != sheet)
        menu_->setStyleSheet(sheet);
}

} // namespace tessaroy::views
