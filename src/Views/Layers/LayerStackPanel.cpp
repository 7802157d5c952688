/*
 * Ties the layer list, the bus buttons and the inspector to one of the manager's two stacks,
 * chosen by isPreview_. Actions in the panel call the manager and do not touch the widgets'
 * contents; the manager's change notices then lead to refresh, which updates the empty text, the
 * rows and the inspector from the shown stack. Meter notices take a shorter path through
 * showMeters. While the panel itself moves the list's current row, the selection model's signals
 * are blocked, so that showing a selection is not taken for making one.
 */
#include "Views/Layers/LayerStackPanel.h"

#include "Platform/Ui/SystemScreenColorSampler.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Layers/LayerListModel.h"
#include "Views/Layers/LayerListView.h"
#include "Views/Layers/LayerPropertiesView.h"
#include "Views/Layers/LayerRow.h"
#include "Views/Layers/LayerStackHeader.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

using production::CompositedLayer;

namespace {

// What decides which groups an inspector holds.
int sourceKind(const CompositedLayer& layer)
{
    // The numbers are only compared for equality in showInspector, so they need to be distinct and
    // nothing more. The last case, 3, takes in still images and audio files.
    if (layer.source.cameraFeedID())
        return 0;
    if (layer.source.titleOverlay())
        return 1;
    return LayerRow::isVideoFile(layer) ? 2 : 3;
}

} // namespace

// Supplies the shared system sampler. The panel holds a sampler by reference, so one passed to the
// other constructor must outlive the panel.
LayerStackPanel::LayerStackPanel(
    production::LayerStackManager& layerManager, devices::CameraFeedManager& cameraFeeds, QWidget* parent)
    : LayerStackPanel(layerManager, cameraFeeds, platform::SystemScreenColorSampler::shared(), parent)
{
}

LayerStackPanel::LayerStackPanel(production::LayerStackManager& layerManager,
    devices::CameraFeedManager& cameraFeeds, platform::ScreenColorSampler& colorSampler, QWidget* parent)
    : QWidget(parent)
    , layerManager_(layerManager)
    , colorSampler_(colorSampler)
    , busChoice_(new QButtonGroup(this))
    , header_(new LayerStackHeader(layerManager, cameraFeeds))
    , emptyText_(HubLabel::make(tr("No layers. Add a camera PIP to start."), platform::FontRole::caption,
          HubLabel::Colour::secondary))
    , list_(new LayerListView(layerManager))
    , inspectorSlot_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("layerStackPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#layerStackPanel { background: rgba(128, 128, 128, 20); border-radius: 8px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(header_);
    auto* buses = new QHBoxLayout;
    buses->setSpacing(2);
    // Program comes first and starts checked, in step with isPreview_ starting as false. The
    // button ids are 0 for program and 1 for preview, and showPreview relies on them to find its
    // button.
    for (const bool preview : {false, true}) {
        auto* segment = new QToolButton;
        segment->setText(preview ? tr("Preview") : tr("Program"));
        segment->setAccessibleName(segment->text());
        segment->setObjectName(
            preview ? QStringLiteral("layerBusPreview") : QStringLiteral("layerBusProgram"));
        segment->setCheckable(true);
        segment->setChecked(!preview);
        segment->setFont(platform::font(platform::FontRole::caption2));
        busChoice_->addButton(segment, preview ? 1 : 0);
        buses->addWidget(segment);
    }
    buses->addStretch();
    // idClicked reports clicks but not setChecked, so showPreview can check a button without
    // calling itself again.
    connect(busChoice_, &QButtonGroup::idClicked, this, [this](int id) { showPreview(id == 1); });
    column->addLayout(buses);
    emptyText_->setObjectName(QStringLiteral("layersEmptyText"));
    emptyText_->setWordWrap(true);
    emptyText_->setContentsMargins(0, 8, 0, 8);
    column->addWidget(emptyText_);
    list_->setFixedHeight(180);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(list_);
    inspectorSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(inspectorSlot_);

    // The bus is read at the time of the drop, so the handler stays right after a switch. The
    // result is discarded because the list follows the stack's change notice.
    list_->setMoveHandler(
        [this](const std::set<int>& from, int to) { (void)layerManager_.moveLayer(from, to, isPreview_); });
    // Each row's editor is bound to the bus shown when the row is made, which is why a switch of
    // bus needs new rows.
    list_->setRowMaker([this](const CompositedLayer& layer) {
        return new LayerRow(LayerEditor(layerManager_, isPreview_), layer);
    });
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            // When no row is current the index is invalid, and the manager's selection is left as
            // it is.
            if (current.isValid())
                layerManager_.selectLayer(list_->layerID(current.row()), isPreview_);
        });
    connect(list_, &QWidget::customContextMenuRequested, this, &LayerStackPanel::showContextMenu);

    // Only the shown bus's changes: the other stack may be as long, and a take changes both.
    const auto follow = [this](bool isPreview) {
        // The captured isPreview names the bus that changed, while isPreview_ is read when the
        // notice arrives. With preview shown, a program change compares false with true and is
        // skipped; showPreview refreshes on a switch, so nothing skipped stays out of date.
        return [this, isPreview](const auto&) {
            if (isPreview == isPreview_)
                refresh();
        };
    };
    subscriptions_ += layerManager_.layers.didChange.connect(this, follow(false));
    subscriptions_ += layerManager_.selectedLayerID.didChange.connect(this, follow(false));
    subscriptions_ += layerManager_.previewLayers.didChange.connect(this, follow(true));
    subscriptions_ += layerManager_.selectedPreviewLayerID.didChange.connect(this, follow(true));
    // The meters move many times a second: they alone are shown again, not the rows and the inspector.
    subscriptions_
        += layerManager_.pipAudioMeters.didChange.connect(this, [this](const auto&) { showMeters(); });
    // Comes last, when the list already has its row maker and handlers.
    refresh();
}

