/*
 * Builds the switcher pane once in the constructor, then keeps it current from signals: a source
 * change refreshes that bus's block, a recording change redraws the badge, and a resize, the
 * studio mode switch or a drawer change ends in fitMonitors. That method works out one size for
 * both monitors and fixes it on their boxes. Widgets inside the blocks are mostly not members but
 * looked up by object name, so makeBlock and the lookups must agree on those names and on the
 * order of items in the block's layouts.
 */
#include "Views/Main/PreviewProgramCenterView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/PreviewProgramManager.h"
#include "Views/Main/RatioFitBox.h"
#include "Views/Multiview/MultiviewDrawerSlot.h"
#include "Views/Shell/LiquidGlassButton.h"
#include "Views/Shell/StatusIndicatorLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

// The prefix of the object names inside a block, as in "previewMonitorBox" or
// "programTransportHolder". fitMonitors and the constructor spell some of these names out in full,
// so a changed prefix must be changed there too.
QString busName(bool isPreview)
{
    return isPreview ? QStringLiteral("preview") : QStringLiteral("program");
}

// Lets the layout go on reserving the widget's space while it is hidden. sizePolicy() returns a
// copy, so the changed policy has to be set back on the widget.
void keepRoomWhenHidden(QWidget& widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

const production::ContentSource& busSource(production::PreviewProgramManager& switcher, bool isPreview)
{
    return isPreview ? switcher.previewSource.get() : switcher.programSource.get();
}

} // namespace

// Rounds to whole seconds before splitting, so the seconds field cannot show 60: 59.5 becomes 60
// and gives "01:00". 3725.5 becomes 3726, which is 1 hour, 2 minutes and 6 seconds, and gives
// "1:02:06". NaN and infinity count as 0.
QString PreviewProgramCenterView::formatElapsed(double seconds)
{
    const qint64 total = std::isfinite(seconds) ? qint64(std::llround(seconds)) : 0;
    const qint64 s = total % 60;
    const qint64 hours = total / 3600;
    const qint64 m = total / 60 - hours * 60;
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (hours < 1)
        return two(m) + u':' + two(s);
    return QString::number(hours) + u':' + two(m) + u':' + two(s);
}

