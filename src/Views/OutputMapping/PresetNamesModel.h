// The stored presets as a list model of their names, in stored order, for the views that offer every
// preset to choose from: an item view asks only for the rows it shows, so a list of any length costs
// what a screenful does. A preset the presets file does not hold carries its mark and tooltip. With no
// presets it holds the one row "No Presets", which cannot be chosen ("Loading Presets…" while the
// presets file is still being read). Follows the manager's list; the
// manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QAbstractListModel>

namespace tessaroy::views {

class PresetNamesModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PresetNamesModel(output::OutputMappingManager& mappingManager, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The stored preset of a row; none for the "No Presets" row.
    std::optional<output::OutputMappingPreset> preset(int row) const;

private:
    output::OutputMappingManager& mappingManager_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
