/*
 * Answers item views straight from the manager's lists and keeps no copy, so a row number means
 * something only until the next reset. A change of the list or of its loaded state resets the
 * whole model, while a change of the unsaved set just refreshes marks and tooltips. An empty list
 * is shown as one placeholder row, which rowCount creates and data, flags and preset each treat
 * apart.
 */
#include "Views/OutputMapping/PresetNamesModel.h"

#include "Views/OutputMapping/PresetsFileNote.h"

#include "Platform/Ui/SymbolIcon.h"

namespace tessaroy::views {

PresetNamesModel::PresetNamesModel(output::OutputMappingManager& mappingManager, QObject* parent)
    : QAbstractListModel(parent)
    , mappingManager_(mappingManager)
{
    const auto reset = [this](const auto&) {
        beginResetModel();
        endResetModel();
    };
    subscriptions_ += mappingManager_.presets.didChange.connect(this, reset);
    subscriptions_ += mappingManager_.presetsLoaded.didChange.connect(this, reset);
    // A mark moves no row, so views keep their selection and scroll position here, which a reset
    // would drop.
    subscriptions_ += mappingManager_.unsavedPresets.didChange.connect(this, [this](const auto&) {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole, Qt::ToolTipRole});
    });
}

int PresetNamesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // No presets give 1 row, the placeholder; 3 presets give 3.
    return int(std::max<qsizetype>(1, mappingManager_.presets->size()));
}

QVariant PresetNamesModel::data(const QModelIndex& index, int role) const
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Has to come before the lookup below: with an empty list row 0 passes the range check, yet
    // there is no preset to index.
    if (presets.isEmpty())
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole
            ? QVariant(mappingManager_.presetsLoaded ? tr("No Presets") : tr("Loading Presets…"))
            : QVariant();
    const output::OutputMappingPreset& preset = presets[index.row()];
    const bool unsaved = mappingManager_.unsavedPresets->contains(preset.id);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return preset.name;
    case Qt::DecorationRole:
        return unsaved ? QVariant(platform::SymbolIcon::icon(PresetsFileNote::unsavedSymbol())) : QVariant();
    case Qt::ToolTipRole:
        return unsaved ? QVariant(PresetsFileNote::unsavedToolTip()) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags PresetNamesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || mappingManager_.presets->isEmpty())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

std::optional<output::OutputMappingPreset> PresetNamesModel::preset(int row) const
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    // Measured against the stored list and not rowCount, so the placeholder's row 0 gives none, as
    // does -1.
    if (row < 0 || row >= presets.size())
        return std::nullopt;
    return presets[row];
}

} // namespace tessaroy::views