PreviewProgramCenterView::PreviewProgramCenterView(production::UnifiedProductionManager& production,
    production::RecordingServiceInterface& recordingService, MainWindowFactory factory, QWidget* parent)
    : QWidget(parent)
    , m_production(production)
    , m_recording(recordingService)
    , m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("previewProgramCenter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_monitors = new QBoxLayout(QBoxLayout::LeftToRight);
    m_monitors->setSpacing(12);
    m_previewBlock = makeBlock(true);
    m_programBlock = makeBlock(false);
    m_monitors->addStretch(1);
    m_monitors->addWidget(m_previewBlock);
    m_monitors->addWidget(m_programBlock);
    m_monitors->addStretch(1);
    // The monitors, the drawer and the control bar stay together, centred in the pane's height; the
    // monitors are sized to take what the rest leaves over (see fitMonitors).
    column->addStretch(1);
    // Adding the layout to the installed column makes this widget the parent of both blocks. The
    // findChild calls below and in fitMonitors find the boxes only after that.
    column->addLayout(m_monitors);

    auto* bar = new QWidget;
    m_controlBar = bar;
    bar->setObjectName(QStringLiteral("switcherControlBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 8 + 12, 20, 8 + 12);
    row->setSpacing(20);
    m_multiview = new LiquidGlassButton(
        QString(), TahoeDesign::Colors::virtualStudio, LiquidGlassButton::ButtonSize::large);
    m_multiview->setObjectName(QStringLiteral("multiviewToggle"));
    m_multiview->setIcon(QIcon(platform::SymbolIcon::tinted("rectangle.grid.3x2", m_multiview->iconSize(),
        LiquidGlassButton::labelColor(true), m_multiview->devicePixelRatioF())));
    connect(m_multiview, &QPushButton::clicked, this, [this] { toggleMultiview(); });
    row->addWidget(m_multiview);
    row->addStretch();
    m_take = new LiquidGlassButton(
        tr("TAKE"), TahoeDesign::Colors::program, LiquidGlassButton::ButtonSize::large);
    m_take->setObjectName(QStringLiteral("takeButton"));
    connect(m_take, &QPushButton::clicked, this, [this] { take(); });
    row->addWidget(m_take);
    m_auto = new LiquidGlassButton(
        tr("AUTO"), TahoeDesign::Colors::virtualStudio, LiquidGlassButton::ButtonSize::large);
    m_auto->setObjectName(QStringLiteral("autoButton"));
    connect(m_auto, &QPushButton::clicked, this, [this] { autoTransition(); });
    row->addWidget(m_auto);
    row->addStretch();
    column->addWidget(bar);
    column->addStretch(1);

    m_badge = new QLabel;
    m_badge->setObjectName(QStringLiteral("recordingBadge"));
    QFont badgeFont = platform::font(platform::FontRole::caption2);
    badgeFont.setBold(true);
    m_badge->setFont(badgeFont);
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: %1; border-radius: 6px; padding: 6px 10px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::red, 0.85).name(QColor::HexArgb)));
    // The badge is created without a parent; the box adopts it here and places it over the
    // picture's corner.
    findChild<RatioFitBox*>(QStringLiteral("programMonitorBox"))->setCornerOverlay(m_badge);

    production::PreviewProgramManager& switcher = m_production.previewProgramManager();
    // TAKE and AUTO depend only on whether the preview is empty, so this slot refreshes the
    // buttons and the program's does not.
    m_subscriptions += switcher.previewSource.didChange.connect(this, [this](const auto&) {
        refreshBlock(true);
        refreshButtons();
    });
    m_subscriptions
        += switcher.programSource.didChange.connect(this, [this](const auto&) { refreshBlock(false); });
    // Visibility is set first because fitMonitors counts the visible blocks: with the preview
    // hidden, the program monitor is sized for the whole area.
    m_subscriptions += switcher.studioModeEnabled.didChange.connect(this, [this](bool enabled) {
        m_previewBlock->setVisible(enabled);
        fitMonitors();
    });
    m_subscriptions
        += m_recording.isRecording.didChange.connect(this, [this](const auto&) { refreshBadge(); });
    m_subscriptions += m_recording.elapsed.didChange.connect(this, [this](const auto&) { refreshBadge(); });
    m_subscriptions += m_recording.outputURL.didChange.connect(this, [this](const auto&) { refreshBadge(); });
    // The slots above answer later changes, so the starting state is applied here once by hand.
    // Both refreshBlock calls also create the first transport bars, whose height fitMonitors then
    // measures.
    m_previewBlock->setVisible(switcher.studioModeEnabled);
    refreshBlock(true);
    refreshBlock(false);
    refreshButtons();
    refreshBadge();
    m_multiview->setText(tr("Multiview ▸"));
    // Its own floor, so the monitors' fitted size never holds the window at a size it once had.
    setMinimumSize(240, 360);
    fitMonitors();
}

// Divides the area into one cell per block, takes off the chrome and fits the ratio into what
// remains. With an area of 1000x600, two blocks, spacing 12, block chrome 60 and 16:9, side by
// side gives cells of 494x540 and a monitor of 494x278; stacked gives cells of 1000x234 and a
// monitor of 416x234.
QSize PreviewProgramCenterView::monitorSize(const MonitorRoom& room)
{
    const int blocks = std::max(1, room.blocks);
    QSize cell = room.stacked
        ? QSize(room.area.width(), (room.area.height() - (blocks - 1) * room.spacing) / blocks)
        : QSize((room.area.width() - (blocks - 1) * room.spacing) / blocks, room.area.height());
    cell -= QSize(room.besideChrome, room.blockChrome);
    // A small pane can leave a cell tiny or even negative once the chrome is taken off; the floor
    // gives the fit a usable rectangle.
    cell = cell.expandedTo(minimumMonitor);
    // The second floor matters for other ratios: a square canvas in a 160x90 cell fits as 90x90
    // and is widened to 160x90. The box then centres the picture inside that size.
    return RatioFitBox::fitted(QRect(QPoint(0, 0), cell), room.ratio).size().expandedTo(minimumMonitor);
}

