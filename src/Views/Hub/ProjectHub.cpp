#include "Views/Hub/ProjectHub.h"

#include "Account/AuthenticationManager.h"
#include "Platform/Ui/FontRole.h"
#include "Project/ProjectCoordinator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

ProjectHub::ProjectHub(account::AuthenticationManager& authManager,
    project::ProjectCoordinator& projectCoordinator, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectHub"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Project Hub"));
    title->setFont(platform::font(platform::FontRole::largeTitle));
    column->addWidget(title);
    const auto& user = authManager.currentUser.get();
    auto* who = new QLabel(user ? user->name : QString());
    who->setObjectName(QStringLiteral("hubUser"));
    who->setTextFormat(Qt::PlainText);
    column->addWidget(who);
    auto* create = new QPushButton(QStringLiteral("New Project"));
    create->setObjectName(QStringLiteral("newProject"));
    column->addWidget(create, 0, Qt::AlignLeft);
    column->addStretch();
    connect(create, &QPushButton::clicked, this, [&projectCoordinator] {
        projectCoordinator.createNewProject(QStringLiteral("Untitled Project"),
            project::ProjectTemplate::blank, project::ProjectManifest::MediaPolicy::copy,
            QUrl::fromLocalFile(project::ProjectManager::defaultProjectsFolder()));
    });
}

} // namespace tessaroy::views
