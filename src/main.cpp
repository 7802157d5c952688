// Process entry: one running instance per user; a later start hands its links over and ends.
#include "App/ApplicationIdentity.h"
#include "App/DeepLinkArguments.h"
#include "App/ProductionWorld.h"
#include "App/TessaroyApp.h"
#include "Output/OutputMappingManager.h"
#include "Platform/Launch/SingleInstance.h"
#include "Platform/Launch/TerminationSignals.h"
#include "Platform/Runtime/AllocatorSettings.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Ui/AccessibleNames.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/ScrollAreaAccessible.h"
#include "Video/PreviewRendererKernels.h"

#include <QApplication>
#include <QLoggingCategory>

int main(int argc, char** argv)
{
    using namespace tessaroy;

    platform::setUpAllocator();
    QApplication application(argc, argv);
    app::ApplicationIdentity::install();
    // Controls that set no text style of their own read in the body style, not the system's.
    QApplication::setFont(platform::font(platform::FontRole::body));

    const QList<QUrl> links = app::deepLinksFromArguments(QApplication::arguments().mid(1));
    // No sign-in link is this long; taking it would only start a second instance.
    if (!platform::SingleInstance::fitsInOneMessage(links)) {
        qCritical("The link is too long for Tessaroy (at most 64 KiB); it was not opened.");
        return 2;
    }
    platform::SingleInstance singleInstance(QStringLiteral("tessaroy"));
    if (singleInstance.forwardToRunningInstance(links))
        return 0;
    if (!singleInstance.listen())
        qWarning("Links from later starts will not reach this instance");

    platform::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &platform::TerminationSignals::terminationRequested, &application,
        &QCoreApplication::quit);
    platform::AccessibleNames::install();
    platform::ScrollAreaAccessible::install();
    video::PreviewRendererKernels::registerKernels();

    int status = 0;
    {
        app::TessaroyApp tessaroy;
        QObject::connect(&singleInstance, &platform::SingleInstance::urlsReceived, &tessaroy,
            &app::TessaroyApp::openForwardedLinks);
        tessaroy.showMainWindow();
        for (const QUrl& link : links)
            tessaroy.handleDeepLink(link);
        status = application.exec();
    }
    // The output presets' last save may take seconds: waited for with the loop turning, so a signal still
    // ends the process in time, the presets file then left as it was.
    output::OutputMappingManager::finishPresetSaves();
    // The app's end posts work (the last resumes of its loops, deletions) for a turn of the main
    // loop that no longer comes.
    platform::MainThread::runPostedWork();
    app::ProductionWorld::closeCameras();
    // Their streams' ends resume the feeds still waiting on them, in work posted to this thread.
    platform::MainThread::runPostedWork();
    return status;
}