// Compares three arrangements by the monitor size each would give: side by side, stacked with the
// transport under the monitor, and stacked with the transport beside it. It then applies the
// winner's directions and size. It needs both blocks, the control bar and the first transport bars
// to exist. The program block's measurements stand for both blocks.
void PreviewProgramCenterView::fitMonitors()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    const QMargins margins = column->contentsMargins();
    // Header, transport room and the block's spacing: the same in both blocks, whatever they show.
    const QWidget* transport = findChild<QWidget*>(QStringLiteral("programTransportHolder"));
    const int blockSpacing = m_programBlock->layout()->spacing();
    // Item 0 of a block's column is its header and item 1 the body with monitor and transport, in
    // the order makeBlock adds them.
    const int headerRoom = m_programBlock->layout()->itemAt(0)->sizeHint().height() + blockSpacing;
    MonitorRoom room;
    room.area = QSize(width() - margins.left() - margins.right(),
        height() - margins.top() - margins.bottom() - m_controlBar->sizeHint().height() - column->spacing());
    // isVisibleTo tells whether the block would show once this view does. isVisible would be false
    // for both blocks during the constructor's call, before the window is up.
    room.blocks = m_previewBlock->isVisibleTo(this) ? 2 : 1;
    room.spacing = m_monitors->spacing();
    room.blockChrome = headerRoom + transport->sizeHint().height() + blockSpacing;
    room.ratio = findChild<RatioFitBox*>(QStringLiteral("programMonitorBox"))->aspectRatio();
    MonitorRoom besideRoom = room;
    // With the transport beside the monitor, only the header still costs height, while the bar's
    // least width plus the spacing costs width.
    besideRoom.blockChrome = headerRoom;
    besideRoom.besideChrome = transport->minimumSizeHint().width() + blockSpacing;
    // The drawer's own height, taken at once when it opens or is dragged, while it slides.
    auto* slot = qobject_cast<MultiviewDrawerSlot*>(m_drawer.data());
    const bool drawerOpen = slot ? slot->showsDrawer() : m_drawer && m_drawer->isVisibleTo(this);
    // Stays 0 while the drawer is closed; when open it includes one more column spacing, as the
    // drawer is one more item in the column.
    int drawerHeight = 0;
    if (drawerOpen)
        drawerHeight = (slot ? int(slot->viewModel().drawerHeight.get()) : m_drawer->sizeHint().height())
            + column->spacing();

    // Stacked below the compact width, unless the open drawer leaves side by side the larger; else
    // whichever way gives the larger monitors.
    const auto arranged = [&](MonitorRoom candidate, bool stacked) {
        candidate.stacked = stacked;
        // The size without the drawer sets the floor: if that is 640x360 and the drawer would
        // leave 240x135, the result is 320x180.
        const QSize full = monitorSize(candidate);
        candidate.area.rheight() -= drawerHeight;
        // The open drawer takes its height from the monitors, but never more than half of them.
        return monitorSize(candidate).expandedTo(full / 2);
    };
    const QSize sideBySide = arranged(room, false);
    const QSize stackedUnder = arranged(room, true);
    const QSize stackedBeside = arranged(besideRoom, true);
    // Beside only where the monitor is as tall as the bar.
    const bool beside = stackedBeside.width() > stackedUnder.width()
        && stackedBeside.height() >= transport->sizeHint().height();
    const QSize stacked = beside ? stackedBeside : stackedUnder;
    // Widths alone can be compared because the candidates share one ratio. On a tie side by side
    // wins, unless the pane is compact with the drawer closed.
    const bool compact = (isCompact(width()) && !drawerOpen) || stacked.width() > sideBySide.width();
    const QSize size = compact ? stacked : sideBySide;
    if (compact != m_compact) {
        m_compact = compact;
        m_monitors->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
    // Turns each block's body, item 1 of its column, so that the transport sits beside or under
    // the monitor. Side by side blocks go back to having it under.
    for (QWidget* block : {m_previewBlock, m_programBlock})
        static_cast<QBoxLayout*>(block->layout()->itemAt(1)->layout())
            ->setDirection(compact && beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Both boxes get the same fixed size, the hidden preview's included, so the layout cannot
    // stretch one of them away from the other.
    for (const QString& name : {QStringLiteral("previewMonitorBox"), QStringLiteral("programMonitorBox")})
        findChild<RatioFitBox*>(name)->setFixedSize(size);
}

// Builds a bus's header, monitor box and empty transport holder, and returns the block without a
// parent; adding it to the pane's layout gives it one. The bar itself is left to refreshBlock,
// which knows the source.
QWidget* PreviewProgramCenterView::makeBlock(bool isPreview)
{
    const QString bus = busName(isPreview);
    const QColor colour = isPreview ? TahoeDesign::Colors::preview : TahoeDesign::Colors::program;
    auto* block = new QWidget;
    block->setObjectName(bus + QStringLiteral("Block"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    auto* label = new StatusIndicatorLabel(isPreview ? tr("PREVIEW") : tr("PROGRAM"), {colour, true});
    label->setObjectName(bus + QStringLiteral("Label"));
    QFont labelFont = platform::font(platform::FontRole::caption);
    labelFont.setBold(true);
    label->setFont(labelFont);
    // On the bus colour's chip, the text is the one that reads on that tint (yellow on a yellow tint
    // does not).
    const QColor tint = TahoeDesign::withOpacity(colour, 0.2);
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; padding: 2px 6px; }")
            .arg(TahoeDesign::textOn(TahoeDesign::over(tint, palette().color(QPalette::Window))).name()));
    header->addWidget(label);
    header->addStretch();
    auto* name = new QLabel;
    name->setObjectName(bus + QStringLiteral("FileName"));
    name->setTextFormat(Qt::PlainText);
    name->setFont(platform::font(platform::FontRole::caption2));
    // A bus without a file name keeps the header's height, so its monitor does not move.
    keepRoomWhenHidden(*name);
    header->addWidget(name);
    column->addLayout(header);

    // The factory may lack this function or return null. An empty widget then stands in, so the
    // box and all sizing work the same.
    QWidget* monitor = m_factory.makeMonitor ? m_factory.makeMonitor(m_production, isPreview) : nullptr;
    if (!monitor)
        monitor = new QWidget;
    auto* box = new RatioFitBox(monitor);
    box->setObjectName(bus + QStringLiteral("MonitorBox"));
    box->setAccessibleName(isPreview ? tr("Preview Monitor") : tr("Program Monitor"));
    // The monitor shows the bus's composited canvas, whatever the source's own shape.
    const QSize canvas
        = (isPreview ? m_production.previewCompositor() : m_production.programCompositor()).canvasSize();
    // The casts avoid integer division, which would turn 1920 / 1080 into 1. A canvas with a
    // height of 0 gives infinity or NaN, which the box replaces with 16:9.
    box->setAspectRatio(double(canvas.width()) / double(canvas.height()));
    box->setMonitorFrame({colour, 12, 0.4, true});
    // The monitor and its transport, one under the other or side by side (see fitMonitors).
    auto* body = new QBoxLayout(QBoxLayout::TopToBottom);
    body->setSpacing(column->spacing());
    body->addWidget(box, 0, Qt::AlignCenter);

    // Both blocks hold a transport bar, shown only for a video or sound file; its room is always kept,
    // so neither monitor changes size when a clip comes or goes.
    auto* transport = new QWidget;
    transport->setObjectName(bus + QStringLiteral("TransportHolder"));
    auto* holder = new QVBoxLayout(transport);
    holder->setContentsMargins(8, 4, 8, 4);
    body->addWidget(transport, 0, Qt::AlignVCenter);
    column->addLayout(body);
    return block;
}

// Brings one bus's file name and transport bar in line with its source. The first call makes a bar
// even when no media is loaded, from an empty MediaFile, and then hides it: the hidden bar keeps
// the room that the monitors' size is reckoned with.
void PreviewProgramCenterView::refreshBlock(bool isPreview)
{
    production::PreviewProgramManager& switcher = m_production.previewProgramManager();
    const QString bus = busName(isPreview);
    const production::ContentSource& source = busSource(switcher, isPreview);
    const auto* media = source.asMedia();
    auto* name = findChild<QLabel*>(bus + QStringLiteral("FileName"));
    name->setText(media ? media->file.name : QString());
    name->setVisible(media != nullptr);

    auto* transport = findChild<QWidget*>(bus + QStringLiteral("TransportHolder"));
    // Media other than an image gets a visible transport; an empty bus or a source that is not
    // media does not.
    const bool wantsTransport = media && media->file.fileType != media::MediaFileType::image;
    // A bar is made afresh for each file it plays, so nothing of a seek gesture carries over.
    QWidget* bar = transport->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || (wantsTransport && transport->property("sourceID").toString() != source.id())) {
        // deleteLater waits for the event loop, so the old bar is hidden and detached at once.
        // Otherwise it would keep its place in the layout and the next lookup could still find it.
        if (bar) {
            bar->hide();
            bar->setParent(nullptr);
            bar->deleteLater();
        }
        bar = m_factory.makeMediaTransport
            ? m_factory.makeMediaTransport(switcher, isPreview, media ? media->file : media::MediaFile {})
            : nullptr;
        // Without a bar the holder stays empty and its sourceID untouched, so the next refresh
        // tries again.
        if (!bar)
            return;
        keepRoomWhenHidden(*bar);
        transport->layout()->addWidget(bar);
    }
    // Remembers which source the bar was made for. An image or an empty bus clears the mark but
    // leaves the hidden bar in place, so when a clip returns the ids differ and it gets a new bar.
    transport->setProperty("sourceID", wantsTransport ? source.id() : QString());
    bar->setVisible(wantsTransport);
}

