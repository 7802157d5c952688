/*
 * Lists the stage's LED walls with the feed each one shows, rebuilding the card when the stage,
 * the feed manager, a wall's connection or a shown feed's status changes. build() picks out the
 * walls and makes a row for each; wallRow() asks shownFeed() for the running feed behind the
 * wall's stored id and chooses between a live badge and a Connect button. The panel connects
 * nothing itself: the button posts a notification that carries the wall.
 */
#include "Views/VirtualProduction/LEDWallStatusPanel.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/RoundedCard.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

namespace {

// `text` after a green dot `side` wide, `spacing` apart: what marks a running feed.
QWidget* dotted(QLabel* text, int side, int spacing)
{
    // The text label becomes a child of the new line. Its stretch of 1 gives it all the width
    // beside the dot.
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(dot(ScreenColors::green, side), 0, Qt::AlignVCenter);
    layout->addWidget(text, 1);
    return line;
}

} // namespace

// The stage and the feed manager are held by reference and have to outlive the panel.
LEDWallStatusPanel::LEDWallStatusPanel(
    studio::VirtualStudioManager& stage, devices::CameraFeedManager& feeds, QWidget* parent)
    : RebuildingPanel(parent)
    , m_stage(stage)
    , m_feeds(feeds)
{
    setObjectName(QStringLiteral("ledWallStatusPanel"));
    subscriptions() += stage.objectWillChange.connect(this, [this] { requestRebuild(); });
    subscriptions() += feeds.objectWillChange.connect(this, [this] { requestRebuild(); });
    // Fills the panel at once, without waiting for a first change. It comes after m_stage and
    // m_feeds are set, because build() reads both.
    rebuild();
}

