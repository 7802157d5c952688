/*
 * Shows the model's tiles as a grid of widgets and sends tile clicks and hotkeys to the model
 * through one action queue. Changes come round in a loop: a handler alters the model or asks it to
 * act, the model and the production manager report through `subscriptions_`, and a refresh method
 * brings the widgets into line. New tiles or feeds rebuild the cells, while a change of program or
 * preview only resets their marks. `viewModel_` can become null, so it is tested before use.
 */
#include "Views/Multiview/MultiviewDrawer.h"

#include "Views/Controls/RegionImageDraw.h"
#include "Views/Controls/ViewMotion.h"
#include "Views/Multiview/MultiviewDragHandle.h"
#include "Views/Multiview/MultiviewGrid.h"
#include "Views/Multiview/MultiviewTile.h"
#include "Views/Multiview/MultiviewTileLive.h"
#include "Views/Shell/LiquidGlassButton.h"
#include "Views/Shell/LiquidGlassPanel.h"
#include "Views/Style/DarkScrollBar.h"
#include "Views/Switcher/LocalKeyEventMonitor.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

MultiviewDrawer::MultiviewDrawer(
    MultiviewViewModel& viewModel, production::UnifiedProductionManager& productionManager, QWidget* parent)
    : QWidget(parent)
    , viewModel_(&viewModel)
    , production_(&productionManager)
    , actions_(new MultiviewActionQueue(this))
    , pop_(new LiquidGlassButton(
          QString(), TahoeDesign::Colors::virtualStudio, LiquidGlassButton::ButtonSize::small))
    , gridArea_(new QWidget)
    , scroll_(new QScrollArea)
    , grid_(new MultiviewGrid)
    , keyCatcher_(new LocalKeyEventMonitor(gridArea_))
    , dragHandle_(new MultiviewDragHandle)
{
    setObjectName(QStringLiteral("multiviewDrawer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 8);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 6, 8, 6);
    header->setSpacing(8);
    auto* symbol = new QLabel;
    const QFont caption = platform::font(platform::FontRole::caption);
    // The symbol is as high as a line of the caption font, so it matches the title beside it.
    const int symbolSize = QFontMetrics(caption).height();
    symbol->setObjectName(QStringLiteral("multiviewSymbol"));
    symbol->setPixmap(platform::SymbolIcon::tinted("rectangle.grid.3x2", QSize(symbolSize, symbolSize),
        MultiviewTile::secondaryColour(), devicePixelRatioF()));
    header->addWidget(symbol);
    auto* title = new QLabel(tr("Multiview"));
    title->setObjectName(QStringLiteral("multiviewTitle"));
    title->setFont(caption);
    QPalette secondary = title->palette();
    secondary.setColor(QPalette::WindowText, MultiviewTile::secondaryColour());
    title->setPalette(secondary);
    header->addWidget(title);
    header->addStretch();
    pop_->setObjectName(QStringLiteral("multiviewPopButton"));
    pop_->setFont(caption);
    // A click on this button leaves the keyboard focus where it is, so the key catcher does not
    // lose the hotkeys to it.
    pop_->setFocusPolicy(Qt::NoFocus);
    connect(pop_, &QPushButton::clicked, this, [this] { popOutOrIn(); });
    header->addWidget(pop_);
    column->addLayout(header);

    gridArea_->setObjectName(QStringLiteral("multiviewGridArea"));
    gridArea_->setAttribute(Qt::WA_StyledBackground);
    // The selector is the object name set above, which keeps the border off the child widgets; the
    // two must change together. The colours are written as ARGB because the plain form of the name
    // would drop their opacity.
    gridArea_->setStyleSheet(
        QStringLiteral("#multiviewGridArea { background: %1; border: 0.5px solid %2; "
                       "border-radius: 8px; }")
            .arg(TahoeDesign::fill(TahoeDesign::Material::ultraThin).name(QColor::HexArgb),
                TahoeDesign::withOpacity(Qt::white, 0.15).name(QColor::HexArgb)));
    // One cell: the key catcher lies over the scroll area.
    auto* area = new QGridLayout(gridArea_);
    area->setContentsMargins(0, 0, 0, 0);
    scroll_->setObjectName(QStringLiteral("multiviewScroll"));
    DarkScrollBar::applyTo(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The grid takes the viewport's width, so with the horizontal bar off it scrolls only up and
    // down.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(grid_);
    // The area's own backdrop shows through (a scroll area makes its widget fill its background).
    grid_->setAutoFillBackground(false);
    area->addWidget(scroll_, 0, 0);
    // Over the whole area for the keys; the tiles below it get the mouse.
    area->addWidget(keyCatcher_, 0, 0);
    keyCatcher_->raise();
    keyCatcher_->setObjectName(QStringLiteral("multiviewKeys"));
    keyCatcher_->setAttribute(Qt::WA_TransparentForMouseEvents);
    keyCatcher_->setOnKeyDown([this](const QKeyEvent& event) { return handleKey(event); });
    // A click on the grid or a tile, or a Tab into it, leaves the focus with the key catcher rather than
    // with a text field elsewhere.
    scroll_->setFocusProxy(keyCatcher_);
    column->addWidget(gridArea_);

    // The height at the start of the drag is kept because `dragged` reports the total distance
    // since the press. Each move is worked out afresh from that start; adding to the current
    // height would count the earlier moves again.
    connect(dragHandle_, &MultiviewDragHandle::dragBegan, this, [this] {
        if (viewModel_)
            dragStartHeight_ = viewModel_->drawerHeight;
    });
    connect(dragHandle_, &MultiviewDragHandle::dragged, this, [this](double translation) {
        if (viewModel_)
            viewModel_->drawerHeight = draggedHeight(dragStartHeight_, translation);
    });
    column->addWidget(dragHandle_);

    // A new tile may be a camera without a feed, so feeds are asked for here too. When one
    // arrives, the change of `feeds` rebuilds the cells and a live tile takes the still one's
    // place.
    subscriptions_ += viewModel.tiles.didChange.connect(this, [this](const auto&) {
        rebuildTiles();
        startFeedsWhileOpen();
    });
    subscriptions_ += viewModel.feeds.didChange.connect(this, [this](const auto&) { rebuildTiles(); });
    subscriptions_ += viewModel.isPoppedOut.didChange.connect(this, [this](bool) { refreshPopButton(); });
    subscriptions_
        += viewModel.drawerHeight.didChange.connect(this, [this](double) { followDrawerHeight(); });
    // The parameter is generic so that one handler serves all three publishers whatever their
    // value type; the value itself is not needed, as the marks are read from the model.
    const auto marks = [this](const auto&) { refreshMarks(); };
    subscriptions_ += productionManager.selectedProgramCameraID.didChange.connect(this, marks);
    subscriptions_ += productionManager.selectedPreviewCameraID.didChange.connect(this, marks);
    subscriptions_ += productionManager.previewProgramManager().previewSource.didChange.connect(this, marks);

    // The subscriptions report changes only, so the first state is set by hand. The height is set
    // directly here, without the slide that later changes get.
    setGridHeight(int(viewModel.drawerHeight.get()) - chromeHeight);
    refreshPopButton();
    rebuildTiles();
}

double MultiviewDrawer::draggedHeight(double startHeight, double verticalTranslation)
{
    // Upward movement is negative and makes the drawer taller: a start of 300 and a translation of
    // -40 give 340, if that lies within the limits.
    return std::clamp(startHeight - verticalTranslation, minHeight, maxHeight);
}

std::vector<MultiviewTile*> MultiviewDrawer::tiles() const
{
    std::vector<MultiviewTile*> shown;
    // The cast holds because `rebuildTiles` alone fills the grid, and only with `MultiviewTile` or
    // its live variant. Another kind of cell would break it.
    for (QWidget* cell : grid_->cells())
        shown.push_back(static_cast<MultiviewTile*>(cell));
    return shown;
}

int MultiviewDrawer::gridHeight() const
{
    return gridArea_->height();
}

void MultiviewDrawer::setGridHeight(int height)
{
    // The model's height includes the chrome, so a small value can leave a negative remainder;
    // that becomes 0.
    gridArea_->setFixedHeight(std::max(0, height));
}

void MultiviewDrawer::followDrawerHeight()
{
    if (!viewModel_)
        return;
    // The model takes the new height at once and the grid area slides after it. The chrome is
    // taken off here just as in the constructor, so both arrive at the same grid height.
    ViewMotion::animate(
        this, "gridHeight", int(viewModel_->drawerHeight.get()) - chromeHeight, TahoeAnimations::panelSlide);
}

void MultiviewDrawer::rebuildTiles()
{
    if (!viewModel_)
        return;
    std::vector<QWidget*> cells;
    for (const MultiviewViewModel::Tile& tile : viewModel_->tiles.get()) {
        const bool program = viewModel_->isProgram(tile);
        const bool preview = viewModel_->isPreview(tile);
        MultiviewTile* cell = nullptr;
        if (auto feed = viewModel_->feed(tile))
            cell = new MultiviewTileLive(tile, std::move(feed), program, preview);
        else
            cell = new MultiviewTile(tile, viewModel_->imageForTile(tile), program, preview);
        // The proxy gets the focus only if the tile accepts it by click, so both settings are
        // needed for a click to bring the hotkeys to the drawer.
        cell->setFocusPolicy(Qt::ClickFocus);
        cell->setFocusProxy(keyCatcher_);
        // The handlers copy the tile, since `tile` refers into the model's list, which may have
        // changed by the time of a click or when the queued action runs.
        connect(cell, &MultiviewTile::clicked, this,
            [this, tile] { perform([tile](MultiviewViewModel& model) { return model.click(tile); }); });
        connect(cell, &MultiviewTile::doubleClicked, this,
            [this, tile] { perform([tile](MultiviewViewModel& model) { return model.doubleClick(tile); }); });
        connect(cell, &MultiviewTile::optionClicked, this,
            [this, tile] { perform([tile](MultiviewViewModel& model) { return model.optionClick(tile); }); });
        cells.push_back(cell);
    }
    grid_->setCells(std::move(cells));
}

void MultiviewDrawer::refreshMarks()
{
    if (!viewModel_)
        return;
    // Marks are set on the existing cells, so a switch of camera does not replace the widgets or
    // interrupt a live tile.
    for (MultiviewTile* cell : tiles())
        cell->setMarks(viewModel_->isProgram(cell->tile()), viewModel_->isPreview(cell->tile()));
}

void MultiviewDrawer::refreshPopButton()
{
    const bool poppedOut = viewModel_ && viewModel_->isPoppedOut;
    pop_->setText(poppedOut ? tr("Pop In") : tr("Pop Out"));
    pop_->setAccessibleName(pop_->text());
}

void MultiviewDrawer::popOutOrIn()
{
    if (!viewModel_)
        return;
    // Both drawers follow the same `isPoppedOut`, so the button reads "Pop In" in each while the
    // window is open, and either one can close it.
    if (viewModel_->isPoppedOut) {
        viewModel_->closePopOut();
        return;
    }
    // The window gets a drawer of its own over the same model.
    if (production_)
        viewModel_->popOut(new MultiviewDrawer(*viewModel_, *production_));
}

bool MultiviewDrawer::handleKey(const QKeyEvent& event)
{
    // The result tells whether the key was taken, not whether its action has finished: that is
    // only queued. While the multiview is closed, no key is taken.
    if (!viewModel_ || !viewModel_->isOpen)
        return false;
    const int key = event.key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        // The digit keys have consecutive codes, so the index is the digit itself, counted from 1:
        // Key_3 gives 3.
        const int index = key - Qt::Key_0;
        perform([index](MultiviewViewModel& model) { return model.hotkeySelect(index); });
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // `take` is a plain call, wrapped in a coroutine so that it waits its turn in the queue.
        // Called directly, it could overtake a click still being carried out. The same goes for
        // `dissolve` below.
        perform([](MultiviewViewModel& model) -> QCoro::Task<void> {
            model.take();
            co_return;
        });
    } else if (key == Qt::Key_D) {
        perform([](MultiviewViewModel& model) -> QCoro::Task<void> {
            model.dissolve();
            co_return;
        });
    } else {
        return false;
    }
    return true;
}

void MultiviewDrawer::perform(std::function<QCoro::Task<void>(MultiviewViewModel&)> action)
{
    const QPointer<MultiviewViewModel> model = viewModel_;
    // The model is tested when the action's turn comes, as it may have gone while the action
    // waited; the action then ends without effect and the queue moves on. The closure holds
    // `action`, and the queue keeps the closure until the task is done, so captured tiles stay
    // valid across the wait.
    actions_->enqueue([model, action = std::move(action)]() -> QCoro::Task<void> {
        if (model)
            co_await action(*model);
    });
}

// Does nothing while the drawer is hidden. Tiles that change in that time are made up for by
// `showEvent`, which calls this again.
void MultiviewDrawer::startFeedsWhileOpen()
{
    // Each camera shown while the multiview is open gets its thumbnail feed, also one that came later.
    // (Opening sets the flag again, which nothing here follows.)
    if (viewModel_ && viewModel_->isOpen && isVisible())
        QCoro::connect(viewModel_->setOpen(true), this, [] {});
}

void MultiviewDrawer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The widget already counts as visible when its show event arrives, so the `isVisible` test
    // passes here.
    startFeedsWhileOpen();
}

void MultiviewDrawer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The drawing callback captures nothing: the panel's look depends on the bounds it is given
    // and not on the drawer's state. A look that varied with state would need another way in.
    const QImage& panel = panel_.of(*this, [](QPainter& canvas, const QRectF& bounds) {
        LiquidGlassPanel glass;
        glass.material = TahoeDesign::Material::thin;
        glass.cornerRadius = 12;
        glass.shadowIntensity = LiquidGlassPanel::ShadowIntensity::light;
        glass.paint(canvas, bounds);
    });
    drawImageOverRegion(painter, event->region(), QRectF(rect()), panel);
}

} // namespace tessaroy::views
