// The multiview: a glass panel with a header ("Multiview", then "Pop Out" or, in its own window, "Pop In"),
// one tile per camera of the multiview model in name order (live while the model runs a feed for it),
// marked while on program or preview, and a handle that sizes it between 120 and 360. A click on a
// tile loads its camera, a double click loads and takes, an alt- or ctrl-click (or "Load to Program" in
// its context menu) switches the program camera; while the multiview is open the keys 1 to 9 click the
// tiles in order, Return takes and D dissolves, wherever the focus is in the drawer's window but in a
// text field. These actions run one after another, in the order given. The model holds all state and does all
// switching. Shown below the monitors (through `MultiviewDrawerSlot`) and as the whole Multiview window; each
// placement is a drawer of its own over the same model. Owned by its placement; main thread only. The
// model and the production may go first: the drawer then does nothing.
#pragma once

#include "Views/Controls/PaintedPicture.h"
#include "Views/Multiview/MultiviewActionQueue.h"
#include "Views/Switcher/MultiviewViewModel.h"

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/UnifiedProductionManager.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QPushButton;
class QScrollArea;

namespace tessaroy::views {

class LocalKeyEventMonitor;
class MultiviewDragHandle;
class MultiviewGrid;
class MultiviewTile;

class MultiviewDrawer final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int gridHeight READ gridHeight WRITE setGridHeight)
public:
    static constexpr double minHeight = 120;
    static constexpr double maxHeight = 360;
    // What the header and the handle take of the drawer height.
    static constexpr int chromeHeight = 24;

    MultiviewDrawer(MultiviewViewModel& viewModel, production::UnifiedProductionManager& productionManager,
        QWidget* parent = nullptr);

    MultiviewViewModel* viewModel() const { return viewModel_; }
    // The height a drag reaches: the height it began at less its vertical translation, within bounds.
    static double draggedHeight(double startHeight, double verticalTranslation);

    QPushButton* popButton() const { return pop_; }
    QWidget* gridArea() const { return gridArea_; }
    MultiviewGrid* grid() const { return grid_; }
    std::vector<MultiviewTile*> tiles() const;
    LocalKeyEventMonitor* keyCatcher() const { return keyCatcher_; }
    MultiviewDragHandle* dragHandle() const { return dragHandle_; }
    const MultiviewActionQueue& actions() const { return *actions_; }

    int gridHeight() const;
    void setGridHeight(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // True when the key is one of the multiview's.
    bool handleKey(const QKeyEvent& event);
    void rebuildTiles();
    void refreshMarks();
    void refreshPopButton();
    void followDrawerHeight();
    void popOutOrIn();
    void startFeedsWhileOpen();
    void perform(std::function<QCoro::Task<void>(MultiviewViewModel&)> action);

    QPointer<MultiviewViewModel> viewModel_;
    QPointer<production::UnifiedProductionManager> production_;
    MultiviewActionQueue* actions_;
    QPushButton* pop_;
    QWidget* gridArea_;
    QScrollArea* scroll_;
    MultiviewGrid* grid_;
    LocalKeyEventMonitor* keyCatcher_;
    MultiviewDragHandle* dragHandle_;
    double dragStartHeight_ = 0;
    // The glass behind the tiles, which their live pictures repaint over many times a second.
    PaintedPicture panel_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
