#include "Views/StudioEditing/VisibleObjectBrowser.h"

#include "Views/StudioEditing/ObjectCard.h"
#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Time/QtScheduler.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Studio/StudioAssets.h"
#include "Views/Style/DarkScrollBar.h"
#include "Views/Style/TahoeDesign.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

namespace {

constexpr VisibleObjectBrowser::ObjectCategory browserCategories[] {VisibleObjectBrowser::ObjectCategory::all,
    VisibleObjectBrowser::ObjectCategory::ledWalls, VisibleObjectBrowser::ObjectCategory::cameras,
    VisibleObjectBrowser::ObjectCategory::lighting, VisibleObjectBrowser::ObjectCategory::setPieces,
    VisibleObjectBrowser::ObjectCategory::staging};
constexpr int browserSpacing = 12;

template<typename Asset>
void browserAppend(std::vector<const studio::StudioAsset*>& assets, const std::vector<Asset>& catalog)
{
    for (const Asset& asset : catalog)
        assets.push_back(&asset);
}

QWidget* browserBand(QLayout* content, double blackOpacity)
{
    auto* band = new QWidget;
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, static_cast<float>(blackOpacity)));
    palette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(palette);
    band->setLayout(content);
    return band;
}

} // namespace

QString VisibleObjectBrowser::title(ObjectCategory category)
{
    switch (category) {
    case ObjectCategory::all:
        return tr("All");
    case ObjectCategory::ledWalls:
        return tr("LED Walls");
    case ObjectCategory::cameras:
        return tr("Cameras");
    case ObjectCategory::lighting:
        return tr("Lighting");
    case ObjectCategory::setPieces:
        return tr("Set Pieces");
    case ObjectCategory::staging:
        return tr("Staging");
    }
    return {};
}

const char* VisibleObjectBrowser::icon(ObjectCategory category)
{
    switch (category) {
    case ObjectCategory::all:
        return "rectangle.3.group";
    case ObjectCategory::ledWalls:
        return "tv";
    case ObjectCategory::cameras:
        return "video";
    case ObjectCategory::lighting:
        return "lightbulb";
    case ObjectCategory::setPieces:
        return "cube.box";
    case ObjectCategory::staging:
        return "rectangle.stack";
    }
    return "";
}

QColor VisibleObjectBrowser::color(ObjectCategory category)
{
    switch (category) {
    case ObjectCategory::all:
        return TahoeDesign::SystemColors::purple;
    case ObjectCategory::ledWalls:
        return TahoeDesign::SystemColors::blue;
    case ObjectCategory::cameras:
        return TahoeDesign::SystemColors::orange;
    case ObjectCategory::lighting:
        return TahoeDesign::SystemColors::yellow;
    case ObjectCategory::setPieces:
        return TahoeDesign::SystemColors::green;
    case ObjectCategory::staging:
        return TahoeDesign::SystemColors::gray;
    }
    return {};
}

std::vector<const studio::StudioAsset*> VisibleObjectBrowser::assetsForCategory(ObjectCategory category)
{
    std::vector<const studio::StudioAsset*> assets;
    const bool all = category == ObjectCategory::all;
    if (all || category == ObjectCategory::ledWalls)
        browserAppend(assets, studio::LEDWallAsset::predefinedWalls());
    if (all || category == ObjectCategory::cameras)
        browserAppend(assets, studio::CameraAsset::predefinedCameras());
    if (all || category == ObjectCategory::lighting)
        browserAppend(assets, studio::LightAsset::predefinedLights());
    if (all || category == ObjectCategory::setPieces)
        browserAppend(assets, studio::SetPieceAsset::predefinedPieces());
    if (all || category == ObjectCategory::staging)
        browserAppend(assets, studio::StagingAsset::predefinedStaging());
    return assets;
}

