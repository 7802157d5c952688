/*
 * Shows two grids of tiles that are discarded and rebuilt whole whenever the camera feed manager's
 * lists change. The constructor lays out the empty grids, subscribes to both lists and then fills
 * each grid once. Showing the view or pressing "Refresh" merely calls the manager; new tiles
 * arrive through the subscriptions. The window factory makes the tiles, and two lists remember
 * them so that the next rebuild can clear them.
 */
#include "Views/Main/CamerasSourceView.h"

#include "Devices/CameraFeedManager.h"
#include "Platform/Ui/FontRole.h"
#include "Views/Shell/StatusIndicatorLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Returned without a parent; the layout it is added to gives it one.
QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(platform::font(platform::FontRole::caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TahoeDesign::Colors::secondaryText);
    label->setPalette(palette);
    return label;
}

// Empties the list at once, although the widgets live a little longer. Old and new tiles may
// briefly share grid cells, where hidden widgets take no space.
void clearTiles(QList<QWidget*>& tiles)
{
    // as_const keeps the loop from detaching, and so copying, a shared list.
    for (QWidget* tile : std::as_const(tiles)) {
        // Hidden at once: the deletion waits for the event loop.
        tile->hide();
        // Deferred, so a tile whose own action led to the rebuild is still alive when its handler
        // returns.
        tile->deleteLater();
    }
    tiles.clear();
}

} // namespace

CamerasSourceView::CamerasSourceView(
    production::UnifiedProductionManager& production, MainWindowFactory factory, QWidget* parent)
    : QWidget(parent)
    , m_production(production)
    , m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("camerasSourceView"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(caption(tr("Camera Sources")));
    header->addStretch();
    auto* refresh = new QPushButton(tr("Refresh"));
    refresh->setObjectName(QStringLiteral("refreshCamerasButton"));
    refresh->setFont(platform::font(platform::FontRole::caption2));
    refresh->setStyleSheet(QStringLiteral("color: %1;").arg(TahoeDesign::SystemColors::blue.name()));
    connect(refresh, &QPushButton::clicked, this,
        [this] { m_production.cameraFeedManager().forceRefreshDevices(); });
    header->addWidget(refresh);
    column->addLayout(header);

    m_devices = new QGridLayout;
    m_devices->setVerticalSpacing(8);
    column->addLayout(m_devices);

    // The divider, heading and grid share one widget, so the whole section disappears with a
    // single call when no feed runs.
    m_feedsSection = new QWidget;
    auto* feeds = new QVBoxLayout(m_feedsSection);
    feeds->setContentsMargins(0, 0, 0, 0);
    feeds->setSpacing(12);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    feeds->addWidget(divider);
    auto* feedHeader = new QHBoxLayout;
    feedHeader->addWidget(caption(tr("Live Camera Feeds")));
    feedHeader->addStretch();
    m_feedCount = new StatusIndicatorLabel(QString(), {TahoeDesign::Colors::live, true});
    m_feedCount->setObjectName(QStringLiteral("liveFeedCount"));
    m_feedCount->setFont(platform::font(platform::FontRole::caption2));
    m_feedCount->setStyleSheet(
        QStringLiteral("QLabel { color: %1; padding: 2px 6px; }").arg(TahoeDesign::Colors::live.name()));
    feedHeader->addWidget(m_feedCount);
    feeds->addLayout(feedHeader);
    m_feeds = new QGridLayout;
    m_feeds->setSpacing(8);
    feeds->addLayout(m_feeds);
    column->addWidget(m_feedsSection);
    // Takes up the spare height, keeping the grids at the top.
    column->addStretch();

    devices::CameraFeedManager& cameras = m_production.cameraFeedManager();
    // The handlers ignore the value passed to them and read the manager's list again, so a rebuild
    // gives the same result whether a change or the constructor starts it.
    m_subscriptions
        += cameras.discoveredCameraDevices.didChange.connect(this, [this](const auto&) { rebuildDevices(); });
    m_subscriptions += cameras.activeFeeds.didChange.connect(this, [this](const auto&) { rebuildFeeds(); });
    // Cameras and feeds already listed are shown now rather than at the next change. This needs
    // the layouts and the section created above.
    rebuildDevices();
    rebuildFeeds();
}

void CamerasSourceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Its answer is not used: the grid follows the published list.
    m_production.cameraFeedManager().getAvailableDevices();
}

void CamerasSourceView::rebuildDevices()
{
    clearTiles(m_deviceTiles);
    int index = 0;
    for (const devices::CameraDevice& device :
        m_production.cameraFeedManager().discoveredCameraDevices.get()) {
        // The factory may return null for a device. The index advances only for a tile that was
        // made, so a skipped device leaves no gap in the grid.
        if (QWidget* tile = m_factory.makeCameraDeviceTile(m_production, device)) {
            // Fills row by row in two columns: index 2, the third tile, goes to row 1, column 0,
            // and index 3 to row 1, column 1.
            m_devices->addWidget(tile, index / 2, index % 2);
            m_deviceTiles.append(tile);
            ++index;
        }
    }
}

void CamerasSourceView::rebuildFeeds()
{
    clearTiles(m_feedTiles);
    const auto& running = m_production.cameraFeedManager().activeFeeds.get();
    m_feedsSection->setVisible(!running.empty());
    // Counts the feeds, not the tiles: if the factory returns null for one of three feeds, this
    // shows 3 while feedTileCount() is 2.
    m_feedCount->setText(QString::number(running.size()));
    // The text is a bare number, and the accessible name is set again with it so that the two stay
    // equal.
    m_feedCount->setAccessibleName(m_feedCount->text());
    int index = 0;
    for (const auto& feed : running) {
        if (QWidget* tile = m_factory.makeLiveFeedTile(m_production, feed)) {
            m_feeds->addWidget(tile, index / 2, index % 2);
            m_feedTiles.append(tile);
            ++index;
        }
    }
}

} // namespace tessaroy::views
