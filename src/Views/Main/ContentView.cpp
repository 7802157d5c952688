#include "Views/Main/ContentView.h"

#include "Project/ProjectCoordinator.h"
#include "Views/Shell/AccountWindowController.h"
#include "Views/Shell/AppUpdateNotificationView.h"
#include "Views/Shell/UpdateIndicatorBadge.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tessaroy::views {

ContentView::ContentView(project::ProjectCoordinator& projectCoordinator,
    account::AuthenticationManager& authManager, AppUpdateService& updateService, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("contentView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("topToolbar"));
    auto* bar = new QHBoxLayout(toolbar);
    const auto& document = projectCoordinator.currentProjectState.get();
    auto* title = new QLabel(document ? document->manifest->title : QString());
    title->setObjectName(QStringLiteral("projectTitle"));
    title->setTextFormat(Qt::PlainText);
    bar->addWidget(title);
    bar->addStretch();
    bar->addWidget(new UpdateIndicatorBadge(updateService));
    auto* account = new QPushButton(QStringLiteral("Account"));
    account->setObjectName(QStringLiteral("accountButton"));
    connect(
        account, &QPushButton::clicked, this, [&authManager] { AccountWindowController::show(authManager); });
    bar->addWidget(account);
    column->addWidget(toolbar);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto* banner = new QWidget;
    auto* inset = new QVBoxLayout(banner);
    const int side = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    inset->setContentsMargins(side, 8, side, 0);
    inset->addWidget(new AppUpdateNotificationView(updateService));
    column->addWidget(banner);

    auto* production = new QWidget;
    production->setObjectName(QStringLiteral("productionArea"));
    column->addWidget(production, 1);
}

} // namespace tessaroy::views
