/*
 * Shows the chosen category's subcategories as sections that can be opened, closed and narrowed by
 * a search text. Three pieces of state decide what is on screen: the selected category, the set of
 * open subcategories and the text in the search field. A change to any of them leads to rebuild(),
 * which redraws the buttons and chips and creates the sections anew, so no section is updated in
 * place. A section reports back through a callback that is queued, since the rebuild it leads to
 * deletes that section.
 */
#include "Views/StudioEditing/SetPiecePanelView.h"

#include "Views/StudioEditing/SetPieceSubcategorySection.h"
#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Time/QtScheduler.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/DarkScrollBar.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The set only answers whether a subcategory is open; the order on screen comes from
// subcategoriesOf() in rebuild().
std::set<studio::SetPieceSubcategory> libraryAllSubcategories(studio::StudioCategory category)
{
    const auto subcategories = studio::subcategoriesOf(category);
    return {subcategories.begin(), subcategories.end()};
}

} // namespace

// m_expanded is computed from m_selectedCategory, so the class must declare that member first:
// members are initialised in order of declaration. A null scheduler selects the shared Qt one.
SetPiecePanelView::SetPiecePanelView(
    studio::VirtualStudioManager& studioManager, platform::Scheduler* scheduler, QWidget* parent)
    : QWidget(parent)
    , m_studioManager(studioManager)
    , m_scheduler(scheduler ? *scheduler : platform::QtScheduler::shared())
    , m_expanded(libraryAllSubcategories(m_selectedCategory))
{
    setObjectName(QStringLiteral("setPiecePanel"));
    setAccessibleName(tr("Asset Library"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    header->setSpacing(8);
    header->addWidget(StudioEditingStyle::symbol("cube.box.fill",
        StudioEditingStyle::symbolSide(platform::FontRole::callout), TahoeDesign::SystemColors::blue));
    auto* title = new QLabel(tr("Asset Library"));
    QFont titleFont = platform::font(platform::FontRole::title3);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch();
    m_expandAll = new QToolButton;
    m_expandAll->setObjectName(QStringLiteral("expandAllSections"));
    m_expandAll->setAutoRaise(true);
    connect(m_expandAll, &QToolButton::clicked, this, &SetPiecePanelView::toggleAll);
    header->addWidget(m_expandAll);
    column->addLayout(header);

    auto* search = new QHBoxLayout;
    search->setContentsMargins(16, 8, 16, 8);
    search->setSpacing(8);
    search->addWidget(StudioEditingStyle::symbol("magnifyingglass",
        StudioEditingStyle::symbolSide(platform::FontRole::callout), TahoeDesign::Colors::secondaryText));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("assetSearch"));
    m_search->setPlaceholderText(tr("Search assets..."));
    m_search->setAccessibleName(tr("Search assets"));
    m_search->setFrame(false);
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    search->addWidget(m_search, 1);
    m_clearSearch = new QToolButton;
    m_clearSearch->setObjectName(QStringLiteral("clearSearch"));
    m_clearSearch->setIcon(platform::SymbolIcon::tinted("xmark.circle.fill",
        QSize(StudioEditingStyle::symbolSide(platform::FontRole::caption),
            StudioEditingStyle::symbolSide(platform::FontRole::caption)),
        TahoeDesign::Colors::secondaryText, m_clearSearch->devicePixelRatioF()));
    m_clearSearch->setAccessibleName(tr("Clear Search"));
    m_clearSearch->setToolTip(tr("Clear Search"));
    m_clearSearch->setAutoRaise(true);
    // Clearing emits textChanged, so the rebuild follows from the connection above.
    connect(m_clearSearch, &QToolButton::clicked, m_search, &QLineEdit::clear);
    search->addWidget(m_clearSearch);
    column->addLayout(search);
    column->addWidget(StudioEditingStyle::divider());

    auto* chips = new QHBoxLayout;
    chips->setContentsMargins(16, 4, 16, 4);
    chips->setSpacing(8);
    for (const studio::StudioCategory category : studio::allStudioCategories) {
        const QString name = studio::studioCategoryName(category);
        auto* chip = new QPushButton(studio::studioCategoryIcon(category) + QStringLiteral("  ") + name);
        chip->setObjectName(QStringLiteral("categoryChip"));
        chip->setAccessibleName(name);
        connect(chip, &QPushButton::clicked, this, [this, category] { selectCategory(category); });
        chips->addWidget(chip);
        m_chips.emplace_back(category, chip);
    }
    chips->addStretch();
    auto* chipBox = new QWidget;
    chipBox->setLayout(chips);
    auto* chipScroll = new QScrollArea;
    chipScroll->setWidget(chipBox);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, the fixed height leaves 36 pixels for the chips between the
    // 4-pixel margins.
    chipScroll->setFixedHeight(44);
    column->addWidget(chipScroll);
    column->addWidget(StudioEditingStyle::divider());

    m_sections = new QWidget;
    m_sectionsLayout = new QVBoxLayout(m_sections);
    m_sectionsLayout->setContentsMargins(8, 16, 8, 16);
    m_sectionsLayout->setSpacing(8);
    // This stretch stays last and holds the sections at the top; rebuild() inserts in front of it.
    m_sectionsLayout->addStretch();
    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    scroll->setWidget(m_sections);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    // Must come last, as rebuild() uses the search field, the buttons, the chips and the section
    // layout made above.
    rebuild();
}

// Uses the current category and search text, so the answer holds only until either changes; with
// an empty text rebuild() does not ask.
bool SetPiecePanelView::hasMatchingAssets(studio::SetPieceSubcategory subcategory) const
{
    return !SetPieceSubcategorySection::setPieces(m_selectedCategory, subcategory, m_search->text()).empty();
}

void SetPiecePanelView::selectCategory(studio::StudioCategory category)
{
    // The old category's open set means nothing here, so the new one starts with all its
    // subcategories open; the search text stays in force.
    m_selectedCategory = category;
    m_expanded = libraryAllSubcategories(category);
    rebuild();
}

void SetPiecePanelView::toggleAll()
{
    // One open section is enough to make this close everything: with 1 of 4 open, the first click
    // leaves 0 and the next opens all 4.
    m_expanded = m_expanded.empty() ? libraryAllSubcategories(m_selectedCategory)
                                    : std::set<studio::SetPieceSubcategory>();
    rebuild();
}

void SetPiecePanelView::toggle(studio::SetPieceSubcategory subcategory)
{
    // erase() returns how many elements it removed: 0 means the section was closed and is now
    // opened.
    if (!m_expanded.erase(subcategory))
        m_expanded.insert(subcategory);
    rebuild();
}

void SetPiecePanelView::rebuild()
{
    // Tests the open set, not what is displayed: a subcategory that the search leaves out still
    // counts as open.
    const bool noneOpen = m_expanded.empty();
    const int side = StudioEditingStyle::symbolSide(platform::FontRole::callout);
    m_expandAll->setIcon(platform::SymbolIcon::tinted(noneOpen ? "plus.circle" : "minus.circle",
        QSize(side, side), TahoeDesign::Colors::secondaryText, m_expandAll->devicePixelRatioF()));
    m_expandAll->setIconSize(QSize(side, side));
    m_expandAll->setProperty("symbolName", noneOpen ? "plus.circle" : "minus.circle");
    m_expandAll->setAccessibleName(noneOpen ? tr("Expand All") : tr("Collapse All"));
    m_expandAll->setToolTip(m_expandAll->accessibleName());
    const QString searchText = m_search->text();
    m_clearSearch->setVisible(!searchText.isEmpty());
    for (const auto& [category, chip] : m_chips) {
        const bool selected = category == m_selectedCategory;
        chip->setProperty("selected", selected);
        chip->setStyleSheet(selected
                ? QStringLiteral(
                    "QPushButton { background: %1; color: white; border-radius: 16px; padding: 6px 12px; }")
                      .arg(TahoeDesign::SystemColors::blue.name())
                : QStringLiteral("QPushButton { background: %1; border-radius: 16px; padding: 6px 12px; }")
                      .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.3)
                               .name(QColor::HexArgb)));
    }

    // The sections go at once: a pending deletion would still answer findChildren.
    for (auto* section : m_sections->findChildren<SetPieceSubcategorySection*>(Qt::FindDirectChildrenOnly))
        delete section;
    // The deleted sections have left the layout, so only the stretch remains and index 0 is in
    // front of it.
    int index = 0;
    for (const studio::SetPieceSubcategory subcategory : studio::subcategoriesOf(m_selectedCategory)) {
        // Without a search text, a subcategory with no assets keeps its section.
        if (!searchText.isEmpty() && !hasMatchingAssets(subcategory))
            continue;
        auto* section = new SetPieceSubcategorySection(
            subcategory, m_selectedCategory, m_expanded.contains(subcategory), searchText,
            [this, subcategory] {
                // toggle() deletes the section whose callback is still running, so it is called
                // from the event loop after that callback has returned. With this panel as the
                // context, the call is dropped if the panel goes first.
                QMetaObject::invokeMethod(
                    this, [this, subcategory] { toggle(subcategory); }, Qt::QueuedConnection);
            },
            m_studioManager, m_scheduler);
        // The index counts only sections that are added, so skipped subcategories leave no gap:
        // with the second of three left out, the others take positions 0 and 1.
        m_sectionsLayout->insertWidget(index++, section);
    }
}

} // namespace tessaroy::views
