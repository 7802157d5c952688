/*
 * Builds a fixed page once in the constructor and afterwards changes only its card grid. Two
 * inputs drive the grid: a change of the manager's feed list, which replaces every card, and a
 * resize, which replaces the cards only when another number of columns fits and otherwise just
 * adjusts their widths. Both paths share columns_, which rebuild() sets before it places cards and
 * sizeColumns() then relies on. The refresh button does not touch the grid itself; its effect
 * comes back through the feed list.
 */
#include "Views/Switcher/CameraSelectionView.h"

#include "Devices/CameraFeedManager.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Style/TahoeDesign.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

namespace {

constexpr int minimumCardWidth = 150;
constexpr int maximumCardWidth = 200;
constexpr int cardSpacing = 16;

// The label has no parent yet; it gets one when its layout becomes part of a widget's layout, so
// each caller must add it to one.
QLabel* label(const QString& text, platform::FontRole role)
{
    auto* made = new QLabel(text);
    made->setFont(platform::font(role));
    return made;
}

QFrame* selectionDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

// The stretch comes last in the row, so whatever the caller appends (the count badge, the refresh
// button) is pushed to the right edge. The caller must add the returned row to a layout, which
// then owns it.
QHBoxLayout* sectionHeader(const char* symbol, const QColor& tint, const QString& title)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* icon = new QLabel;
    // pixelSize() is -1 for a font sized in points, so the headline font has to be sized in pixels
    // for the icon to get a valid side.
    const int side = platform::font(platform::FontRole::headline).pixelSize();
    icon->setPixmap(platform::SymbolIcon::tinted(symbol, QSize(side, side), tint, icon->devicePixelRatioF()));
    icon->setFixedSize(side, side);
    row->addWidget(icon);
    row->addWidget(label(title, platform::FontRole::headline));
    row->addStretch();
    return row;
}

// The count badge and the refresh button: caption text padded 8 by 4 on their colour at 0.2, rounded 12.
// A style sheet draws square corners for a radius over half the height, so a lower badge is a capsule.
QString tintedCapsule(const QColor& colour)
{
    // With a caption height of 14 the badge is 14 + 8 = 22 high, so the radius is min(12, 11) =
    // 11; from a height of 24 on it stays 12.
    const int height = QFontMetrics(platform::font(platform::FontRole::caption)).height() + 2 * 4;
    return QStringLiteral("background: %1; border: none; border-radius: %2px; padding: 4px 8px;")
        .arg(TahoeDesign::withOpacity(colour, 0.2).name(QColor::HexArgb))
        .arg(std::min(12, height / 2));
}

} // namespace

