/*
 * Lays out the panel's title line and fills the menu behind its add button. fillMenu rebuilds the
 * whole menu from the active feeds, and it runs at construction, before each opening and whenever
 * menu() is called. The entries act on the layer manager directly and read isPreview_ when they
 * are triggered, so a change of bus needs no refill.
 */
#include "Views/Layers/LayerStackHeader.h"

#include "Devices/CameraFeed.h"
#include "Views/Controls/IconButton.h"
#include "Views/Hub/HubLabel.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace tessaroy::views {

using production::CompositedLayer;

LayerStackHeader::LayerStackHeader(
    production::LayerStackManager& layerManager, devices::CameraFeedManager& cameraFeeds, QWidget* parent)
    : QWidget(parent)
    , layerManager_(layerManager)
    , cameraFeeds_(cameraFeeds)
    , addButton_(IconButton::make("plus.circle", tr("Add Layer"), "addLayerButton"))
    , menu_(new QMenu(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* title = HubLabel::make(
        tr("Layers"), platform::FontRole::subheadline, HubLabel::Colour::primary, QFont::Medium);
    // The symbol as tall as the title's text, in its colour.
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("layersSymbol"));
    const int side = title->fontMetrics().height();
    symbol->setPixmap(platform::SymbolIcon::tinted("square.stack.3d.up", QSize(side, side),
        title->palette().color(QPalette::WindowText), devicePixelRatioF()));
    row->addWidget(symbol);
    title->setObjectName(QStringLiteral("layersTitle"));
    row->addWidget(title);
    row->addStretch();

    addButton_->setPopupMode(QToolButton::InstantPopup);
    addButton_->setMenu(menu_);
    menu_->setObjectName(QStringLiteral("addLayerMenu"));
    // The feeds are read when the menu opens, so it always lists the cameras running then.
    connect(menu_, &QMenu::aboutToShow, this, &LayerStackHeader::fillMenu);
    row->addWidget(addButton_);
    fillMenu();
}

QMenu* LayerStackHeader::menu()
{
    // A caller may look at the entries without opening the menu, in which case aboutToShow never
    // fires; the refill here keeps them current.
    fillMenu();
    return menu_;
}

void LayerStackHeader::fillMenu()
{
    // Without clearing, every refill would add both sections again below the old ones.
    menu_->clear();
    menu_->addSection(tr("Add Camera"));
    const auto& feeds = cameraFeeds_.activeFeeds.get();
    if (feeds.empty()) {
        // The disabled entry only informs; it keeps the camera section from standing empty.
        menu_->addAction(tr("No active cameras"))->setEnabled(false);
    }
    for (const auto& feed : feeds) {
        // The entry keeps its own copies of the id and name, so it does not depend on the feed
        // object still existing when it is chosen.
        const QUuid feedID = feed->id;
        const QString name = QString::fromStdString(feed->device().displayName);
        menu_->addAction(
            name, this, [this, feedID, name] { layerManager_.addCameraLayer(feedID, name, isPreview_); });
    }
    menu_->addSection(tr("Add Overlay"));
    menu_->addAction(tr("Title"), this, [this] { addTitleLayer(layerManager_, isPreview_); });
}

// Being static, it has no isPreview_ to consult, so the caller names the bus.
void LayerStackHeader::addTitleLayer(production::LayerStackManager& layerManager, bool isPreview)
{
    CompositedLayer layer;
    layer.name = QStringLiteral("Title");
    // With the size below, the title spans 0.2 to 0.8 across and 0.1 to 0.3 down, in normalized
    // units.
    layer.centerNorm = {0.5, 0.2};
    layer.sizeNorm = {0.6, 0.2};
    layer.source = production::LayerSource::title({});
    layerManager.append(std::move(layer), true, isPreview);
}

} // namespace tessaroy::views