void LEDWallStatusPanel::build(QVBoxLayout& column)
{
    // The walls are collected before any widget is made, because the header's count and the choice
    // of the empty state both need the full list.
    std::vector<std::shared_ptr<studio::StudioObject>> walls;
    for (const auto& object : m_stage.studioObjects.get()) {
        if (object->type.get() == studio::StudioTool::ledWall) {
            walls.push_back(object);
            // A wall's connection shows as soon as it changes.
            buildSubscriptions() += object->connectedCameraFeedID.didChange.connect(
                this, [this](const auto&) { requestRebuild(); });
        }
    }
    auto* card = new RoundedCard(8);
    column.addWidget(card);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->addWidget(symbolLabel("tv.and.hifispeaker.fill", ScreenColors::blue, 14));
    auto* title = new QLabel(tr("LED Wall Feeds"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 14px; font-weight: 600;"));
    headerRow->addWidget(title);
    headerRow->addStretch();
    QLabel* count = badge(QString::number(walls.size()), ScreenColors::blue,
        TahoeDesign::withOpacity(ScreenColors::blue, 0.2), 8, platform::font(platform::FontRole::caption2));
    count->setObjectName(QStringLiteral("ledWallCount"));
    // The badge shows a bare number, so assistive tools get a phrase: for three walls, "3 LED
    // wall(s)" if no translation supplies a proper plural. %n takes an int, hence the cast.
    count->setAccessibleName(tr("%n LED wall(s)", nullptr, static_cast<int>(walls.size())));
    headerRow->addWidget(count);
    card->addPart(header, TahoeDesign::withOpacity(Qt::black, 0.8));
    // Without walls the card ends here: a symbol and two centred lines follow the header, and no
    // scroll area is made.
    if (walls.empty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("ledWallEmptyState"));
        auto* lines = new QVBoxLayout(empty);
        lines->setContentsMargins(0, 16, 0, 16);
        lines->setSpacing(8);
        QLabel* symbol = symbolLabel("tv.slash", ScreenColors::secondaryText,
            QFontMetrics(platform::font(platform::FontRole::title2)).height());
        symbol->setObjectName(QStringLiteral("ledWallEmptySymbol"));
        lines->addWidget(symbol, 0, Qt::AlignHCenter);
        for (const auto& [text, role] : {std::pair {tr("No LED Walls"), platform::FontRole::caption},
                 std::pair {tr("Add LED walls to connect camera feeds"), platform::FontRole::caption2}}) {
            QLabel* line = panelText(text, ScreenColors::secondaryText, platform::font(role));
            line->setAlignment(Qt::AlignCenter);
            line->setWordWrap(true);
            lines->addWidget(line);
        }
        card->addPart(empty);
        return;
    }
    // The header stays put while a long list scrolls under it.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("ledWallList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(4);
    // The rows keep the order of the walls in studioObjects.
    for (const auto& wall : walls)
        rows->addWidget(wallRow(wall));
    // The list scrolls once it would grow beyond listMaximumHeight, so a stage with many walls
    // does not stretch the panel.
    QScrollArea* scroll = rowsScroll(list, "ledWallListScroll", tr("LED Walls"), listMaximumHeight);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    card->addPart(scroll);
}

// A row has three forms. With no feed it says "No feed connected" and offers Connect; with a feed
// that is not connected it names the device and its status in grey and also offers Connect; with a
// connected feed it turns green, carries the LIVE badge and has no button.
QWidget* LEDWallStatusPanel::wallRow(const std::shared_ptr<studio::StudioObject>& wall)
{
    // Live only while the feed it shows is running: a camera unplugged takes the badge with it.
    const std::shared_ptr<devices::CameraFeed> feed = shownFeed(*wall);
    // The null test has to come first: shownFeed() returns null for a wall without a running feed.
    const bool live
        = feed && feed->connectionStatus->kind == devices::CameraFeed::ConnectionStatus::Kind::connected;
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("ledWallRow"));
    row->setAccessibleName(wall->name.get());
    row->setStyleSheet(QStringLiteral("QFrame#ledWallRow { background: %1; border-radius: 6px; }")
                           .arg(live ? cssColor(TahoeDesign::withOpacity(ScreenColors::blue, 0.1))
                                     : QStringLiteral("transparent")));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(8);
    layout->addWidget(symbolLabel(
        live ? "tv.fill" : "tv", live ? ScreenColors::green : ScreenColors::secondaryText, 12, 16));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* name
        = oneLine(wall->name, ScreenColors::primaryText, platform::font(platform::FontRole::caption));
    name->setObjectName(QStringLiteral("ledWallName"));
    texts->addWidget(name);
    const QFont caption2 = platform::font(platform::FontRole::caption2);
    // Set in each of the branches below before its first use; a new branch has to set it too.
    QLabel* feedLine = nullptr;
    if (!feed) {
        feedLine = panelText(tr("No feed connected"), ScreenColors::secondaryText, caption2);
    } else {
        // A feed that is not live adds its status after the device name: a device "Cam A" with the
        // status text "Paused" would read "Cam A · Paused". A live one shows the name alone, as
        // the dot and the badge tell the rest.
        const QString device = QString::fromStdString(feed->device().displayName);
        feedLine = live ? oneLine(device, ScreenColors::green, caption2)
                        : oneLine(device + QStringLiteral(" · ")
                                + QString::fromStdString(feed->connectionStatus->displayText()),
                            ScreenColors::secondaryText, caption2);
    }
    feedLine->setObjectName(QStringLiteral("ledWallFeedLine"));
    if (live) {
        texts->addWidget(dotted(feedLine, 4, 4));
    } else {
        texts->addWidget(feedLine);
    }
    layout->addLayout(texts, 1);
    // Returning here leaves out the Connect button, so a wall with a live feed has none in this
    // panel.
    if (live) {
        QLabel* liveText = panelText(QStringLiteral("LIVE"), ScreenColors::green,
            platform::font(platform::FontRole::caption2, QFont::Bold));
        liveText->setObjectName(QStringLiteral("ledWallLiveText"));
        QWidget* liveBadge = dotted(liveText, 6, 2);
        liveBadge->setObjectName(QStringLiteral("ledWallLiveBadge"));
        layout->addWidget(liveBadge);
        return row;
    }
    auto* connectButton = new QPushButton(tr("Connect"));
    connectButton->setObjectName(QStringLiteral("ledWallConnectButton"));
    connectButton->setAccessibleName(tr("Connect %1").arg(wall->name.get()));
    connectButton->setCursor(Qt::PointingHandCursor);
    connectButton->setFont(caption2);
    connectButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 4px;"
                       " padding: 2px 6px; }")
            .arg(cssColor(ScreenColors::blue), cssColor(TahoeDesign::withOpacity(ScreenColors::blue, 0.2))));
    // The button must not keep a wall alive that has been removed from the stage; a click after
    // that does nothing.
    const std::weak_ptr<studio::StudioObject> weak = wall;
    connect(connectButton, &QPushButton::clicked, this, [weak] {
        // The notification carries a raw pointer. `alive` holds the wall until post() has
        // returned; a receiver that needs it for longer has to take its own share.
        if (const auto alive = weak.lock())
            platform::NotificationCenter::shared().post(
                platform::NotificationNames::showLEDWallCameraFeedModal, alive.get());
    });
    layout->addWidget(connectButton);
    return row;
}

// Finds the running feed behind a wall's stored id, or null. It also subscribes to that feed's
// status for the current build, so call it only while building and once per wall, as wallRow()
// does.
std::shared_ptr<devices::CameraFeed> LEDWallStatusPanel::shownFeed(const studio::StudioObject& wall)
{
    // This guard also protects the lookup below, which dereferences the optional id:
    // isDisplayingCameraFeed() must be true only when an id is set.
    if (!wall.isDisplayingCameraFeed())
        return nullptr;
    const auto& feeds = m_feeds.activeFeeds.get();
    const auto found = std::ranges::find_if(
        feeds, [&](const auto& each) { return each->id == *wall.connectedCameraFeedID.get(); });
    // A wall can still hold the id of a feed that is no longer active. It then counts as having no
    // feed, and the row offers Connect again.
    if (found == feeds.end())
        return nullptr;
    // Lets the row switch between live and not live when the feed's status changes, even though
    // the wall and its stored id stay the same.
    buildSubscriptions()
        += (*found)->connectionStatus.didChange.connect(this, [this](const auto&) { requestRebuild(); });
    return *found;
}

} // namespace tessaroy::views
