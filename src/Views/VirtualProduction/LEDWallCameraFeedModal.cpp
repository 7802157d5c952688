/*
 * Rebuilds the whole modal from the wall and the feed manager when one of them changes, rather
 * than updating widgets in place. The constructor subscribes to both, and build() lays out a fixed
 * header, a scrolling middle of cards and a fixed button bar. Choosing or disconnecting a feed
 * reports through m_onFeedConnected and then leaves, while refreshing, detecting and starting run
 * as coroutines that may outlive the modal. Detection reaches back through a QPointer and a start
 * through the weak side of m_answering, so neither touches a modal that is gone. The feed manager
 * has to outlive the modal and the tasks still running on it.
 */
#include "Views/VirtualProduction/LEDWallCameraFeedModal.h"

#include "Views/Style/DarkScrollBar.h"
#include "Views/VirtualProduction/FeedThumbnail.h"
#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include "Devices/LegacyCameraDevice.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The modal does not grow with its content: the scroll area gets what the header and the button
// bar leave of the 700 px height.
constexpr QSize modalSize {600, 700};

// A button of the modal: its title in a text style at medium weight, `padding` around it on its
// background with corners of `radius`.
QPushButton* modalButton(const QString& title, const QColor& color, const QColor& background,
    const char* objectName, platform::FontRole role, QMargins padding = {8, 4, 8, 4}, int radius = 4)
{
    // The button has no parent yet; the layout it is added to gives it one, and with it an owner.
    auto* button = new QPushButton(title);
    button->setObjectName(QString::fromUtf8(objectName));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(platform::font(role, QFont::Medium));
    // The two colours fill %1 and %2, and each later arg() fills the lowest number left. Style
    // sheets list padding as top, right, bottom, left, while QMargins is built as left, top,
    // right, bottom, hence the order of the calls. The Disconnect button's {16, 8, 16, 8} becomes
    // "padding: 8px 16px 8px 16px".
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: %2; border: none; border-radius: %3px;"
        " padding: %4px %5px %6px %7px; } QPushButton:disabled { color: rgba(174, 174, 178, 0.6); }")
                              .arg(cssColor(color), cssColor(background))
                              .arg(radius)
                              .arg(padding.top())
                              .arg(padding.right())
                              .arg(padding.bottom())
                              .arg(padding.left()));
    return button;
}

// A group of the camera list: its subheading and rows, 8 apart.
QVBoxLayout* feedListGroup(QVBoxLayout* column, const QString& subheading)
{
    // The column takes ownership of the group. The caller gets it back only to append rows, which
    // then become children of the widget the column is installed on.
    auto* group = new QVBoxLayout;
    group->setSpacing(8);
    group->addWidget(panelText(subheading, ScreenColors::secondaryText,
        platform::font(platform::FontRole::callout, QFont::DemiBold)));
    column->addLayout(group);
    return group;
}

// The pixel height of one line in a text style. Symbols are given this size so that they match the
// text they stand beside.
int lineHeight(platform::FontRole role, QFont::Weight weight = QFont::Normal)
{
    return QFontMetrics(platform::font(role, weight)).height();
}

// Tasks nobody waits for: they run to their end even when the modal has closed.
void modalRun(QCoro::Task<void> task)
{
    // The context is qApp and not the modal, so nothing here hangs on the modal's life. The
    // callback is empty because each task delivers its own result.
    QCoro::connect(std::move(task), qApp, [] {});
}

// `show` is taken by value: the coroutine's frame then owns it, whereas a reference to the
// caller's temporary would dangle after the first suspension. `feeds` is a reference and has to
// stay valid until the detection ends.
QCoro::Task<void> modalDetectCameras(
    devices::CameraFeedManager& feeds, std::function<void(std::vector<std::string>)> show)
{
    show(co_await feeds.debugCameraDetection());
}

