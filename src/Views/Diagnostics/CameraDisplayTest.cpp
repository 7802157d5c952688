/*
 * Shows either the feed selected for live production with its preview pictures, or a list of
 * active feeds to select from. Notices from the manager and from the selected feed request a
 * deferred refresh(), which compares the panel's current shape with the one it was built for. A
 * changed shape rebuilds the widgets; otherwise new figures are written into the existing labels.
 * The label pointers are therefore reset together with the widgets they point to.
 */
#include "Views/Diagnostics/CameraDisplayTest.h"

#include "Platform/Ui/FontRole.h"

#include "Devices/CameraFeedManager.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Fits the picture into 400 by 300 and keeps its proportions: 1920×1080 becomes 400×225. Smaller
// pictures are enlarged too, 160×120 to 400×300.
QPixmap displayTestScaled(const QPixmap& picture)
{
    return picture.scaled(400, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QWidget* displayTestPicture(const QString& caption, const QPixmap& picture, const QColor& borderColour)
{
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->addWidget(diagnosticsLabel(caption, diagnosticsStyle::caption), 0, Qt::AlignHCenter);
    auto* image = new QLabel;
    // The callers find the label again by this name to replace its picture later. Both picture
    // blocks use it, so the search has to start at the block and not at the whole view.
    image->setObjectName(QStringLiteral("displayTestImage"));
    image->setAccessibleName(caption);
    image->setPixmap(displayTestScaled(picture));
    image->setStyleSheet(QStringLiteral("border: 2px solid %1;").arg(borderColour.name()));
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
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    layout->addWidget(diagnosticsLabel(QStringLiteral("Camera Display Test"), diagnosticsStyle::title), 0,
        Qt::AlignHCenter);
    m_panel = new QVBoxLayout;
    layout->addLayout(m_panel);
    // The stretch below the panel keeps its content at the top, however short it is.
    layout->addStretch(1);
    m_managerSubscriptions
        += m_cameraFeedManager.objectWillChange.connect(this, [this] { m_refreshLater.request(); });
    // Draws the first state directly; the subscription above reports just later changes.
    refresh();
}

void CameraDisplayTest::refresh()
{
    const auto& selected = m_cameraFeedManager.selectedFeedForLiveProduction.get();
    // m_observedFeed shares ownership of the feed, so a new feed cannot turn up at the old one's
    // address and pass for it here.
    if (selected != m_observedFeed) {
        // The selected feed's figures change with every frame, more often than the manager tells.
        m_feedSubscriptions.clear();
        m_observedFeed = selected;
        if (selected)
            m_feedSubscriptions
                += selected->objectWillChange.connect(this, [this] { m_refreshLater.request(); });
    }
    // The panel is rebuilt only when what it holds changes; figures are written into its lines.
    const Shape shape = shapeNow();
    // Without a selection the list is rebuilt on each refresh, because its count and statuses are
    // written just while it is built. This also draws the first list, when the empty shape equals
    // the initial one.
    if (shape != m_shape || !selected) {
        // Stored before the rebuild, since showSelectedFeed() reads m_shape to decide which
        // pictures to create.
        m_shape = shape;
        // takeAt() hands over the layout item but leaves its widget alive under this view, so both
        // have to be deleted.
        while (QLayoutItem* item = m_panel->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The labels were deleted just now; the null pointers keep updateSelectedFeed() from
        // writing to them if the new shape has no pictures.
        m_lines = {};
        if (selected)
            showSelectedFeed(*selected);
        else
            showFeedList();
    }
    // Runs after a rebuild as well, because the status and frame labels are created empty.
    if (selected)
        updateSelectedFeed(*selected);
}

// Holds what decides which widgets exist: the feed, whether it has an image and whether it has a
// pixmap. The first frame turns a flag from false to true and causes one rebuild; later frames
// leave the shape equal and cost just an update.
CameraDisplayTest::Shape CameraDisplayTest::shapeNow() const
{
    const auto& selected = m_cameraFeedManager.selectedFeedForLiveProduction.get();
    if (!selected)
        return {};
    return {selected.get(), !selected->previewImage->isNull(), !selected->previewPixmap->isNull()};
}

// Builds the widgets for the current shape. The name, the formats and the two "Has" lines are
// written once here and stay until the next rebuild; status, frame count and pictures are kept in
// m_lines for later updates.
void CameraDisplayTest::showSelectedFeed(const devices::CameraFeed& feed)
{
    m_panel->setSpacing(16);
    m_panel->addWidget(diagnosticsLabel(QStringLiteral("Selected Feed: ")
                               + QString::fromStdString(feed.device().displayName),
                           diagnosticsStyle::headline),
        0, Qt::AlignHCenter);
    m_lines.status = diagnosticsLabel({});
    m_panel->addWidget(m_lines.status, 0, Qt::AlignHCenter);
    m_lines.frames = diagnosticsLabel({});
    // Digits of equal width keep the centred line from jittering as the count runs.
    m_lines.frames->setFont(platform::monospacedFont(platform::FontRole::body));
    m_lines.frames->setObjectName(QStringLiteral("displayTestFrameCount"));
    m_panel->addWidget(m_lines.frames, 0, Qt::AlignHCenter);
    QLabel* formats = diagnosticsLabel(cameraFormatsText(feed.deviceInfo.supportedFormats));
    formats->setWordWrap(true);
    formats->setAlignment(Qt::AlignHCenter);
    m_panel->addWidget(formats);
    m_panel->addWidget(diagnosticsLabel(QStringLiteral("Has QImage: ")
                               + (m_shape.hasImage ? QStringLiteral("true") : QStringLiteral("false")),
                           diagnosticsColourStyle(m_shape.hasImage ? TahoeDesign::SystemColors::green
                                                                   : TahoeDesign::SystemColors::red)),
        0, Qt::AlignHCenter);
    m_panel->addWidget(diagnosticsLabel(QStringLiteral("Has QPixmap: ")
                               + (m_shape.hasPicture ? QStringLiteral("true") : QStringLiteral("false")),
                           diagnosticsColourStyle(m_shape.hasPicture ? TahoeDesign::SystemColors::green
                                                                     : TahoeDesign::SystemColors::red)),
        0, Qt::AlignHCenter);
    if (m_shape.hasPicture) {
        // The pixmap is drawn as the feed holds it, while the second block converts the image
        // itself, so the two show separately whether each source can be drawn. The green and blue
        // borders tell them apart.
        QWidget* block = displayTestPicture(QStringLiteral("QPixmap Display Test:"), feed.previewPixmap.get(),
            TahoeDesign::SystemColors::green);
        m_lines.picture = block->findChild<QLabel*>(QStringLiteral("displayTestImage"));
        m_panel->addWidget(block);
    }
    if (m_shape.hasImage) {
        QWidget* block = displayTestPicture(QStringLiteral("QImage Display Test:"),
            QPixmap::fromImage(feed.previewImage.get()), TahoeDesign::SystemColors::blue);
        m_lines.image = block->findChild<QLabel*>(QStringLiteral("displayTestImage"));
        m_panel->addWidget(block);
    }
}

// Writes the changing figures into labels that showSelectedFeed() has made, so it must follow a
// build for the same feed.
void CameraDisplayTest::updateSelectedFeed(const devices::CameraFeed& feed)
{
    const auto& status = feed.connectionStatus.get();
    m_lines.status->setText(QStringLiteral("Status: ") + QString::fromStdString(status.displayText()));
    m_lines.status->setStyleSheet(diagnosticsColourStyle(connectionStatusColour(status.color())));
    m_lines.frames->setText(QStringLiteral("Frame Count: %1").arg(feed.frameCount.get()));
    // Set just when the panel was built with this picture. refresh() has compared the shape in the
    // same pass, so the preview exists whenever the label does.
    if (m_lines.picture)
        m_lines.picture->setPixmap(displayTestScaled(feed.previewPixmap.get()));
    if (m_lines.image)
        m_lines.image->setPixmap(displayTestScaled(QPixmap::fromImage(feed.previewImage.get())));
}

// Lists the active feeds as they are now. The rows are not updated in place; the next refresh
// without a selection replaces them.
void CameraDisplayTest::showFeedList()
{
    m_panel->setSpacing(12);
    m_panel->addWidget(
        diagnosticsLabel(QStringLiteral("No Camera Selected"), diagnosticsStyle::secondaryHeadline), 0,
        Qt::AlignHCenter);
    const auto& feeds = m_cameraFeedManager.activeFeeds.get();
    m_panel->addWidget(
        diagnosticsLabel(QStringLiteral("Available Feeds: %1").arg(feeds.size())), 0, Qt::AlignHCenter);
    for (const auto& feed : feeds) {
        auto* row = new QWidget;
        row->setAccessibleName(QString::fromStdString(feed->device().displayName));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(new QLabel(QString::fromStdString(feed->device().displayName)));
        layout->addStretch(1);
        const auto& status = feed->connectionStatus.get();
        layout->addWidget(diagnosticsLabel(QString::fromStdString(status.displayText()),
            diagnosticsColourStyle(connectionStatusColour(status.color()))));
        auto* select = new QPushButton(QStringLiteral("Select"));
        select->setObjectName(QStringLiteral("selectFeedButton"));
        // A weak reference, so a row does not keep a feed alive. If the feed has gone by the time
        // the queued call runs, lock() gives null and the press does nothing.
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
