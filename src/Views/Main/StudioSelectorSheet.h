// The "Select Studio" sheet: the production's studio configurations as a two-column grid of tiles
// (symbol, name, description); a tile loads its studio and closes the sheet, "Cancel" closes it
// unchanged. 600 by 400. Opened by the root view while its studio-selector flag is set; main thread
// only; the production outlives it.
#pragma once

#include <QDialog>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class StudioSelectorSheet : public QDialog {
    Q_OBJECT
public:
    explicit StudioSelectorSheet(production::UnifiedProductionManager& production, QWidget* parent = nullptr);

    QList<QWidget*> tiles() const { return m_tiles; }

private:
    QList<QWidget*> m_tiles;
};

} // namespace tessaroy::views
