/*
 * Builds a fixed column of header, bus blocks, crossfader and source strips once, then keeps it in
 * step with the switcher through refresh(). Controls write to the switcher and do not touch the
 * labels or the button colours; those change when an announcement brings the next refresh. The
 * camera strip is rebuilt directly from the feed list's own signal, while the virtual-camera strip
 * is compared on each refresh. Transport rows are the one part of the column created and deleted
 * later, as media enters or leaves a bus.
 */
#include "Views/Switcher/VJPreviewProgramPane.h"

#include "Devices/CameraFeed.h"
#include "Devices/CameraFeedManager.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/PreviewProgramManager.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/Switcher/VJMediaPlaybackControls.h"
#include "Views/Switcher/VJPreviewMonitor.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

namespace {

constexpr int crossfaderSteps = 1000;

// The label has no parent until a layout adopts it. The colour is pasted into a style sheet, so
// "gray" works as well as "#rrggbb"; an empty one keeps the palette's text colour.
QLabel* text(const QString& content, platform::FontRole role, bool bold = false, const QString& colour = {})
{
    auto* label = new QLabel(content);
    QFont font = platform::font(role);
    font.setBold(bold);
    label->setFont(font);
    if (!colour.isEmpty())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}

QPushButton* switchButton(const QString& title)
{
    auto* button = new QPushButton(title);
    QFont font = platform::font(platform::FontRole::caption);
    font.setBold(true);
    button->setFont(font);
    button->setAccessibleName(title);
    return button;
}

// name() without a format drops the alpha, so the fill comes out opaque.
QString buttonStyle(const QColor& fill)
{
    return QStringLiteral(
        "QPushButton { color: white; background: %1; border-radius: 4px; padding: 4px 12px; }"
        "QPushButton:disabled { color: rgba(255, 255, 255, 120); }")
        .arg(fill.name());
}

// True for still images as well, since they are media sources too; such a bus also gets a
// transport row.
bool holdsMedia(const production::ContentSource& source)
{
    return source.asMedia() != nullptr;
}

} // namespace