void LayerStackPanel::removeLayer(const QUuid& id)
{
    layerManager_.removeLayer(id, isPreview_);
}

void LayerStackPanel::showPreview(bool isPreview)
{
    // Done ahead of the early return, so a call from code moves the buttons just as a click does.
    busChoice_->button(isPreview ? 1 : 0)->setChecked(true);
    // Choosing the bus already shown keeps the rows and the inspector, with whatever the operator
    // is doing in them.
    if (isPreview == isPreview_)
        return;
    // Must change before the list and the inspector are rebuilt: the row maker, shownLayers and
    // shownSelection all read it.
    isPreview_ = isPreview;
    header_->setAddsToPreview(isPreview);
    // The rows and the inspector write to the stack they were made for.
    {
        // Switching stacks can move the current row, and an unblocked signal would then select a
        // layer in the newly shown stack.
        const QSignalBlocker blocker(list_->selectionModel());
        list_->showStack(isPreview);
    }
    // The inspector has to go here because showInspector compares only the id and the kind of
    // source. A layer with the same id in both stacks would otherwise keep an inspector that
    // writes to the old stack.
    if (inspector_) {
        inspector_->hide();
        inspector_->deleteLater();
        inspector_ = nullptr;
    }
    refresh();
}

const production::LayerStackManager::Layers& LayerStackPanel::shownLayers() const
{
    return layerManager_.layersOf(isPreview_);
}

const std::optional<QUuid>& LayerStackPanel::shownSelection() const
{
    return isPreview_ ? layerManager_.selectedPreviewLayerID.get() : layerManager_.selectedLayerID.get();
}

void LayerStackPanel::refresh()
{
    const bool empty = shownLayers().empty();
    emptyText_->setVisible(empty);
    list_->setVisible(!empty);
    showRows();
    showInspector();
}

void LayerStackPanel::showRows()
{
    // The current row is being set from the manager's selection; the blocker keeps it from being
    // reported back as a new choice.
    const QSignalBlocker blocker(list_->selectionModel());
    list_->refresh();
    const auto& selected = shownSelection();
    // Row -1 leaves the list without a current row when nothing is selected.
    list_->setCurrentRow(selected ? list_->layers()->rowOf(*selected) : -1);
}

void LayerStackPanel::showMeters()
{
    list_->showMeters();
    if (inspector_)
        inspector_->showMeter();
}

void LayerStackPanel::showInspector()
{
    const auto& layers = shownLayers();
    const auto& selected = shownSelection();
    // Without a selection the test fails for every layer, so found is the end, just as for a
    // selected id that is not in the stack.
    const auto found = std::find_if(layers.begin(), layers.end(),
        [&](const CompositedLayer& layer) { return selected && layer.id == *selected; });
    // An inspector is kept only for the same layer with the same kind of source. If a camera layer
    // (0) turns into a video file (2), the id still matches but the groups do not, so a new
    // inspector is built.
    if (found != layers.end() && inspector_ && inspector_->layer().id == found->id
        && sourceKind(inspector_->layer()) == sourceKind(*found)) {
        // Updating in place keeps the focus and a drag in progress, since an edit made in the
        // inspector comes back through here.
        inspector_->showLayer(*found);
        return;
    }
    if (inspector_) {
        // A control of the old inspector may be the one reporting this change.
        inspector_->hide();
        inspector_->deleteLater();
        // Cleared by hand because the QPointer becomes null only when the object is destroyed,
        // which deleteLater puts off. Until then a further refresh would still find the old
        // inspector.
        inspector_ = nullptr;
    }
    if (found == layers.end())
        return;
    inspector_ = new LayerPropertiesView(LayerEditor(layerManager_, isPreview_), *found, colorSampler_);
    inspectorSlot_->addWidget(inspector_);
}

void LayerStackPanel::showContextMenu(QPoint position)
{
    const QModelIndex index = list_->indexAt(position);
    if (!index.isValid())
        return;
    // The menu runs its own event loop, during which rows may move or vanish, so the action keeps
    // the layer's id and not its row.
    const QUuid id = list_->layerID(index.row());
    QMenu menu;
    menu.addAction(tr("Remove"), this, [this, id] { removeLayer(id); });
    // The position is in the viewport's coordinates, as indexAt expects, so the viewport also does
    // the mapping to the screen.
    menu.exec(list_->viewport()->mapToGlobal(position));
}

} // namespace tessaroy::views