// `info`, `report` and `answering` are copies held in the coroutine's frame, so the start needs
// nothing from the modal once it is under way. `answering` must stay weak: a shared copy would
// keep the flag alive and the expiry test below could not fail.
QCoro::Task<void> modalStartFeed(devices::CameraFeedManager& feeds, devices::CameraDeviceInfo info,
    LEDWallCameraFeedModal::FeedChoice report, std::weak_ptr<bool> answering)
{
    const auto feed = co_await feeds.startFeed(std::move(info));
    // A null feed means that the start failed, and then nothing is reported. The token is tested
    // after the wait, not before it, because the operator may have left the modal while the camera
    // was starting. A report does not close the modal.
    if (feed && !answering.expired())
        report(feed->id);
}

} // namespace

// The wall is shared, so it lives as long as the modal shows it; `feeds` is only referenced.
LEDWallCameraFeedModal::LEDWallCameraFeedModal(std::shared_ptr<studio::StudioObject> ledWall,
    devices::CameraFeedManager& feeds, FeedChoice onFeedConnected, std::function<void()> onClose,
    QWidget* parent)
    : RebuildingPanel(parent)
    , m_ledWall(std::move(ledWall))
    , m_feeds(feeds)
    , m_onFeedConnected(std::move(onFeedConnected))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("ledWallCameraFeedModal"));
    setAccessibleName(tr("Connect Camera Feed"));
    setFixedSize(modalSize);
    // The rounded box from paintEvent leaves the corners of the square widget unpainted; this lets
    // what lies behind show there.
    setAttribute(Qt::WA_TranslucentBackground);
    const auto again = [this](const auto&) { requestRebuild(); };
    // These four subscriptions last as long as the modal. The connection status of single feeds is
    // followed from build() instead, since the set of feeds changes.
    subscriptions() += feeds.activeFeeds.didChange.connect(this, again);
    subscriptions() += feeds.discoveredCameraDevices.didChange.connect(this, again);
    subscriptions() += feeds.isDiscovering.didChange.connect(this, again);
    subscriptions() += feeds.lastDiscoveryError.didChange.connect(this, again);
    subscriptions() += m_ledWall->objectWillChange.connect(this, [this] { requestRebuild(); });
    // The first build has to come last, as build() reads m_ledWall and m_feeds. It also has to be
    // called from this constructor: while the base constructor runs, a virtual call does not reach
    // this class's build().
    rebuild();
}

void LEDWallCameraFeedModal::showEvent(QShowEvent* event)
{
    // Discovery starts on showing and not in the constructor, so a modal that is built but not
    // shown leaves the cameras alone. Its results arrive through the subscriptions.
    RebuildingPanel::showEvent(event);
    refreshCameraData();
}

void LEDWallCameraFeedModal::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The half pixel inset puts the outline's centre line on pixel centres, so a 1 px line stays
    // sharp and is not cut at the widget's edge: 600 px of width become 0.5 to 599.5.
    StudioToolsStyle::paintRoundedBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16,
        QColor(30, 30, 34, 245), QColor(142, 142, 147, 77));
}

// Runs for each rebuild and creates all widgets anew. State that must survive a rebuild therefore
// belongs in members, as m_cameraReport does.
void LEDWallCameraFeedModal::build(QVBoxLayout& column)
{
    // Subscribed again in each build, so that a feed started since the last one is followed too. A
    // status change alters the row's colour, its text and whether it can be clicked.
    for (const auto& feed : m_feeds.activeFeeds.get())
        buildSubscriptions()
            += feed->connectionStatus.didChange.connect(this, [this](const auto&) { requestRebuild(); });
    column.setSpacing(0);
    column.addWidget(header());
    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The second selector reaches through the viewport to the content widget. Without it the
    // content could paint its own background over the modal's box.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(24);
    stack->addWidget(wallInfo());
    stack->addWidget(debugInfo());
    stack->addWidget(cameraFeedList());
    // An empty report, before the first detection or after one that returned no lines, leaves out
    // the card altogether.
    if (!m_cameraReport.isEmpty())
        stack->addWidget(cameraReport());
    // The content is stretched to the viewport when it is shorter than it; this takes up the spare
    // height so that the cards stay at the top at their own size.
    stack->addStretch();
    scroll->setWidget(content);
    // The stretch factor of 1 gives the scroll area all the spare height, which keeps the button
    // bar at the bottom edge.
    column.addWidget(scroll, 1);
    column.addWidget(actionButtons());
}

