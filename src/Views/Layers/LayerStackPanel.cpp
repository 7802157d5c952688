#include "Views/Layers/LayerStackPanel.h"

#include "Platform/Ui/SystemScreenColorSampler.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Layers/LayerPropertiesView.h"
#include "Views/Layers/LayerListView.h"
#include "Views/Layers/LayerRow.h"
#include "Views/Layers/LayerStackHeader.h"

#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

using production::CompositedLayer;

namespace {

// What decides which groups an inspector holds.
int sourceKind(const CompositedLayer& layer)
{
    if (layer.source.cameraFeedID())
        return 0;
    if (layer.source.titleOverlay())
        return 1;
    return LayerRow::isVideoFile(layer) ? 2 : 3;
}

} // namespace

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
    , header_(new LayerStackHeader(layerManager, cameraFeeds))
    , emptyText_(HubLabel::make(tr("No layers. Add a camera PIP to start."), platform::FontRole::caption,
          HubLabel::Colour::secondary))
    , list_(new LayerListView)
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
    emptyText_->setObjectName(QStringLiteral("layersEmptyText"));
    emptyText_->setWordWrap(true);
    emptyText_->setContentsMargins(0, 8, 0, 8);
    column->addWidget(emptyText_);
    list_->setFixedHeight(180);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(list_);
    inspectorSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(inspectorSlot_);

    list_->setMoveHandler(
        [this](const std::set<int>& from, int to) { (void)layerManager_.moveLayer(from, to); });
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            layerManager_.selectLayer(LayerListView::layerID(item), false);
    });
    connect(list_, &QWidget::customContextMenuRequested, this, &LayerStackPanel::showContextMenu);

    const auto follow = [this](const auto&) { refresh(); };
    subscriptions_ += layerManager_.layers.didChange.connect(this, follow);
    subscriptions_ += layerManager_.selectedLayerID.didChange.connect(this, follow);
    subscriptions_ += layerManager_.pipAudioMeters.didChange.connect(this, follow);
    refresh();
}

void LayerStackPanel::removeLayer(const QUuid& id)
{
    layerManager_.removeLayer(id);
}

void LayerStackPanel::refresh()
{
    const bool empty = layerManager_.layers->empty();
    emptyText_->setVisible(empty);
    list_->setVisible(!empty);
    showRows();
    showInspector();
}

void LayerStackPanel::showRows()
{
    const auto& layers = layerManager_.layers.get();
    const QSignalBlocker blocker(list_);
    bool sameRows = list_->count() == int(layers.size());
    for (int row = 0; sameRows && row < list_->count(); ++row)
        sameRows = LayerListView::layerID(list_->item(row)) == layers[std::size_t(row)].id;
    if (sameRows) {
        for (int row = 0; row < list_->count(); ++row)
            static_cast<LayerRow*>(list_->itemWidget(list_->item(row)))->showLayer(layers[std::size_t(row)]);
    } else {
        list_->clear();
        for (const CompositedLayer& layer : layers) {
            auto* item = new QListWidgetItem(list_);
            item->setData(Qt::UserRole, layer.id);
            auto* row = new LayerRow(layerManager_, layer);
            item->setSizeHint(row->sizeHint());
            list_->setItemWidget(item, row);
        }
    }
    // The row's own widgets are out of an assistive tool's reach: the item says which layer it is.
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setData(Qt::AccessibleTextRole, layers[std::size_t(row)].name);
    const auto& selected = layerManager_.selectedLayerID.get();
    for (int row = 0; row < list_->count(); ++row) {
        if (selected && LayerListView::layerID(list_->item(row)) == *selected) {
            list_->setCurrentRow(row);
            return;
        }
    }
    list_->setCurrentItem(nullptr);
    list_->clearSelection();
}

void LayerStackPanel::showInspector()
{
    const auto& layers = layerManager_.layers.get();
    const auto& selected = layerManager_.selectedLayerID.get();
    const auto found = std::find_if(layers.begin(), layers.end(),
        [&](const CompositedLayer& layer) { return selected && layer.id == *selected; });
    if (found != layers.end() && inspector_ && inspector_->layer().id == found->id
        && sourceKind(inspector_->layer()) == sourceKind(*found)) {
        inspector_->showLayer(*found);
        return;
    }
    if (inspector_) {
        // A control of the old inspector may be the one reporting this change.
        inspector_->hide();
        inspector_->deleteLater();
        inspector_ = nullptr;
    }
    if (found == layers.end())
        return;
    inspector_ = new LayerPropertiesView(layerManager_, *found, colorSampler_);
    inspectorSlot_->addWidget(inspector_);
}

void LayerStackPanel::showContextMenu(QPoint position)
{
    QListWidgetItem* item = list_->itemAt(position);
    if (!item)
        return;
    const QUuid id = LayerListView::layerID(item);
    QMenu menu;
    menu.addAction(tr("Remove"), this, [this, id] { removeLayer(id); });
    menu.exec(list_->viewport()->mapToGlobal(position));
}

} // namespace tessaroy::views
