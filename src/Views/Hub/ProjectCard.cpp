/*
 * Builds a card once from its entry: a thumbnail with a floating actions button on top, then the
 * title and up to two lines of detail. Nothing is refreshed later, so a changed entry needs a new
 * card. Hovering shows the button, a click or a menu item goes to the callbacks, and each resize
 * puts the button back in its corner.
 */
#include "Views/Hub/ProjectCard.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Hub/ProjectDetailTexts.h"
#include "Views/Hub/RelativeDateLabel.h"
#include "Views/Hub/ThumbnailView.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

ProjectCard::ProjectCard(project::RecentProject project, ProjectCallbacks callbacks, QWidget* parent)
    : HoverCard(parent)
    , m_project(std::move(project))
    , m_callbacks(std::move(callbacks))
{
    // The style sheet below selects by this name, which keeps its background and rounding off the
    // child widgets.
    setObjectName(QStringLiteral("projectCard"));
    setAccessibleName(m_project.title);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QFrame#projectCard { background: palette(base); border-radius: 12px; }"));
    liftOnHover({TahoeDesign::withOpacity(Qt::black, 0.05), 4, 0, 0},
        {TahoeDesign::withOpacity(Qt::black, 0.15), 8, 0, 0});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    m_thumbnail = new ThumbnailView(m_project.thumbnailPath, ThumbnailView::Form::card);
    column->addWidget(m_thumbnail);

    // A child of the thumbnail but in no layout, so that it floats over the picture; resizeEvent()
    // places it by hand.
    m_actionsButton = new QToolButton(m_thumbnail);
    m_actionsButton->setObjectName(QStringLiteral("projectActionsButton"));
    m_actionsButton->setAccessibleName(tr("Actions"));
    m_actionsButton->setToolTip(tr("Actions"));
    m_actionsButton->setIcon(platform::SymbolIcon::icon("ellipsis.circle.fill"));
    m_actionsButton->setIconSize(QSize(22, 22));
    m_actionsButton->setAutoRaise(true);
    m_actionsButton->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(0, 0, 0, 128); border-radius: 15px; padding: 4px; }"));
    m_actionsButton->setPopupMode(QToolButton::InstantPopup);
    // The card is the menu's parent because setMenu() does not take ownership.
    m_actionsButton->setMenu(m_callbacks.actionsMenu(m_project, this));
    m_actionsButton->hide();

    auto* text = new QVBoxLayout;
    text->setContentsMargins(4, 0, 4, 0);
    text->setSpacing(4);
    QLabel* title = HubLabel::cardTitle(m_project.title);
    title->setObjectName(QStringLiteral("projectTitle"));
    text->addWidget(title);
    auto* detail = new QHBoxLayout;
    detail->addWidget(new RelativeDateLabel(m_project.lastOpenedAt));
    detail->addStretch();
    // Two conditions: the entry must carry a size, and the size must have a text. Failing either
    // leaves the badge out.
    if (m_project.resolution) {
        if (const auto resolution = ProjectDetailTexts::resolutionText(*m_project.resolution)) {
            QLabel* badge = HubLabel::badge(*resolution, platform::FontRole::caption2);
            badge->setObjectName(QStringLiteral("resolutionBadge"));
            detail->addWidget(badge);
        }
    }
    text->addLayout(detail);
    // The duration sits inside this line, so an entry without a usable frame rate shows no
    // duration either.
    if (m_project.frameRate) {
        if (const auto rate = ProjectDetailTexts::frameRateText(*m_project.frameRate)) {
            auto* second = new QHBoxLayout;
            QLabel* rateLabel
                = HubLabel::make(*rate, platform::FontRole::caption2, HubLabel::Colour::secondary);
            rateLabel->setObjectName(QStringLiteral("frameRateLabel"));
            second->addWidget(rateLabel);
            second->addStretch();
            if (m_project.duration) {
                if (const auto duration = ProjectDetailTexts::durationText(*m_project.duration)) {
                    QLabel* durationLabel = HubLabel::make(
                        *duration, platform::FontRole::caption2, HubLabel::Colour::secondary);
                    durationLabel->setObjectName(QStringLiteral("durationLabel"));
                    second->addWidget(durationLabel);
                }
            }
            text->addLayout(second);
        }
    }
    column->addLayout(text);
}

int ProjectCard::heightForWidth(int width) const
{
    // The title wraps, so the height depends on the width; the layout works it out from the
    // margins and the wrapped text.
    return layout()->heightForWidth(width);
}

void ProjectCard::hoverChanged(bool hovering)
{
    // Null until the constructor has made the button.
    if (m_actionsButton)
        m_actionsButton->setVisible(hovering);
}

void ProjectCard::clicked()
{
    m_callbacks.onOpenProject(m_project);
}

void ProjectCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The menu sits 8 points from the thumbnail's top and trailing edges.
    m_actionsButton->adjustSize();
    // The 24 is the layout's left and right margin of 12 each. A card 280 wide has a thumbnail of
    // 256, and a button 30 wide then goes to x = 256 - 30 - 8 = 218.
    const int thumbnailWidth = contentsRect().width() - 24;
    m_actionsButton->move(thumbnailWidth - m_actionsButton->width() - 8, 8);
}

} // namespace tessaroy::views