QWidget* LEDWallCameraFeedModal::header()
{
    auto* header = new QWidget;
    header->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 0.05);"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(16);
    row->addWidget(symbolLabel("tv.and.hifispeaker.fill", ScreenColors::blue,
        QFontMetrics(platform::font(platform::FontRole::title2)).height()));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    QLabel* title = panelText(
        tr("Connect Camera Feed"), Qt::white, platform::font(platform::FontRole::title2, QFont::DemiBold));
    title->setObjectName(QStringLiteral("feedModalTitle"));
    titles->addWidget(title);
    titles->addWidget(panelText(tr("Display live camera feed on ") + m_ledWall->name.get(),
        ScreenColors::secondaryText, platform::font(platform::FontRole::caption)));
    row->addLayout(titles);
    row->addStretch();
    QPushButton* refresh
        = modalButton(tr("Refresh"), ScreenColors::blue, TahoeDesign::withOpacity(ScreenColors::blue, 0.2),
            "feedModalRefreshButton", platform::FontRole::caption);
    connect(refresh, &QPushButton::clicked, this, [this] { refreshCameraData(); });
    row->addWidget(refresh);
    // The empty QMargins drop the button's padding, so its text ends right at the header's 24 px
    // margin.
    QPushButton* cancel = modalButton(tr("Cancel"), ScreenColors::secondaryText, Qt::transparent,
        "feedModalHeaderCancelButton", platform::FontRole::body, QMargins());
    connect(cancel, &QPushButton::clicked, this, [this] { leave(); });
    row->addWidget(cancel);
    return header;
}

QWidget* LEDWallCameraFeedModal::wallInfo()
{
    // One flag colours both the card and the content line, so the two cannot disagree: green while
    // the wall displays a camera feed, grey otherwise.
    const bool live = m_ledWall->isDisplayingCameraFeed();
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("feedModalWallInfo"));
    card->setStyleSheet(QStringLiteral("QFrame#feedModalWallInfo { background: %1; border-radius: 8px; }")
                            .arg(cssColor(live ? TahoeDesign::withOpacity(ScreenColors::green, 0.1)
                                               : TahoeDesign::withOpacity(ScreenColors::gray, 0.15))));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(panelText(tr("LED Wall"), ScreenColors::secondaryText,
        platform::font(platform::FontRole::callout, QFont::DemiBold)));
    left->addWidget(
        panelText(m_ledWall->name, Qt::white, platform::font(platform::FontRole::title3, QFont::Medium)));
    const osg::Vec3d& at = m_ledWall->position;
    // asprintf writes a point as the decimal separator whatever the user's locale, with one
    // decimal: a wall at (1.5, 0, -3) reads "Position: (1.5, 0.0, -3.0)".
    QLabel* position = panelText(QString::asprintf("Position: (%.1f, %.1f, %.1f)", at.x(), at.y(), at.z()),
        ScreenColors::secondaryText, platform::monospacedFont(platform::FontRole::caption));
    // The family is appended to the label's present sheet; setting a new one would throw away the
    // declarations already there.
    position->setStyleSheet(position->styleSheet() + QStringLiteral(" font-family: monospace;"));
    left->addWidget(position);
    row->addLayout(left);
    row->addStretch();
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(panelText(tr("Current Content"), ScreenColors::secondaryText,
                         platform::font(platform::FontRole::callout, QFont::DemiBold)),
        0, Qt::AlignRight);
    const studio::LEDWallContentType content = m_ledWall->ledWallContentType;
    auto* contentRow = new QHBoxLayout;
    const QColor contentColor = live ? ScreenColors::green : ScreenColors::secondaryText;
    // constData() points into this array, so it has to stay alive until symbolLabel has returned.
    const QByteArray icon = studio::ledWallContentTypeIcon(content).toUtf8();
    contentRow->addWidget(symbolLabel(
        icon.constData(), contentColor, QFontMetrics(platform::font(platform::FontRole::callout)).height()));
    QLabel* contentName = panelText(studio::ledWallContentTypeName(content), contentColor,
        platform::font(platform::FontRole::callout, QFont::Medium));
    contentName->setObjectName(QStringLiteral("feedModalCurrentContent"));
    contentRow->addWidget(contentName);
    right->addLayout(contentRow);
    row->addLayout(right);
    return card;
}

