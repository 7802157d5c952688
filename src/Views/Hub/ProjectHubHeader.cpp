/*
 * Builds the header's controls once and ties them both ways to three published values that it
 * holds by reference, so those must outlive it. A user's edit writes to the matching value; a
 * change of any value, from here or elsewhere, runs showValues, which brings all the controls back
 * in line. The loop ends there because the signals used for writing are emitted for user actions
 * and not when showValues sets a control.
 */
#include "Views/Hub/ProjectHubHeader.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Hub/HubLabel.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

ProjectHubHeader::ProjectHubHeader(platform::Published<QString>& searchText,
    platform::Published<ProjectHubModel::SortOption>& sortBy,
    platform::Published<ProjectHubModel::ViewMode>& viewMode, QWidget* parent)
    : QWidget(parent)
    , m_searchText(searchText)
    , m_sortBy(sortBy)
    , m_viewMode(viewMode)
{
    setObjectName(QStringLiteral("projectHubHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(HubLabel::make(
        tr("Tessaroy Projects"), platform::FontRole::largeTitle, HubLabel::Colour::primary, QFont::Bold));
    titles->addWidget(HubLabel::make(tr("Create, manage, and organize your video projects"),
        platform::FontRole::subheadline, HubLabel::Colour::secondary));
    row->addLayout(titles);
    row->addStretch(1);

    auto* search = new QFrame;
    search->setObjectName(QStringLiteral("projectSearch"));
    search->setFixedWidth(250);
    // The object name in the selector keeps the rounded background off child widgets that are
    // QFrames too, as every QLabel is.
    search->setStyleSheet(
        QStringLiteral("QFrame#projectSearch { background: palette(base); border-radius: 8px; }"));
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(12, 6, 12, 6);
    searchRow->addWidget(HubLabel::symbol("magnifyingglass", 14));
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("projectSearchField"));
    m_searchField->setPlaceholderText(tr("Search projects..."));
    m_searchField->setAccessibleName(tr("Search projects..."));
    m_searchField->setFrame(false);
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    searchRow->addWidget(m_searchField);
    row->addWidget(search);

    auto* sortButton = new QToolButton;
    sortButton->setObjectName(QStringLiteral("sortMenuButton"));
    sortButton->setAccessibleName(tr("Sort by"));
    sortButton->setToolTip(tr("Sort by"));
    sortButton->setIcon(platform::SymbolIcon::icon("arrow.up.arrow.down.circle"));
    sortButton->setAutoRaise(true);
    sortButton->setPopupMode(QToolButton::InstantPopup);
    // The button is made the parent because setMenu does not take ownership of the menu.
    auto* sortMenu = new QMenu(sortButton);
    sortMenu->setObjectName(QStringLiteral("sortMenu"));
    sortMenu->addSection(tr("Sort by"));
    m_sortActions = new QActionGroup(sortMenu);
    for (const ProjectHubModel::SortOption option : ProjectHubModel::allSortOptions) {
        // Shown as the option's own text, not looked up.
        QAction* action
            = sortMenu->addAction(platform::SymbolIcon::icon(ProjectHubModel::systemImage(option)),
                ProjectHubModel::rawValue(option));
        action->setCheckable(true);
        // showValues finds the action to check by this number, so it must be the same cast of the
        // option as there.
        action->setData(static_cast<int>(option));
        m_sortActions->addAction(action);
        connect(action, &QAction::triggered, this, [this, option] { m_sortBy = option; });
    }
    sortButton->setMenu(sortMenu);
    row->addWidget(sortButton);

    auto* modes = new QWidget;
    modes->setObjectName(QStringLiteral("viewModePicker"));
    modes->setAccessibleName(tr("View mode"));
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(0);
    // Exclusive by default, so checking one segment unchecks the other. The enum value serves as
    // the button's id: grid is 0 and list is 1.
    m_viewModes = new QButtonGroup(this);
    for (const ProjectHubModel::ViewMode mode : ProjectHubModel::allViewModes) {
        auto* segment = new QToolButton;
        // Gives "gridViewModeButton" and "listViewModeButton"; a changed raw value changes these
        // object names as well.
        segment->setObjectName(ProjectHubModel::rawValue(mode).toLower() + QStringLiteral("ViewModeButton"));
        segment->setAccessibleName(ProjectHubModel::rawValue(mode));
        segment->setToolTip(ProjectHubModel::rawValue(mode));
        segment->setIcon(platform::SymbolIcon::icon(ProjectHubModel::systemImage(mode)));
        segment->setCheckable(true);
        m_viewModes->addButton(segment, static_cast<int>(mode));
        modeRow->addWidget(segment);
        connect(segment, &QToolButton::clicked, this, [this, mode] { m_viewMode = mode; });
    }
    row->addWidget(modes);

    // textEdited, unlike textChanged, stays silent on setText, so text put in by showValues is not
    // written back.
    connect(
        m_searchField, &QLineEdit::textEdited, this, [this](const QString& text) { m_searchText = text; });
    m_subscriptions += m_searchText.didChange.connect(this, [this](const QString&) { showValues(); });
    m_subscriptions += m_sortBy.didChange.connect(this, [this](const auto&) { showValues(); });
    m_subscriptions += m_viewMode.didChange.connect(this, [this](const auto&) { showValues(); });
    // Shows the starting values, and must come after the field, the actions and the segments
    // exist, since showValues uses them all unchecked.
    showValues();
}

void ProjectHubHeader::showValues()
{
    // Setting text moves the cursor to the end and drops the undo history, so the field is left
    // alone when it already matches, as it does while the user types in the middle of a word.
    if (m_searchField->text() != m_searchText.get())
        m_searchField->setText(m_searchText);
    for (QAction* action : m_sortActions->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(m_sortBy.get()));
    // button() returns null for an unknown id, so each view mode needs its segment from the loop
    // over allViewModes.
    m_viewModes->button(static_cast<int>(m_viewMode.get()))->setChecked(true);
}

} // namespace tessaroy::views
