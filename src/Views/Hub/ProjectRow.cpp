/*
 * Builds the whole row once, in the constructor, from its own copies of the project and the
 * callbacks. After that only two things in the row's own code change with the pointer: the
 * background and the visibility of the trailing controls, both set in hoverChanged. Opening,
 * duplicating and the actions menu all hand m_project to a callback, so the row itself alters no
 * project. It has no setter, so a project whose title or details have changed needs a new row.
 */
#include "Views/Hub/ProjectRow.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Hub/ProjectDetailTexts.h"
#include "Views/Hub/RelativeDateLabel.h"
#include "Views/Hub/ThumbnailView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

ProjectRow::ProjectRow(project::RecentProject project, ProjectCallbacks callbacks, QWidget* parent)
    : HoverCard(parent)
    , m_project(std::move(project))
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("projectRow"));
    // Read from the member: the `project` parameter has been moved from by now and no longer holds
    // the title.
    setAccessibleName(m_project.title);
    setCursor(Qt::PointingHandCursor);

    auto* content = new QHBoxLayout(this);
    content->setContentsMargins(16, 12, 16, 12);
    content->setSpacing(16);
    content->addWidget(new ThumbnailView(m_project.thumbnailPath, ThumbnailView::Form::row));

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    QLabel* title = HubLabel::make(
        m_project.title, platform::FontRole::headline, HubLabel::Colour::primary, QFont::Medium);
    title->setObjectName(QStringLiteral("projectTitle"));
    // Ignoring the title's own width lets the row shrink below a long title instead of being
    // forced wider by it.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(title);
    auto* detail = new QHBoxLayout;
    detail->addWidget(new RelativeDateLabel(m_project.lastOpenedAt));
    // Adds the bullet and its text together or not at all, so a missing part leaves no stray
    // separator. A project with a frame rate but no resolution reads date, bullet, frame rate.
    const auto addPart = [&](const char* objectName, const std::optional<QString>& part) {
        if (!part)
            return;
        QLabel* separator
            = HubLabel::make(QStringLiteral("•"), platform::FontRole::body, HubLabel::Colour::secondary);
        separator->setObjectName(QStringLiteral("detailSeparator"));
        detail->addWidget(separator);
        QLabel* label = HubLabel::make(*part, platform::FontRole::caption, HubLabel::Colour::secondary);
        label->setObjectName(QString::fromLatin1(objectName));
        detail->addWidget(label);
    };
    if (m_project.resolution)
        addPart("resolutionLabel", ProjectDetailTexts::resolutionText(*m_project.resolution));
    if (m_project.frameRate)
        addPart("frameRateLabel", ProjectDetailTexts::frameRateText(*m_project.frameRate));
    detail->addStretch();
    text->addLayout(detail);
    // The stretch of 1 gives the text all spare width and so pushes the hover controls to the
    // right edge.
    content->addLayout(text, 1);

    m_hoverControls = new QWidget;
    auto* controls = new QHBoxLayout(m_hoverControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    auto* duplicate = new QPushButton(tr("Duplicate"));
    duplicate->setObjectName(QStringLiteral("duplicateProjectButton"));
    duplicate->setFlat(true);
    duplicate->setFont(platform::font(platform::FontRole::caption));
    connect(duplicate, &QPushButton::clicked, this, [this] { m_callbacks.onDuplicateProject(m_project); });
    controls->addWidget(duplicate);
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("projectActionsButton"));
    menuButton->setAccessibleName(tr("Actions"));
    menuButton->setToolTip(tr("Actions"));
    menuButton->setIcon(platform::SymbolIcon::icon("ellipsis.circle"));
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // The menu is requested once, while the row is built, and InstantPopup opens it on a press, so
    // this button needs no clicked handler.
    menuButton->setMenu(m_callbacks.actionsMenu(m_project, this));
    controls->addWidget(menuButton);
    // Without the retained size the stretching text column would widen into the free space each
    // time the controls hide.
    QSizePolicy keepRoom = m_hoverControls->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_hoverControls->setSizePolicy(keepRoom);
    content->addWidget(m_hoverControls);
    // Sets the resting look. It has to come last, because hoverChanged uses m_hoverControls.
    hoverChanged(false);
}

void ProjectRow::hoverChanged(bool hovering)
{
    // The selector names the row's object name, which keeps the background off child frames;
    // renaming the object in the constructor means changing it here too.
    setStyleSheet(hovering ? QStringLiteral("QFrame#projectRow { background: palette(base); }")
                           : QStringLiteral("QFrame#projectRow { background: transparent; }"));
    // Hidden but still laid out, so the row keeps its height when the controls come and go.
    m_hoverControls->setVisible(hovering);
}

void ProjectRow::clicked()
{
    m_callbacks.onOpenProject(m_project);
}

} // namespace tessaroy::views