QWidget* LEDWallCameraFeedModal::debugInfo()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("feedModalDebugInfo"));
    card->setStyleSheet(QStringLiteral("QFrame#feedModalDebugInfo { background: %1; border-radius: 6px; }")
                            .arg(cssColor(TahoeDesign::withOpacity(ScreenColors::orange, 0.1))));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addWidget(panelText(tr("Debug Info"), ScreenColors::orange,
        platform::font(platform::FontRole::callout, QFont::DemiBold)));
    auto* counts = new QHBoxLayout;
    counts->addWidget(panelText(tr("Available Devices: %1").arg(m_feeds.availableDevices().size()),
        ScreenColors::secondaryText, platform::font(platform::FontRole::caption)));
    counts->addStretch();
    counts->addWidget(panelText(tr("Active Feeds: %1").arg(m_feeds.activeFeeds->size()),
        ScreenColors::secondaryText, platform::font(platform::FontRole::caption)));
    column->addLayout(counts);
    if (m_feeds.isDiscovering)
        column->addWidget(panelText(
            tr("Discovering cameras..."), ScreenColors::blue, platform::font(platform::FontRole::caption2)));
    // The error is optional, and the line appears only when one is set. It is tested apart from
    // isDiscovering, so an error can stand below the discovery line while a new search runs.
    if (const auto& error = m_feeds.lastDiscoveryError.get()) {
        QLabel* line = panelText(tr("Error: ") + QString::fromStdString(*error), ScreenColors::red,
            platform::font(platform::FontRole::caption2));
        // Error texts can be of any length; wrapped, a long one grows downwards and does not widen
        // the content beyond the fixed modal.
        line->setWordWrap(true);
        column->addWidget(line);
    }
    return card;
}

// Two independent sections: the devices, or a notice when there are none, and below a divider the
// active feeds. The second depends only on activeFeeds, so running feeds stay selectable even
// while no device is listed.
QWidget* LEDWallCameraFeedModal::cameraFeedList()
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(panelText(
        tr("Camera Management"), Qt::white, platform::font(platform::FontRole::headline, QFont::Medium)));
    const auto& devices = m_feeds.availableDevices();
    if (devices.empty()) {
        QLabel* none = symbolLabel("camera.slash", ScreenColors::secondaryText,
            QFontMetrics(platform::font(platform::FontRole::largeTitle)).height());
        none->setObjectName(QStringLiteral("feedModalNoCamerasSymbol"));
        column->addWidget(none, 0, Qt::AlignHCenter);
        // Both entries must be pairs of the same type, QString and QFont, or the list's element
        // type cannot be deduced. That is why the font is built here and not just its role named.
        for (const auto& [text, font] : {std::pair {tr("No Camera Devices Found"),
                                             platform::font(platform::FontRole::headline, QFont::Medium)},
                 std::pair {tr("Make sure cameras are connected and permissions are granted."),
                     platform::font(platform::FontRole::caption)}}) {
            QLabel* line = panelText(text, ScreenColors::secondaryText, font);
            line->setAlignment(Qt::AlignCenter);
            line->setWordWrap(true);
            column->addWidget(line);
        }
    } else {
        QVBoxLayout* group = feedListGroup(column, tr("Available Camera Devices"));
        for (const auto& device : devices)
            group->addWidget(deviceRow(device));
    }
    if (!m_feeds.activeFeeds->empty()) {
        auto* divider = new QFrame;
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1;").arg(cssColor(TahoeDesign::withOpacity(Qt::white, 0.1))));
        column->addWidget(divider);
        QVBoxLayout* group = feedListGroup(column, tr("Active Camera Feeds"));
        for (const auto& feed : m_feeds.activeFeeds.get())
            group->addWidget(feedRow(feed));
    }
    return list;
}

