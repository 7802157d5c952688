/*
 * Keeps a grid of tiles in step with the window's media list and passes a chosen tile's file to
 * the switcher. A change of the list runs rebuild(), which replaces the whole set of tiles and
 * shows either the grid or the empty state. A tile calls back into select(), which loads the file
 * at once and schedules a later announceChange(). The timer handles are kept in m_notices, so the
 * destructor can still give the notices that have not fired.
 */
#include "Views/Main/MediaSourceView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/PreviewProgramManager.h"
#include "Views/Hub/AdaptiveGridLayout.h"
#include "Views/Main/MainWindowState.h"
#include "Views/Shell/LiquidGlassButton.h"
#include "Views/Style/DarkScrollBar.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QLabel* secondaryLabel(const QString& text, platform::FontRole role)
{
    auto* label = new QLabel(text);
    label->setFont(platform::font(role));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TahoeDesign::Colors::secondaryText);
    label->setPalette(palette);
    return label;
}

} // namespace

MediaSourceView::MediaSourceView(MainWindowState& state, production::UnifiedProductionManager& production,
    production::LayerStackManager& layers, MainWindowFactory factory, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_production(production)
    , m_layers(layers)
    , m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("mediaSourceView"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(secondaryLabel(tr("Media Library"), platform::FontRole::caption));
    header->addStretch();
    auto* add = new QPushButton;
    add->setIcon(QIcon(platform::SymbolIcon::tinted(
        "plus.circle", add->iconSize(), TahoeDesign::SystemColors::blue, devicePixelRatioF())));
    add->setObjectName(QStringLiteral("addMediaButton"));
    add->setToolTip(tr("Import Media"));
    add->setAccessibleName(tr("Import Media"));
    add->setFlat(true);
    // Only raises the request flag; the grid is redrawn when mediaFiles changes, not by this
    // click.
    connect(add, &QPushButton::clicked, this, [this] { m_state.showingFilePicker = true; });
    header->addWidget(add);
    column->addLayout(header);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("mediaEmptyState"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(16);
    empty->addStretch();
    auto* folder = new QLabel;
    const int folderSide = platform::font(platform::FontRole::largeTitle).pixelSize();
    folder->setPixmap(platform::SymbolIcon::tinted("folder.badge.plus", QSize(folderSide, folderSide),
        TahoeDesign::Colors::secondaryText, devicePixelRatioF()));
    folder->setAlignment(Qt::AlignCenter);
    empty->addWidget(folder);
    auto* none = secondaryLabel(tr("No Media Files"), platform::FontRole::headline);
    none->setAlignment(Qt::AlignCenter);
    empty->addWidget(none);
    auto* addFiles = new LiquidGlassButton(
        tr("Add Files"), TahoeDesign::Colors::accent, LiquidGlassButton::ButtonSize::medium);
    addFiles->setObjectName(QStringLiteral("addFilesButton"));
    connect(addFiles, &QPushButton::clicked, this, [this] { m_state.showingFilePicker = true; });
    empty->addWidget(addFiles, 0, Qt::AlignHCenter);
    empty->addStretch();
    column->addWidget(m_empty, 1);

    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("mediaGridScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The tiles sit on the pane's own glass, as the other tabs' contents do.
    scroll->viewport()->setAutoFillBackground(false);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("mediaGrid"));
    auto* grid = new AdaptiveGridLayout(100, 12, 12, m_grid);
    grid->setContentsMargins(8, 0, 8, 0);
    scroll->setWidget(m_grid);
    // Has to come after setWidget(), which turns the widget's background filling on.
    m_grid->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // The subscription covers later changes; the direct call after it draws the list the window
    // already holds.
    m_subscriptions += m_state.mediaFiles.didChange.connect(this, [this](const auto&) { rebuild(); });
    rebuild();
}

void MediaSourceView::rebuild()
{
    for (QWidget* tile : std::as_const(m_tiles)) {
        // Hidden at once: the deletion waits for the event loop.
        tile->hide();
        // Deferred deletion also lets a tile that is still handling its own event finish first.
        tile->deleteLater();
    }
    m_tiles.clear();
    const QList<media::MediaFile>& files = m_state.mediaFiles.get();
    m_empty->setVisible(files.isEmpty());
    m_scroll->setVisible(!files.isEmpty());
    for (const media::MediaFile& file : files) {
        QWidget* tile = m_factory.makeMediaTile(
            m_production, m_layers, file, [this](const media::MediaFile& chosen) { select(chosen); });
        // A file the factory makes no tile for is skipped, so positions in tiles() can differ from
        // those in the list: with no tile for the second of three files, tiles()[1] shows the
        // third file.
        if (!tile)
            continue;
        m_grid->layout()->addWidget(tile);
        m_tiles.append(tile);
    }
}

MediaSourceView::~MediaSourceView()
{
    // A notice cut short by leaving the tab is still given.
    for (const platform::TimerHandle& notice : m_notices) {
        // Leaving 40 ms after a selection finds its timer still active, so the change is announced
        // here instead of being lost.
        if (notice.isActive())
            announceChange();
    }
}

void MediaSourceView::select(const media::MediaFile& file)
{
    // With studio mode off the switcher sends it straight to program.
    m_production.previewProgramManager().loadToPreview(production::ContentSource::media(file));
    // Drops the handles that have already fired, so the vector does not grow with each selection.
    // Active ones stay, and no selection cancels an earlier one: selections at 0 and 60 ms
    // announce at about 100 and 160 ms.
    std::erase_if(m_notices, [](const platform::TimerHandle& notice) { return !notice.isActive(); });
    m_notices.push_back(m_factory.scheduler->scheduleOnce(settleDelay, [this] { announceChange(); }));
}

// Also runs from the destructor, while the view is being torn down, so it uses the production and
// none of the view's widgets.
void MediaSourceView::announceChange()
{
    m_production.previewProgramManager().objectWillChange.emit();
    m_production.objectWillChange.emit();
}

} // namespace tessaroy::views
