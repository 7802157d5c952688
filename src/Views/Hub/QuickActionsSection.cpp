#include "Views/Hub/QuickActionsSection.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Hub/HubLabel.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Full width, flat; while held, the row fills with the accent colour at 0.2 and its text
// turns to the accent colour. No hover look and no animation.
constexpr auto sidebarButtonStyle
    = "QPushButton { text-align: left; padding: 8px 12px; border: none; border-radius: 8px;"
      " background: transparent; color: palette(text); }"
      "QPushButton:pressed { background: rgba(0, 122, 255, 51); color: rgb(0, 122, 255); }";

} // namespace

QuickActionsSection::QuickActionsSection(platform::Published<bool>& showingNewProjectSheet,
    platform::Published<bool>& showingOpenPanel, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quickActionsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(HubLabel::make(
        tr("Quick Actions"), platform::FontRole::headline, HubLabel::Colour::primary, QFont::DemiBold));
    QPushButton* newProject = addButton("newProjectButton", tr("New Project"), "plus.circle.fill");
    QPushButton* openProject = addButton("openProjectButton", tr("Open Project..."), "folder.fill");
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setContentsMargins(0, 4, 0, 4);
    column->addWidget(divider);
    // Media is imported inside a project, where it has somewhere to go; the templates are the
    // new-project sheet's gallery.
    QPushButton* browseTemplates
        = addButton("browseTemplatesButton", tr("Browse Templates"), "rectangle.3.group.fill");
    for (QPushButton* opensTheSheet : {newProject, browseTemplates})
        connect(opensTheSheet, &QPushButton::clicked, this,
            [&showingNewProjectSheet] { showingNewProjectSheet = true; });
    connect(openProject, &QPushButton::clicked, this, [&showingOpenPanel] { showingOpenPanel = true; });
}

QPushButton* QuickActionsSection::addButton(
    const char* objectName, const QString& title, std::string_view symbol)
{
    auto* button = new QPushButton(platform::SymbolIcon::icon(symbol), title);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setStyleSheet(QString::fromLatin1(sidebarButtonStyle));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout()->addWidget(button);
    return button;
}

} // namespace tessaroy::views
