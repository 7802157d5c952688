// The application: owns the session objects for the life of the process (for now the main
// window), follows whether the application is in front, and is the one place every deep link
// ends, whichever road it came by (the command line or a later start's socket).
// Created by main() after the QApplication; main thread only.
#pragma once

#include "App/MainWindow.h"
#include "App/ScenePhase.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>

namespace tessaroy::app {

class TessaroyApp : public QObject {
    Q_OBJECT
public:
    TessaroyApp();
    ~TessaroyApp() override;

    void showMainWindow();
    MainWindow* mainWindow() const { return m_mainWindow.get(); }

    void handleDeepLink(const QUrl& url);
    // Links a later start handed over: that start asked to see the application, so the
    // window comes forward before the links are handled.
    void openForwardedLinks(const QList<QUrl>& urls);

    ScenePhase scenePhase() const { return m_scenePhase; }

Q_SIGNALS:
    // On each change of the phase, not for the first value.
    void scenePhaseChanged(tessaroy::app::ScenePhase phase);

private:
    void followApplicationState(Qt::ApplicationState state);

    std::unique_ptr<MainWindow> m_mainWindow;
    ScenePhase m_scenePhase;
};

} // namespace tessaroy::app
