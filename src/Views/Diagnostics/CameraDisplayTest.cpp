#include "Views/Diagnostics/CameraDisplayTest.h"

#include "Devices/CameraFeedManager.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QWidget* displayTestPicture(const QString& caption, const QPixmap& picture, const char* borderColour)
{
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->addWidget(diagnosticsLabel(caption, diagnosticsStyle::caption), 0, Qt::AlignHCenter);
    auto* image = new QLabel;
    image->setAccessibleName(caption);
    image->setPixmap(picture.scaled(400, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setStyleSheet(QStringLiteral("border: 2px solid %1;").arg(QLatin1String(borderColour)));
    layout->addWidget(image, 0, Qt::AlignHCenter);
    return block;
}

} // namespace

CameraDisplayTest::CameraDisplayTest(devices::CameraFeedManager& cameraFeedManager, QWidget* parent)
    : QWidget(parent)
    , m_cameraFeedManager(cameraFeedManager)
{
    setObjectName(QStringLiteral("cameraDisplayTest"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->addWidget(diagnosticsLabel(QStringLiteral("Camera Display Test"), diagnosticsStyle::title), 0,
        Qt::AlignHCenter);
    m_panel = new QVBoxLayout;
    layout->addLayout(m_panel);
    layout->addStretch(1);
    m_managerSubscriptions
        += m_cameraFeedManager.objectWillChange.connect(this, [this] { m_refreshLater.request(); });
    refresh();
}

void CameraDisplayTest::refresh()
{
    while (QLayoutItem* item = m_panel->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& selected = m_cameraFeedManager.selectedFeedForLiveProduction.get();
    if (selected != m_observedFeed) {
        // The selected feed's figures change with every frame, more often than the manager tells.
        m_feedSubscriptions.clear();
        m_observedFeed = selected;
        if (selected)
            m_feedSubscriptions
                += selected->objectWillChange.connect(this, [this] { m_refreshLater.request(); });
    }
    if (selected)
        showSelectedFeed(*selected);
    else
        showFeedList();
}

void CameraDisplayTest::showSelectedFeed(const devices::CameraFeed& feed)
{
    const auto& status = feed.connectionStatus.get();
    m_panel->addWidget(diagnosticsLabel(
        QStringLiteral("Selected Feed: ") + QString::fromStdString(feed.device().displayName),
        diagnosticsStyle::headline));
    m_panel->addWidget(
        diagnosticsLabel(QStringLiteral("Status: ") + QString::fromStdString(status.displayText()),
            diagnosticsColourStyle(connectionStatusColour(status.color()))));
    auto* frames = diagnosticsLabel(QStringLiteral("Frame Count: %1").arg(feed.frameCount.get()),
        QStringLiteral("font-family: 'DejaVu Sans Mono';"));
    frames->setObjectName(QStringLiteral("displayTestFrameCount"));
    m_panel->addWidget(frames);
    m_panel->addWidget(diagnosticsLabel(cameraFormatsText(feed.deviceInfo.supportedFormats)));
    const bool hasImage = !feed.previewImage->isNull();
    const bool hasPicture = !feed.previewNSImage->isNull();
    m_panel->addWidget(diagnosticsLabel(
        QStringLiteral("Has CGImage: ") + (hasImage ? QStringLiteral("true") : QStringLiteral("false")),
        diagnosticsColourStyle(hasImage ? QStringLiteral("green") : QStringLiteral("red"))));
    m_panel->addWidget(diagnosticsLabel(
        QStringLiteral("Has NSImage: ") + (hasPicture ? QStringLiteral("true") : QStringLiteral("false")),
        diagnosticsColourStyle(hasPicture ? QStringLiteral("green") : QStringLiteral("red"))));
    if (hasPicture)
        m_panel->addWidget(
            displayTestPicture(QStringLiteral("NSImage Display Test:"), feed.previewNSImage.get(), "green"));
    if (hasImage)
        m_panel->addWidget(displayTestPicture(
            QStringLiteral("CGImage Display Test:"), QPixmap::fromImage(feed.previewImage.get()), "blue"));
}

void CameraDisplayTest::showFeedList()
{
    m_panel->addWidget(diagnosticsLabel(
        QStringLiteral("No Camera Selected"), diagnosticsStyle::headline + QStringLiteral(" color: gray;")));
    const auto& feeds = m_cameraFeedManager.activeFeeds.get();
    m_panel->addWidget(diagnosticsLabel(QStringLiteral("Available Feeds: %1").arg(feeds.size())));
    for (const auto& feed : feeds) {
        auto* row = new QWidget;
        row->setAccessibleName(QString::fromStdString(feed->device().displayName));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->addWidget(new QLabel(QString::fromStdString(feed->device().displayName)));
        layout->addStretch(1);
        const auto& status = feed->connectionStatus.get();
        layout->addWidget(diagnosticsLabel(QString::fromStdString(status.displayText()),
            diagnosticsColourStyle(connectionStatusColour(status.color()))));
        auto* select = new QPushButton(QStringLiteral("Select"));
        select->setObjectName(QStringLiteral("selectFeedButton"));
        std::weak_ptr<devices::CameraFeed> chosen = feed;
        connect(select, &QPushButton::clicked, this, [this, chosen] {
            // On a later turn: the selection replaces this list, button included.
            QMetaObject::invokeMethod(
                this,
                [this, chosen] {
                    if (const auto feed = chosen.lock())
                        m_cameraFeedManager.selectFeedForLiveProduction(feed);
                },
                Qt::QueuedConnection);
        });
        layout->addWidget(select);
        m_panel->addWidget(row);
    }
}

} // namespace tessaroy::views