VisibleObjectBrowser::VisibleObjectBrowser(
    studio::VirtualStudioManager& studioManager, platform::Scheduler* scheduler, QWidget* parent)
    : QWidget(parent)
    , m_studioManager(studioManager)
    , m_scheduler(scheduler ? *scheduler : platform::QtScheduler::shared())
{
    setObjectName(QStringLiteral("visibleObjectBrowser"));
    setAccessibleName(tr("Studio Objects"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 16);
    auto* cube = new QLabel;
    cube->setPixmap(
        platform::SymbolIcon::tinted("cube.box.fill", QSize(18, 18), Qt::white, cube->devicePixelRatioF()));
    header->addWidget(cube);
    auto* heading = new QLabel(tr("Studio Objects"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    header->addWidget(heading);
    header->addStretch();
    auto* hints = new QVBoxLayout;
    hints->setSpacing(2);
    for (const QString& hint : {tr("Click to add"), tr("Drag to position")}) {
        auto* label = new QLabel(hint);
        QFont font = label->font();
        font.setPixelSize(10);
        label->setFont(font);
        label->setAlignment(Qt::AlignRight);
        hints->addWidget(label);
    }
    header->addLayout(hints);
    column->addWidget(browserBand(header, 0.8));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(20, 0, 20, 0);
    bar->setSpacing(8);
    for (const ObjectCategory category : browserCategories) {
        auto* button = new QPushButton(platform::SymbolIcon::icon(icon(category)), title(category));
        button->setObjectName(QStringLiteral("objectCategoryButton"));
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, [this, category] { setSelectedCategory(category); });
        bar->addWidget(button);
        m_categoryButtons.emplace_back(category, button);
    }
    bar->addStretch();
    auto* barBox = new QWidget;
    barBox->setLayout(bar);
    auto* barScroll = new QScrollArea;
    barScroll->setWidget(barBox);
    barScroll->setWidgetResizable(true);
    barScroll->setFrameShape(QFrame::NoFrame);
    barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barScroll->setFixedHeight(barBox->sizeHint().height() + 4);
    auto* barBand = new QVBoxLayout;
    barBand->setContentsMargins(0, 12, 0, 12);
    barBand->addWidget(barScroll);
    column->addWidget(browserBand(barBand, 0.6));

    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(16, 12, 16, 12);
    m_gridLayout->setSpacing(browserSpacing);
    m_gridLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* gridScroll = new QScrollArea;
    DarkScrollBar::applyTo(gridScroll);
    m_gridScroll = gridScroll;
    gridScroll->setWidget(m_grid);
    gridScroll->setWidgetResizable(true);
    gridScroll->setFrameShape(QFrame::NoFrame);
    gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* gridBand = new QVBoxLayout;
    gridBand->setContentsMargins(0, 0, 0, 0);
    gridBand->addWidget(gridScroll);
    column->addWidget(browserBand(gridBand, 0.4), 1);

    // The browser floats over the stage as a dark band: its scroll areas paint nothing of their own
    // and its header text is light, whatever the host's palette.
    for (QScrollArea* scroll : {barScroll, gridScroll}) {
        scroll->viewport()->setAutoFillBackground(false);
        scroll->widget()->setAutoFillBackground(false);
    }
    StudioEditingStyle::setTextColor(heading, Qt::white);
    StudioEditingStyle::setTextColor(this, QColor(255, 255, 255, 200));

    // The columns follow the width the grid is shown in, which a vertical scroll bar narrows too.
    gridScroll->viewport()->installEventFilter(this);

    styleCategoryButtons();
    rebuildCards();
}

void VisibleObjectBrowser::setSelectedCategory(ObjectCategory category)
{
    if (category == m_selectedCategory)
        return;
    m_selectedCategory = category;
    styleCategoryButtons();
    rebuildCards();
}

void VisibleObjectBrowser::styleCategoryButtons()
{
    for (const auto& [category, button] : m_categoryButtons) {
        const bool selected = category == m_selectedCategory;
        button->setStyleSheet(selected
                ? QStringLiteral(
                    "QPushButton { background: %1; color: black; border-radius: 16px; padding: 8px 16px; }")
                      .arg(color(category).name())
                : QStringLiteral(
                    "QPushButton { background: rgba(255,255,255,26); color: white; border: 1px solid "
                    "rgba(255,255,255,77); border-radius: 16px; padding: 8px 16px; }"));
        button->setProperty("selected", selected);
    }
}

void VisibleObjectBrowser::rebuildCards()
{
    for (ObjectCard* card : std::as_const(m_cards)) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (const studio::StudioAsset* asset : assetsForCategory(m_selectedCategory))
        m_cards.append(new ObjectCard(*asset, m_studioManager, m_scheduler, m_grid));
    m_columns = 0;
    layOutCards();
}

void VisibleObjectBrowser::layOutCards()
{
    const int available = std::max(0, m_gridScroll->viewport()->width() - 32);
    const int columns = std::max(1, (available + browserSpacing) / (80 + browserSpacing));
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (int i = 0; i < m_cards.size(); ++i) {
        m_gridLayout->removeWidget(m_cards[i]);
        m_gridLayout->addWidget(m_cards[i], i / columns, i % columns);
        m_cards[i]->setFixedWidth(
            std::clamp((available - (columns - 1) * browserSpacing) / columns, 80, 120));
        m_cards[i]->show();
    }
}

bool VisibleObjectBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gridScroll->viewport() && event->type() == QEvent::Resize)
        layOutCards();
    return QWidget::eventFilter(watched, event);
}

} // namespace tessaroy::views
