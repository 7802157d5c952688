#include "App/DeepLinkArguments.h"
#include "App/TessaroyApp.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace tessaroy::app;

TEST(TessaroyApp, OpensTheMainWindowOnTheSignInRootAndFollowsTheScenePhase)
{
    TessaroyApp tessaroy;
    MainWindow* window = tessaroy.mainWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("main"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaroy"));
    EXPECT_EQ(window->minimumSize(), QSize(400, 650));
    ASSERT_NE(window->root(), nullptr);

    QList<ScenePhase> changes;
    QObject::connect(&tessaroy, &TessaroyApp::scenePhaseChanged, [&](ScenePhase phase) { changes << phase; });
    const Qt::ApplicationState states[] = {Qt::ApplicationActive, Qt::ApplicationActive,
        Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended, Qt::ApplicationActive};
    const ScenePhase start = tessaroy.scenePhase();
    for (const Qt::ApplicationState state : states)
        Q_EMIT qGuiApp->applicationStateChanged(state);
    QList<ScenePhase> expected {
        ScenePhase::active, ScenePhase::inactive, ScenePhase::background, ScenePhase::active};
    if (start == ScenePhase::active)
        expected.removeFirst();
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(tessaroy.scenePhase(), ScenePhase::active);
}

TEST(DeepLinkArguments, TakesOnlyLinksOfTheApplicationsScheme)
{
    const QStringList arguments {QStringLiteral("tessaroy://auth?access_token=t&user_id=u"),
        QStringLiteral("/home/user/Show.tsproj"), QStringLiteral("--verbose"),
        QStringLiteral("https://example.test/"), QStringLiteral("TESSAROY://auth")};
    const QList<QUrl> links = deepLinksFromArguments(arguments);
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].host(), QStringLiteral("auth"));
    EXPECT_EQ(links[1].scheme().toLower(), QStringLiteral("tessaroy"));
}
