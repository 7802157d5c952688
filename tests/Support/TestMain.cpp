// Runs GoogleTest on the main thread of a Qt application, so tests can spin its event loop.
// Outside the private services of scripts/with-test-services a test program still gets a home of
// its own, so nothing it moves to the trash, stores or caches lands in the developer's.
#include "Platform/Runtime/MainThread.h"
#include "Support/PrivateTestSession.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home a test made for its child processes is theirs already.
    const QByteArray testHome = qgetenv("TESSAROY_TEST_HOME");
    const bool homeIsForTests = !testHome.isEmpty() && testHome == qgetenv("HOME");
    std::optional<QTemporaryDir> home;
    if (!tessaroy::test::insidePrivateTestSession() && !homeIsForTests) {
        home.emplace();
        const QByteArray path = QFile::encodeName(home->path());
        qputenv("TESSAROY_TEST_HOME", path);
        qputenv("HOME", path);
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        for (const char* place : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            QDir().mkpath(qEnvironmentVariable(place));
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessaroy Tests"));
    QApplication::setApplicationName(QStringLiteral("tessaroy-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // What the last test ended may have posted work that no later turn of the loop runs.
    tessaroy::platform::MainThread::runPostedWork();
    return status;
}
