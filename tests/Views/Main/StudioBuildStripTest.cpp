// A project's studio set built a few objects per turn: the main window says how many are still to
// come while it builds, and nothing once the set stands.
#include "MainWindowFixture.h"
#include "Project/ProjectState.h"
#include "Studio/StudioAssets.h"
#include "Studio/StudioSet.h"
#include "Studio/VirtualStudioManager.h"
#include "Views/Shell/ProgressStrip.h"

#include <QProgressBar>

namespace tessaroy::views {
namespace {

class StudioBuildStripTest : public test::MainWindowFixture { };

TEST_F(StudioBuildStripTest, AStudioSetBuiltInStepsShowsWhatIsLeftUntilItStands)
{
    constexpr qsizetype objects = 100;
    // The expected numbers come from the manager's own step size, so they follow when it changes,
    // as long as it stays below 100. With a step of 10, for example, the strip would say 90
    // objects to go and the bar would stand at 10 of 100.
    const qsizetype perTurn = studio::VirtualStudioManager::objectsBuiltPerTurn;
    openProject(QStringLiteral("Studio Night"));
    studio::StudioSet set;
    for (qsizetype i = 0; i < objects; ++i) {
        studio::StudioSet::Object desk;
        desk.catalogEntry = {studio::SetPieceAsset::predefinedPieces()[0].name, true};
        desk.name = QStringLiteral("Desk %1").arg(i);
        set.objects.append(desk);
    }
    const auto document = coordinator.currentProjectState.get();
    project::ProductionRecords records = document->production;
    records.studio = set.toJson();
    // records is a copy, so the set reaches the project only through this assignment. It is done
    // before makeWindow(), so that the window finds the set in place when it opens.
    document->production = records;

    makeWindow();
    ASSERT_TRUE(running());
    auto* strip = window->findChild<ProgressStrip*>(QStringLiteral("studioBuildStrip"));
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->isVisible()) << "the first step is built; the rest waits for later turns";
    EXPECT_EQ(
        strip->text(), QStringLiteral("Building the studio set: %1 objects to go").arg(objects - perTurn));
    EXPECT_EQ(strip->bar()->value(), perTurn);
    EXPECT_EQ(strip->bar()->maximum(), objects);
    EXPECT_EQ(strip->bar()->accessibleName(), strip->text());

    // Advancing by zero moves no time on but lets the work that is already due run. That has to be
    // enough to build all the remaining objects and take the strip away.
    rig.devices.clock.advance(std::chrono::nanoseconds(0));
    EXPECT_EQ(window->productionManager()->studioManager().studioObjects->size(), std::size_t(objects));
    EXPECT_FALSE(strip->isVisible());
}

} // namespace
} // namespace tessaroy::views