// The widgets made in the initialiser list have no parent at first; they become children of this
// view once their layouts hang under the page layout. grid_ must be declared before gridLayout_,
// which is constructed on it.
CameraSelectionView::CameraSelectionView(
    production::UnifiedProductionManager& productionManager, QWidget* parent)
    : QWidget(parent)
    , productionManager_(productionManager)
    , count_(label({}, platform::FontRole::caption))
    , noFeeds_(label(tr("No active camera feeds"), platform::FontRole::body))
    , grid_(new QWidget)
    , gridLayout_(new QGridLayout(grid_))
    , refresh_(new QPushButton(tr("Refresh")))
{
    setObjectName(QStringLiteral("cameraSelectionView"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(24);
    QFont bold = platform::font(platform::FontRole::largeTitle);
    bold.setBold(true);
    auto* title = label(tr("Camera Selection"), platform::FontRole::largeTitle);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    page->addWidget(title);
    page->addWidget(selectionDivider());

    auto* active = new QVBoxLayout;
    active->setSpacing(16);
    auto* activeHeader
        = sectionHeader("video.circle.fill", TahoeDesign::SystemColors::green, tr("Active Camera Feeds"));
    count_->setStyleSheet(tintedCapsule(TahoeDesign::SystemColors::green));
    activeHeader->addWidget(count_);
    active->addLayout(activeHeader);
    noFeeds_->setForegroundRole(QPalette::PlaceholderText);
    active->addWidget(noFeeds_);
    gridLayout_->setContentsMargins(0, 0, 0, 0);
    gridLayout_->setHorizontalSpacing(cardSpacing);
    gridLayout_->setVerticalSpacing(cardSpacing);
    active->addWidget(grid_, 0, Qt::AlignHCenter);
    page->addLayout(active);
    page->addWidget(selectionDivider());

    auto* available = new QVBoxLayout;
    available->setSpacing(16);
    auto* availableHeader
        = sectionHeader("camera.circle", TahoeDesign::SystemColors::blue, tr("Available Cameras"));
    refresh_->setAccessibleName(refresh_->text());
    refresh_->setFont(platform::font(platform::FontRole::caption));
    refresh_->setStyleSheet(tintedCapsule(TahoeDesign::SystemColors::blue));
    availableHeader->addWidget(refresh_);
    available->addLayout(availableHeader);
    auto* note = label(tr("Camera devices will be loaded asynchronously"), platform::FontRole::body);
    note->setForegroundRole(QPalette::PlaceholderText);
    available->addWidget(note);
    page->addLayout(available);
    page->addStretch();

    // Each press starts a refresh of its own; the button stays enabled.
    connect(refresh_, &QPushButton::clicked, this, [this] {
        // Nothing is left to do on completion: feeds that the refresh starts arrive through the
        // activeFeeds subscription below.
        QCoro::connect(productionManager_.cameraFeedManager().forceRefreshDevices(), this, [] {});
    });
    subscriptions_ += productionManager_.cameraFeedManager().activeFeeds.didChange.connect(
        this, [this](const auto&) { rebuild(); });
    // Shows the feeds that are already running. The view may not have its final width yet;
    // resizeEvent() corrects the columns when it does.
    rebuild();
}

QList<CameraFeedItem*> CameraSelectionView::cards() const
{
    QList<CameraFeedItem*> shown;
    // Layout order is the order in which rebuild() added the cards, so the result follows the feed
    // list.
    for (int at = 0; at < gridLayout_->count(); ++at)
        if (auto* card = qobject_cast<CameraFeedItem*>(gridLayout_->itemAt(at)->widget()))
            shown << card;
    return shown;
}

void CameraSelectionView::rebuild()
{
    // cards() returns a list of its own, which matters because deleting a widget also removes its
    // item from the layout and would shift the indexes of a direct walk. Deleting at once, not
    // later, leaves the grid empty before new cards take the same cells.
    const QList<CameraFeedItem*> old = cards();
    for (CameraFeedItem* card : old)
        delete card;
    const auto& feeds = productionManager_.cameraFeedManager().activeFeeds.get();
    count_->setText(QString::number(feeds.size()));
    noFeeds_->setVisible(feeds.empty());
    grid_->setVisible(!feeds.empty());
    // Must come before the loop, which divides by columns_; columnsFor() never returns less than
    // 1.
    columns_ = columnsFor(gridWidthOffered());
    int index = 0;
    for (const auto& feed : feeds)
        if (feed) {
            // index advances only for feeds that get a card, so a null entry leaves no hole. With
            // 4 columns the sixth card has index 5 and lands in row 1, column 1.
            gridLayout_->addWidget(new CameraFeedItem(feed), index / columns_, index % columns_);
            ++index;
        }
    sizeColumns();
}

int CameraSelectionView::gridWidthOffered() const
{
    const QMargins margins = layout()->contentsMargins();
    return width() - margins.left() - margins.right();
}

int CameraSelectionView::columnsFor(int widthOffered)
{
    // n columns need 150n + 16(n - 1), so adding one spacing to the width lets a plain division
    // count them: 768 gives 784 / 166 = 4. A width too small for one card, even a negative one,
    // still yields 1.
    return std::max(1, (widthOffered + cardSpacing) / (minimumCardWidth + cardSpacing));
}

void CameraSelectionView::sizeColumns()
{
    // As many columns of at least 150 as fit, each sharing the width up to 200, the grid centred.
    const int offered = gridWidthOffered();
    // For 768 and 4 columns this is (768 - 48) / 4 = 180. The cap matters when few columns fit: a
    // width of 300 holds one column, which stops at 200. The lower bound keeps the width positive
    // when the margins use up the view.
    const int column = std::clamp((offered - cardSpacing * (columns_ - 1)) / columns_, 1, maximumCardWidth);
    for (CameraFeedItem* card : cards())
        card->setFixedWidth(column);
    // A QGridLayout keeps its column count and minimum widths after its items are gone, so columns
    // left from a wider layout are set back to 0.
    for (int at = 0, count = std::max(columns_, gridLayout_->columnCount()); at < count; ++at)
        gridLayout_->setColumnMinimumWidth(at, at < columns_ ? column : 0);
    grid_->setFixedWidth(columns_ * column + cardSpacing * (columns_ - 1));
}

void CameraSelectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cell positions depend on the column count, so only a new count needs new cards; within the
    // same count the existing ones are kept and resized.
    if (columnsFor(gridWidthOffered()) != columns_)
        rebuild();
    else
        sizeColumns();
}

} // namespace tessaroy::views