VJPreviewProgramPane::VJPreviewProgramPane(production::UnifiedProductionManager& productionManager,
    platform::Scheduler& scheduler, QWidget* parent, video::DisplayLinkHub& displayLink)
    : QWidget(parent)
    , productionManager_(productionManager)
    , scheduler_(scheduler)
    , displayLink_(displayLink)
    , column_(new QVBoxLayout(this))
    , take_(switchButton(QStringLiteral("TAKE")))
    , auto_(switchButton(QStringLiteral("AUTO")))
    , crossfadeBlock_(new QWidget)
    , crossfadeReadout_(text({}, platform::FontRole::caption2, false, TahoeDesign::SystemColors::blue.name()))
    , crossfader_(new QSlider(Qt::Horizontal))
    , cameraRow_(new QHBoxLayout)
    , virtualCameraRow_(new QHBoxLayout)
    , refreshSoon_(this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("vjPreviewProgramPane"));
    setAttribute(Qt::WA_StyledBackground);
    // HexArgb keeps the 0.1 opacity in the colour's name; the default format would lose it and
    // paint solid gray.
    setStyleSheet(
        QStringLiteral("#vjPreviewProgramPane { background: %1; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(text(QStringLiteral("Preview/Program"), platform::FontRole::headline));
    header->addStretch();
    take_->setStyleSheet(buttonStyle(TahoeDesign::SystemColors::red));
    header->addWidget(take_);
    header->addWidget(auto_);
    column_->addLayout(header);
    connect(take_, &QPushButton::clicked, this, [this] { switcher().take(); });
    connect(auto_, &QPushButton::clicked, this, [this] { switcher().transition(2.0); });

    // busBlock() stores the new name label in the member passed to it, and refresh() writes to
    // that label, so both blocks must exist before the first refresh. Only the preview block is
    // kept in a member, because only that one is hidden and shown.
    previewBlock_ = busBlock(true, previewName_);
    column_->addWidget(previewBlock_);
    column_->addWidget(busBlock(false, programName_));

    // The layout sits on a widget of its own so that refresh() can hide the readout and the slider
    // with one call.
    auto* fade = new QVBoxLayout(crossfadeBlock_);
    fade->setContentsMargins(0, 0, 0, 0);
    fade->setSpacing(4);
    auto* readout = new QHBoxLayout;
    readout->addWidget(text(QStringLiteral("CROSSFADE"), platform::FontRole::caption2, true));
    readout->addStretch();
    readout->addWidget(crossfadeReadout_);
    fade->addLayout(readout);
    auto* slider = new QHBoxLayout;
    slider->addWidget(text(
        QStringLiteral("PGM"), platform::FontRole::caption2, false, TahoeDesign::Colors::program.name()));
    crossfader_->setObjectName(QStringLiteral("crossfader"));
    crossfader_->setAccessibleName(tr("Crossfader"));
    crossfader_->setRange(0, crossfaderSteps);
    slider->addWidget(crossfader_, 1);
    slider->addWidget(text(
        QStringLiteral("PVW"), platform::FontRole::caption2, false, TahoeDesign::Colors::preview.name()));
    fade->addLayout(slider);
    column_->addWidget(crossfadeBlock_);
    // Runs for user input only, as refresh() blocks this signal while it moves the slider. The
    // cast matters: 250 / 1000 in integers would be 0 instead of 0.25.
    connect(crossfader_, &QSlider::valueChanged, this,
        [this](int value) { switcher().crossfaderValue = double(value) / crossfaderSteps; });

    auto* sources = new QVBoxLayout;
    sources->setSpacing(6);
    sources->addWidget(
        text(QStringLiteral("Sources"), platform::FontRole::caption2, true, QStringLiteral("gray")));
    cameraStrip_ = sourceStrip(cameraRow_);
    sources->addWidget(cameraStrip_);
    virtualCameraStrip_ = sourceStrip(virtualCameraRow_);
    sources->addWidget(virtualCameraStrip_);
    auto* library = new QVBoxLayout;
    library->setSpacing(8);
    library->addWidget(
        text(QStringLiteral("Media Library"), platform::FontRole::caption, false, QStringLiteral("gray")));
    library->addWidget(text(QStringLiteral("Media files managed by ContentView"),
        platform::FontRole::caption2, false, QStringLiteral("gray")));
    sources->addLayout(library);
    column_->addLayout(sources);

    devices::CameraFeedManager& feeds = productionManager_.cameraFeedManager();
    subscriptions_
        += feeds.activeFeeds.didChange.connect(this, [this](const auto&) { rebuildCameraStrip(); });
    subscriptions_ += switcher().objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    subscriptions_ += productionManager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    // refresh() does not touch the camera strip, so it needs this first fill. Both calls come
    // after the strips have joined the column: showing a strip that still had no parent would open
    // it as a window.
    rebuildCameraStrip();
    refresh();
}

// Wraps the row in a scroll area without visible bars and hands the row's ownership to the content
// widget. The caller keeps its pointer to the row to refill it later.
QWidget* VJPreviewProgramPane::sourceStrip(QHBoxLayout* row)
{
    auto* strip = new QScrollArea;
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFrameShape(QFrame::NoFrame);
    // Lets the content widget follow the size of the row as buttons are added and removed.
    strip->setWidgetResizable(true);
    strip->setFixedHeight(44);
    auto* content = new QWidget;
    content->setLayout(row);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(4);
    // Qt wants the content to have its layout before this call; the scroll area owns the content
    // afterwards.
    strip->setWidget(content);
    return strip;
}

production::PreviewProgramManager& VJPreviewProgramPane::switcher() const
{
    return productionManager_.previewProgramManager();
}

QString VJPreviewProgramPane::crossfadePercent(double value)
{
    // The fraction is cut, not rounded: 0.29 * 100 is 28.999999999999996 as a double. NaN and
    // infinity read "0%", since converting them to an integer is undefined.
    const double percent = value * 100.0;
    return QString::number(std::isfinite(percent) ? static_cast<long long>(percent) : 0) + u'%';
}

QWidget* VJPreviewProgramPane::busBlock(bool isPreview, QLabel*& name)
{
    auto* block = new QWidget;
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    const QColor tint = isPreview ? TahoeDesign::Colors::preview : TahoeDesign::Colors::program;
    auto* labels = new QHBoxLayout;
    labels->addWidget(text(isPreview ? QStringLiteral("PREVIEW") : QStringLiteral("PROGRAM"),
        platform::FontRole::caption2, true, tint.name()));
    labels->addStretch();
    name = text({}, platform::FontRole::caption2, false, QStringLiteral("gray"));
    labels->addWidget(name);
    rows->addLayout(labels);
    // The monitor is a child of the block, so it disappears with it when studio mode is switched
    // off.
    auto* monitor = new VJPreviewMonitor(
        switcher(), productionManager_.effectManager(), isPreview, scheduler_, block, displayLink_);
    monitor->setFixedHeight(80);
    monitor->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: 6px;").arg(tint.name()));
    rows->addWidget(monitor);
    return block;
}

QToolButton* VJPreviewProgramPane::sourceButton(
    const production::ContentSource& source, const QString& label, const char* icon)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("sourceButton"));
    button->setText(label);
    button->setAccessibleName(label);
    // The symbol at the caption size, blue as the label.
    const int side = QFontMetrics(platform::font(platform::FontRole::caption)).height();
    button->setIconSize(QSize(side, side));
    button->setIcon(QIcon(platform::SymbolIcon::tinted(
        icon, button->iconSize(), TahoeDesign::SystemColors::blue, button->devicePixelRatioF())));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(60, 40);
    button->setFont(platform::font(platform::FontRole::caption2));
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; background: %2; border-radius: 4px; }")
            .arg(TahoeDesign::SystemColors::blue.name(),
                TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.2).name(QColor::HexArgb)));
    // A press opens the menu straight away; the button has no click action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership, so the button is made the menu's parent. Deleting the
    // button in a strip rebuild then removes the menu and its actions too.
    auto* menu = new QMenu(button);
    // The source is captured by value because the parameter may refer to a temporary, as it does
    // in both strip rebuilds, and the menu is used long after that has gone.
    menu->addAction(tr("Load to Preview"), this, [this, source] { switcher().loadToPreview(source); });
    menu->addAction(tr("Load to Program"), this, [this, source] { switcher().loadToProgram(source); });
    button->setMenu(menu);
    return button;
}

