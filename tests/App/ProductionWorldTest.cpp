// A production as the application builds it, on the process's devices and clocks, with the
// application's funnel sink over a telemetry that reports to a loopback endpoint.
#include "App/ProductionWorld.h"
#include "App/AppFunnelEventSink.h"
#include "App/AppFunnelTelemetry.h"

#include "FunnelReceiver.h"
#include "Platform/Media/MediaFixture.h"
#include "Production/UnifiedProductionManager.h"
#include "Support/EventLoop.h"

#include <QUrl>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace tessaroy;

namespace {

media::MediaFile still(const QString& colour)
{
    const QString path = test::MediaFixture::make(colour + QStringLiteral(".png"),
        {"-f", "lavfi", "-i", "color=" + colour + ":s=64x36", "-frames:v", "1"});
    media::MediaFile file;
    file.name = colour;
    file.url = QUrl::fromLocalFile(path);
    file.fileType = media::MediaFileType::image;
    return file;
}

} // namespace

TEST(ProductionWorld, TheSwitchersFirstInputAndFirstSwitchReachTheFunnelEndpoint)
{
    const media::MediaFile red = still(QStringLiteral("red")), blue = still(QStringLiteral("blue"));
    ASSERT_FALSE(red.url.isEmpty() || blue.url.isEmpty());
    test::FunnelReceiver receiver;
    app::AppFunnelTelemetry telemetry(std::make_shared<platform::HttpClient>(), receiver.url());
    telemetry.updateSessionToken(QStringLiteral("token"));
    app::AppFunnelEventSink funnelEvents(telemetry);

    const auto owner = std::make_shared<bool>(true);
    auto built = QCoro::waitFor(app::ProductionWorld::shared().builder(nullptr, &funnelEvents, owner)());
    ASSERT_TRUE(built) << built.error().description();
    production::UnifiedProductionManager& production = *built->manager;
    production::PreviewProgramManager& switcher = production.previewProgramManager();

    switcher.loadToProgram(production::ContentSource::media(red));
    // A still reaches program once it is decoded, off the main thread.
    ASSERT_TRUE(test::spinUntil([&] { return !switcher.programSource.get().isNone(); }));
    EXPECT_TRUE(test::spinUntil([&] { return receiver.received("first_input_added"); }));
    EXPECT_FALSE(receiver.received("first_switch_completed")) << "nothing was on program before";

    switcher.loadToProgram(production::ContentSource::media(blue));
    EXPECT_TRUE(test::spinUntil([&] { return receiver.received("first_switch_completed"); }));
    EXPECT_EQ(receiver.count(), 2u) << "each is sent once";

    QCoro::waitFor(production.cleanup());
}

// The app that asked for a production may close while it starts: the start then stops before it
// builds anything on the app's services.
TEST(ProductionWorld, AStartWhoseOwnerWentBuildsNothing)
{
    test::FunnelReceiver receiver;
    app::AppFunnelTelemetry telemetry(std::make_shared<platform::HttpClient>(), receiver.url());
    app::AppFunnelEventSink funnelEvents(telemetry);
    auto owner = std::make_shared<bool>(true);
    auto starting = app::ProductionWorld::shared().builder(nullptr, &funnelEvents, owner)();
    owner.reset();
    const auto built = QCoro::waitFor(std::move(starting));
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().description(),
        std::string("The frame processing was cancelled. Its window closed while it started."));
}