QWidget* LEDWallCameraFeedModal::cameraReport()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("feedModalCameraReportCard"));
    card->setStyleSheet(QStringLiteral(
        "QFrame#feedModalCameraReportCard { background: rgba(255, 149, 0, 0.08); border-radius: 8px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    // The report is set in a fixed-width font, so columns in its lines keep their alignment.
    QLabel* report = panelText(
        m_cameraReport, ScreenColors::secondaryText, platform::monospacedFont(platform::FontRole::caption));
    report->setObjectName(QStringLiteral("feedModalCameraReport"));
    report->setAccessibleName(tr("Camera Detection Report"));
    report->setStyleSheet(report->styleSheet() + QStringLiteral(" font-family: monospace;"));
    // Lets the operator select the report and copy it elsewhere.
    report->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(report);
    return card;
}

QWidget* LEDWallCameraFeedModal::deviceRow(const devices::CameraDevice& device)
{
    // Feeds and devices are matched by deviceID, not by id. The feed's status does not count: one
    // that is active but not connected still marks its camera as taken, so the row offers no
    // second start.
    const bool hasFeed = std::ranges::any_of(m_feeds.activeFeeds.get(),
        [&](const auto& feed) { return feed->device().deviceID == device.deviceID; });
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("feedModalDeviceRow"));
    row->setStyleSheet(QStringLiteral(
        "QFrame#feedModalDeviceRow { background: rgba(142, 142, 147, 0.05); border-radius: 8px; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 8, 24, 8);
    layout->setSpacing(16);
    layout->addWidget(symbolLabel("video.circle.fill", ScreenColors::secondaryText,
        lineHeight(platform::FontRole::callout, QFont::Medium), 20));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = QString::fromStdString(device.displayName);
    texts->addWidget(panelText(name, Qt::white, platform::font(platform::FontRole::callout, QFont::Medium)));
    texts->addWidget(
        panelText(tr("Camera"), ScreenColors::secondaryText, platform::font(platform::FontRole::caption2)));
    texts->addWidget(panelText(
        tr("Connected"), ScreenColors::green, platform::font(platform::FontRole::caption2, QFont::Medium)));
    layout->addLayout(texts);
    layout->addStretch();
    // A camera with a feed gets the badge in place of the button. The feed itself is chosen from
    // its own row further down.
    if (hasFeed) {
        QLabel* active = badge(tr("Feed Active"), ScreenColors::green,
            TahoeDesign::withOpacity(ScreenColors::green, 0.2), 4,
            platform::font(platform::FontRole::caption, QFont::Medium));
        active->setObjectName(QStringLiteral("feedModalFeedActive"));
        active->setStyleSheet(active->styleSheet() + QStringLiteral(" padding: 4px 8px;"));
        layout->addWidget(active, 0, Qt::AlignVCenter);
        return row;
    }
    QPushButton* start = modalButton(tr("Start Feed"), Qt::white, ScreenColors::blue,
        "feedModalStartFeedButton", platform::FontRole::caption);
    start->setAccessibleName(tr("Start Feed for %1").arg(name));
    // The device is captured by value: the list it comes from may have changed by the time of the
    // click, and a reference into it could dangle.
    connect(start, &QPushButton::clicked, this, [this, device] { startDeviceFeed(device); });
    layout->addWidget(start, 0, Qt::AlignVCenter);
    return row;
}

// The whole row is one button with a layout inside it. It is enabled only while the feed is
// connected, and a click reports the feed and closes the modal.
QWidget* LEDWallCameraFeedModal::feedRow(const std::shared_ptr<devices::CameraFeed>& feed)
{
    using Kind = devices::CameraFeed::ConnectionStatus::Kind;
    // Compares an optional id with a plain one: a wall without a connected feed holds no value,
    // which equals no id, so no row is marked as current.
    const bool current = m_ledWall->connectedCameraFeedID.get() == feed->id;
    const bool live = feed->connectionStatus->kind == Kind::connected;
    const QString name = QString::fromStdString(feed->device().displayName);
    auto* row = new QPushButton;
    row->setObjectName(QStringLiteral("feedModalFeedRow"));
    row->setAccessibleName(name);
    row->setEnabled(live);
    row->setCursor(Qt::PointingHandCursor);
    // A QPushButton takes its size hint from its own text and icon and not from a layout inside
    // it, so the height is set by hand: the thumbnail's 45 plus margins of 16 above and below make
    // 77. A change to either needs a new sum.
    row->setMinimumHeight(77);
    const QColor tint = current ? ScreenColors::green : ScreenColors::blue;
    // The wall's present feed stands out by a 10 % green fill with a full green border; the others
    // get a 5 % blue fill and a 30 % blue border.
    row->setStyleSheet(QStringLiteral(
        "QPushButton#feedModalFeedRow { background: %1; border: 1px solid %2; border-radius: 8px; }")
                           .arg(cssColor(TahoeDesign::withOpacity(tint, current ? 0.1 : 0.05)),
                               cssColor(current ? tint : TahoeDesign::withOpacity(tint, 0.3))));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    auto* thumbnail = new FeedThumbnail(feed, {80, 45});
    thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(thumbnail);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(panelText(name, Qt::white, platform::font(platform::FontRole::body, QFont::Medium)));
    auto* kind = new QHBoxLayout;
    kind->setSpacing(8);
    const int kindSide = lineHeight(platform::FontRole::caption, QFont::Medium);
    kind->addWidget(symbolLabel("video.fill", ScreenColors::secondaryText, kindSide, kindSide));
    kind->addWidget(
        panelText(tr("Camera"), ScreenColors::secondaryText, platform::font(platform::FontRole::caption)));
    kind->addStretch();
    texts->addLayout(kind);
    layout->addLayout(texts);
    layout->addStretch();
    auto* status = new QVBoxLayout;
    status->setSpacing(8);
    const QColor statusColor = connectionStatusColor(feed->connectionStatus->color());
    auto* statusLine = new QHBoxLayout;
    statusLine->setSpacing(8);
    QLabel* statusDot = dot(statusColor, 8);
    statusDot->setObjectName(QStringLiteral("feedModalStatusDot"));
    statusLine->addWidget(statusDot);
    statusLine->addWidget(panelText(QString::fromStdString(feed->connectionStatus->displayText()),
        statusColor, platform::font(platform::FontRole::caption2, QFont::Medium)));
    status->addLayout(statusLine);
    // addLayout takes no alignment, so it is set afterwards. setAlignment only finds a layout that
    // has already been added, which fixes the order of these two lines.
    status->setAlignment(statusLine, Qt::AlignRight);
    status->addWidget(
        current ? badge(tr("Connected"), ScreenColors::green) : badge(tr("Select"), ScreenColors::blue), 0,
        Qt::AlignRight);
    layout->addLayout(status);
    // Passes mouse events through to the button, so that the row reacts as one piece wherever it
    // is clicked. The search covers nested children, but only those already parented to the row,
    // so it has to follow the last addLayout.
    for (QWidget* child : row->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A feed that cannot be chosen is drawn whole at 60 %; it shows no live frames to redraw.
    if (!live) {
        auto* dimmed = new QGraphicsOpacityEffect(row);
        dimmed->setOpacity(0.6);
        row->setGraphicsEffect(dimmed);
    }
    // The handler takes no share in the feed, so the row's connection does not prolong its life.
    // If the feed is gone by the time of the click, nothing is reported and the modal stays open.
    // The locked pointer keeps it valid throughout connectFeed.
    const std::weak_ptr<devices::CameraFeed> weak = feed;
    connect(row, &QPushButton::clicked, this, [this, weak] {
        if (const auto alive = weak.lock())
            connectFeed(*alive);
    });
    return row;
}

QWidget* LEDWallCameraFeedModal::actionButtons()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    // Disconnect is offered only while there is a feed to take off; the wall's objectWillChange
    // subscription brings the button in or out.
    if (m_ledWall->isDisplayingCameraFeed()) {
        QPushButton* disconnect = modalButton(tr("Disconnect"), ScreenColors::red,
            TahoeDesign::withOpacity(ScreenColors::red, 0.2), "feedModalDisconnectButton",
            platform::FontRole::body, {16, 8, 16, 8}, 6);
        setButtonSymbol(disconnect, "multiply.circle", lineHeight(platform::FontRole::callout, QFont::Medium),
            ScreenColors::red, 8);
        connect(disconnect, &QPushButton::clicked, this, [this] { disconnectFeed(); });
        row->addWidget(disconnect);
    }
    row->addStretch();
    QPushButton* cancel = modalButton(tr("Cancel"), ScreenColors::secondaryText, Qt::transparent,
        "feedModalCancelButton", platform::FontRole::body);
    connect(cancel, &QPushButton::clicked, this, [this] { leave(); });
    row->addWidget(cancel);
    QPushButton* debug = modalButton(tr("Debug Cameras"), ScreenColors::orange, Qt::transparent,
        "feedModalDebugButton", platform::FontRole::body);
    connect(debug, &QPushButton::clicked, this, [this] { debugCameras(); });
    row->addWidget(debug);
    return bar;
}

void LEDWallCameraFeedModal::refreshCameraData()
{
    // Nothing is returned here: the devices, the progress and any error show up through the
    // observables the constructor subscribed to.
    modalRun(m_feeds.forceRefreshDevices());
}

void LEDWallCameraFeedModal::debugCameras()
{
    // The figures also go to the console; here they stay in view until the next run.
    modalRun(modalDetectCameras(m_feeds, [modal = QPointer(this)](const std::vector<std::string>& lines) {
        // Detection may finish after the modal has been destroyed; the QPointer is null by then
        // and the result is dropped.
        if (!modal)
            return;
        QStringList shown;
        for (const std::string& line : lines)
            shown << QString::fromStdString(line);
        // Replaces the last report, one detection line per text line: "a" and "b" become "a", a
        // line break and "b".
        modal->m_cameraReport = shown.join(u'\n');
        // m_cameraReport is a plain string that announces no change, so the rebuild has to be
        // requested by hand.
        modal->requestRebuild();
    }));
}

void LEDWallCameraFeedModal::disconnectFeed()
{
    // No value stands for "show no feed". The report comes before leave(), because the host may
    // destroy the modal while closing it.
    m_onFeedConnected(std::nullopt);
    leave();
}

void LEDWallCameraFeedModal::connectFeed(const devices::CameraFeed& feed)
{
    m_onFeedConnected(feed.id);
    leave();
}

void LEDWallCameraFeedModal::leave()
{
    // Dropped before the host is told: a host that only hides the modal would otherwise keep the
    // token alive, and a feed still starting would connect after all. The token is not made again,
    // so starts report nothing from here on.
    m_answering.reset();
    // Has to stay the last statement, here and in the callers, since the modal may no longer exist
    // when it returns.
    m_onClose();
}

void LEDWallCameraFeedModal::startDeviceFeed(const devices::CameraDevice& device)
{
    // The record serves only to convert the device into the CameraDeviceInfo that startFeed takes;
    // the display name and the deviceID each fill two of its fields. It may go out of scope at
    // once, as the coroutine owns its `info`.
    const devices::LegacyCameraDevice record {
        device.id, device.deviceID, device.displayName, device.displayName, device.deviceID, "Unknown", true};
    // The decision reaches the host only while the modal is still open.
    modalRun(modalStartFeed(m_feeds, record.asCameraDeviceInfo(), m_onFeedConnected, m_answering));
}

} // namespace tessaroy::views