QList<QToolButton*> VJPreviewProgramPane::buttonsOf(const QHBoxLayout* row)
{
    QList<QToolButton*> buttons;
    // The stretch at the end of a row has a null widget, which the cast turns into null, so it is
    // skipped.
    for (int at = 0; at < row->count(); ++at)
        if (auto* button = qobject_cast<QToolButton*>(row->itemAt(at)->widget()))
            buttons << button;
    return buttons;
}

void VJPreviewProgramPane::rebuildCameraStrip()
{
    // takeAt() only detaches the item, so the button and its layout item are both deleted here.
    // The stretch has no widget, and deleting null does nothing. Taking index 0 repeatedly ends
    // when the row is empty.
    while (QLayoutItem* item = cameraRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& feeds = productionManager_.cameraFeedManager().activeFeeds.get();
    for (const auto& feed : feeds)
        if (feed)
            cameraRow_->addWidget(sourceButton(production::ContentSource::camera(feed),
                QString::fromStdString(feed->device().displayName), "camera.fill"));
    // Takes up the spare width, so the buttons stay together at the left.
    cameraRow_->addStretch();
    // No feeds, no empty scroll area.
    cameraStrip_->setVisible(!feeds.empty());
}

void VJPreviewProgramPane::rebuildVirtualCameraStrip()
{
    const auto& cameras = productionManager_.availableVirtualCameras();
    std::vector<QUuid> ids;
    for (const auto& camera : cameras)
        ids.push_back(camera->id);
    // With no cameras at the start, both lists are empty and equal, yet the strip still has to be
    // hidden once; the count check lets that first call through. Afterwards the row holds at least
    // its stretch, so the IDs alone decide.
    if (ids == shownVirtualCameras_ && virtualCameraRow_->count() > 0)
        return;
    shownVirtualCameras_ = std::move(ids);
    // Destroys the old buttons together with their menus, which is why an unchanged list returns
    // above.
    while (QLayoutItem* item = virtualCameraRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& camera : cameras)
        virtualCameraRow_->addWidget(
            sourceButton(production::ContentSource::virtualCamera(camera), camera->name.get(), "video.3d"));
    virtualCameraRow_->addStretch();
    virtualCameraStrip_->setVisible(!cameras.empty());
}

// Creates or deletes one transport row so that it exists exactly while its bus holds media. The
// pointer is passed by reference because the member itself must change. An index of -1 appends to
// the column.
void VJPreviewProgramPane::placeTransport(VJMediaPlaybackControls*& transport, bool isPreview, int index)
{
    const production::ContentSource& source
        = isPreview ? switcher().previewSource.get() : switcher().programSource.get();
    if (holdsMedia(source) == (transport != nullptr))
        return;
    if (transport) {
        // Getting here with a row means that the media has left the bus. Deleting the widget also
        // takes it out of the column, and the null pointer lets a later call create a new one.
        delete transport;
        transport = nullptr;
        return;
    }
    transport = new VJMediaPlaybackControls(switcher(), isPreview, this);
    column_->insertWidget(index, transport);
}

void VJPreviewProgramPane::refresh()
{
    rebuildVirtualCameraStrip();
    production::PreviewProgramManager& bus = switcher();
    const bool studioMode = bus.studioModeEnabled.get();
    previewBlock_->setVisible(studioMode);
    crossfadeBlock_->setVisible(studioMode);
    previewName_->setText(bus.previewSourceDisplayName());
    programName_->setText(bus.programSourceDisplayName());
    // AUTO needs a source on the preview bus to go to, so it is disabled while there is none.
    auto_->setEnabled(!bus.previewSource->isNone());
    auto_->setStyleSheet(buttonStyle(
        bus.isTransitioning.get() ? TahoeDesign::SystemColors::orange : TahoeDesign::SystemColors::blue));
    crossfadeReadout_->setText(crossfadePercent(bus.crossfaderValue.get()));
    {
        // Without the blocker, setValue() would send the rounded position back to the switcher:
        // 0.1234 becomes step 123 and would be written back as 0.123.
        const QSignalBlocker blocker(crossfader_);
        crossfader_->setValue(int(std::lround(bus.crossfaderValue.get() * crossfaderSteps)));
    }
    // The preview row above the program row, both at the end.
    placeTransport(programTransport_, false, -1);
    // The program row comes first so that its index is known here. With five items in the column
    // it is appended at 5; the preview row is then inserted at 5 and pushes it to 6. Without a
    // program row the preview row is appended, and a program row added later lands below it.
    placeTransport(previewTransport_, true, programTransport_ ? column_->indexOf(programTransport_) : -1);
}

} // namespace tessaroy::views