// The accent turns grey together with the disabled state, so both calls must follow the same test.
void PreviewProgramCenterView::refreshButtons()
{
    const bool empty = m_production.previewProgramManager().previewSource->isNone();
    m_take->setEnabled(!empty);
    m_auto->setEnabled(!empty);
    m_take->setAccentColor(empty ? TahoeDesign::SystemColors::gray : TahoeDesign::Colors::program);
    m_auto->setAccentColor(empty ? TahoeDesign::SystemColors::gray : TahoeDesign::Colors::virtualStudio);
}

// Runs on changes of the recording flag, the elapsed time and the output file. The tooltip shows
// the file's name, or a general word while there is no URL.
void PreviewProgramCenterView::refreshBadge()
{
    m_badge->setVisible(m_recording.isRecording);
    m_badge->setText(QStringLiteral("● ") + tr("REC ") + formatElapsed(m_recording.elapsed));
    const auto& url = m_recording.outputURL.get();
    m_badge->setToolTip(url ? QFileInfo(url->path()).fileName() : tr("Recording"));
    m_badge->adjustSize();
    // Passing the same badge again neither deletes nor reparents it; it only makes the box place
    // it anew. That is needed because a longer text, as from "59:59" to "1:00:00", widens a label
    // that is anchored at its right edge.
    if (auto* box = findChild<RatioFitBox*>(QStringLiteral("programMonitorBox")))
        box->setCornerOverlay(m_badge);
    m_badge->setVisible(m_recording.isRecording);
}

