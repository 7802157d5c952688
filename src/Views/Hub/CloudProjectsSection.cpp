/*
 * Loads the cloud projects and shows either their cards, an empty view or an error view below a
 * header. Being shown, Refresh and Retry all lead to loadCloudProjects, which marks the load as
 * pending and lets a scheduled callback deliver the result. The loading flag, the error and the
 * project list are the whole state; showState derives every visibility from them and must run
 * after they change.
 */
#include "Views/Hub/CloudProjectsSection.h"

#include "Views/Hub/AdaptiveGridLayout.h"
#include "Views/Hub/CloudProjectCard.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Hub/ProjectGrid.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The unavailable and the empty view: symbol, heading and detail, centred.
QWidget* stateView(const char* objectName, std::string_view symbol, const QString& heading, QLabel* detail)
{
    // A QFrame, because the style rule for the unavailable view selects by that class and the
    // object name. The caller makes the detail label and can keep a pointer to it, as the section
    // does to change the error text later.
    auto* view = new QFrame;
    view->setObjectName(QString::fromLatin1(objectName));
    auto* column = new QVBoxLayout(view);
    column->setSpacing(12);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(HubLabel::symbol(symbol, 34), 0, Qt::AlignHCenter);
    QLabel* headingLabel = HubLabel::make(heading, platform::FontRole::headline, HubLabel::Colour::secondary);
    headingLabel->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Heading"));
    column->addWidget(headingLabel, 0, Qt::AlignHCenter);
    detail->setAlignment(Qt::AlignHCenter);
    detail->setWordWrap(true);
    column->addWidget(detail);
    return view;
}

} // namespace

CloudProjectsSection::CloudProjectsSection(platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("cloudProjectsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->addWidget(HubLabel::make(
        tr("Cloud Projects"), platform::FontRole::title2, HubLabel::Colour::primary, QFont::DemiBold));
    header->addWidget(HubLabel::symbol("icloud", 18));
    header->addStretch();
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("cloudLoadingIndicator"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(48);
    header->addWidget(m_progress);
    m_refresh = new QPushButton(tr("Refresh"));
    m_refresh->setObjectName(QStringLiteral("cloudRefreshButton"));
    m_refresh->setFont(platform::font(platform::FontRole::caption));
    header->addWidget(m_refresh);
    column->addLayout(header);

    // Starts empty; showState fills it from the current error.
    m_errorDetail = HubLabel::make({}, platform::FontRole::caption, HubLabel::Colour::secondary);
    m_errorDetail->setObjectName(QStringLiteral("cloudErrorDetail"));
    m_unavailable
        = stateView("cloudUnavailableView", "icloud.slash", tr("Cloud Sync Unavailable"), m_errorDetail);
    m_unavailable->setStyleSheet(
        QStringLiteral("QFrame#cloudUnavailableView { background: %1; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(HubLabel::secondaryColour(), 0.1).name(QColor::HexArgb)));
    auto* retry = new QPushButton(tr("Retry"));
    retry->setObjectName(QStringLiteral("cloudRetryButton"));
    m_unavailable->layout()->addWidget(retry);
    // The layout is reached here as a plain QLayout, whose addWidget takes no alignment, so it is
    // set in a second step.
    m_unavailable->layout()->setAlignment(retry, Qt::AlignHCenter);
    column->addWidget(m_unavailable);
    m_empty = stateView("cloudEmptyView", "icloud", tr("No Cloud Projects"),
        HubLabel::make(tr("Your cloud projects will appear here when you're online"),
            platform::FontRole::caption, HubLabel::Colour::secondary));
    column->addWidget(m_empty);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("cloudProjectGrid"));
    // Constructed with the grid widget as its parent, the layout installs itself there and is
    // owned by it; setCloudProjects reaches it through m_grid->layout().
    new AdaptiveGridLayout(
        ProjectGrid::minimumColumnWidth, ProjectGrid::spacing, ProjectGrid::spacing, m_grid);
    column->addWidget(m_grid);

    connect(m_refresh, &QPushButton::clicked, this, &CloudProjectsSection::loadCloudProjects);
    connect(retry, &QPushButton::clicked, this, &CloudProjectsSection::loadCloudProjects);
    showState();
}

void CloudProjectsSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, such as when a minimised window is
    // restored. Only a show from within the application starts a load, so returning to the section
    // loads again but restoring the window does not.
    if (!event->spontaneous())
        loadCloudProjects();
}

// Starts a load and returns at once. The old error is cleared first, so a retry hides the
// unavailable view while it waits; the project list is left alone until the wait ends, so cards
// already there stay visible meanwhile.
void CloudProjectsSection::loadCloudProjects()
{
    m_isLoading = true;
    m_cloudError.reset();
    showState();
    // The QPointer turns null if the section is destroyed during the wait, and the callback then
    // does nothing.
    m_load = m_scheduler.scheduleOnce(loadWait, [self = QPointer(this)] {
        if (!self)
            return;
        // No cloud service answers: no projects, and the reason why.
        self->setCloudProjects({});
        // The list, the flag and the error are all set before the single showState call, so no
        // half-updated state is shown, such as the empty view just before the error.
        self->m_isLoading = false;
        self->m_cloudError = tr("Cloud sync is not yet implemented");
        self->showState();
    });
}

void CloudProjectsSection::setCloudProjects(QList<CloudProject> projects)
{
    m_cloudProjects = std::move(projects);
    // Deletes the old cards at once; Qt then takes each one out of the grid's layout as its parent
    // loses it. Only direct children are searched, as the cards are added straight to the grid
    // widget.
    qDeleteAll(m_grid->findChildren<CloudProjectCard*>(QString(), Qt::FindDirectChildrenOnly));
    // The const view keeps the loop from detaching the shared list. Each card receives its own
    // copy of the project, with the same id.
    for (const CloudProject& project : std::as_const(m_cloudProjects))
        m_grid->layout()->addWidget(new CloudProjectCard(project, m_scheduler));
}

void CloudProjectsSection::showState()
{
    m_progress->setVisible(m_isLoading);
    m_refresh->setVisible(!m_isLoading);
    m_unavailable->setVisible(m_cloudError.has_value());
    m_errorDetail->setText(m_cloudError.value_or(QString()));
    // With no cloud projects, a pending load shows an empty content area.
    const bool empty = m_cloudProjects.isEmpty() && !m_isLoading;
    // Exactly one of the three content views is visible. An error shows the unavailable view
    // alone, whatever the list holds; without one, an empty list that is not loading shows the
    // empty view, and every other case shows the grid.
    m_empty->setVisible(!m_cloudError && empty);
    m_grid->setVisible(!m_cloudError && !empty);
}

} // namespace tessaroy::views