// The drawer is made on the first click and reused after that. If the factory gives none, m_drawer
// stays null and the next click asks again.
void PreviewProgramCenterView::toggleMultiview()
{
    if (!m_drawer && m_factory.makeMultiviewDrawer) {
        m_drawer = m_factory.makeMultiviewDrawer(m_production);
        if (m_drawer)
            static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_monitors) + 1, m_drawer);
        // The multiview's model holds whether it is open; the drawer shows itself while it is.
        if (auto* slot = qobject_cast<MultiviewDrawerSlot*>(m_drawer)) {
            // Connected only when the drawer is made, so repeated clicks do not stack up
            // connections. The button's arrow follows the slot's signal rather than the click,
            // which keeps it right when the drawer is opened or closed elsewhere.
            connect(slot, &MultiviewDrawerSlot::openChanged, this, [this](bool open) {
                m_multiview->setText(open ? tr("Multiview ▾") : tr("Multiview ▸"));
                fitMonitors();
            });
            m_subscriptions
                += slot->viewModel().drawerHeight.didChange.connect(this, [this](double) { fitMonitors(); });
        }
    }
    if (auto* slot = qobject_cast<MultiviewDrawerSlot*>(m_drawer))
        slot->toggleOpen();
    fitMonitors();
}

void PreviewProgramCenterView::take()
{
    m_production.previewProgramManager().take();
}

void PreviewProgramCenterView::autoTransition()
{
    m_production.previewProgramManager().autoTransition();
}

// The constructor's fit ran before the pane had its place in a window; this one follows each size
// it is really given.
void PreviewProgramCenterView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitMonitors();
}

} // namespace tessaroy::views
