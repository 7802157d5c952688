// The director panel beside the switcher that feeds its director: one switch for both, and the
// panel saying why a running director cannot cut.
#include "Director/DirectorViewModel.h"
#include "Platform/Vision/PeopleAndFaces.h"
#include "Production/SwitcherRig.h"
#include "Views/Director/DirectorHoldText.h"
#include "Views/Director/Panel/AIEngineerPanel.h"

#include <QCheckBox>

using namespace std::chrono_literals;
using namespace tessaroy;

namespace {

// Builds the panel over the director and the switcher that runs it, then works the switch from
// both sides. A click on the panel must reach the switcher's setting, and turning that setting off
// at the switcher must come back to the panel's status, check box and hold text.
TEST(AIEngineerPanelSwitcherTest, ThePanelsRunSwitchIsTheSwitchersDirectorSwitch)
{
    test::SwitcherRig rig;
    production::PreviewProgramManager& switcher = *rig.switcher;
    const auto engine
        = std::make_shared<director::DirectorViewModel>(director::DirectorViewModel::Environment {rig.clock,
            rig.clock, rig.notifications, std::make_unique<platform::OpenCvPeopleAndFacesDetector>()});
    switcher.aiEngineer = engine;
    rig.addCamera("Wide");
    {
        // The inner scope ends the panel before the switcher lets go of the director below, since
        // the panel works on *engine by reference. The null argument leaves the panel without an
        // overlay toggle.
        views::AIEngineerPanel panel(*engine, nullptr, &switcher);
        panel.runSwitch()->click();
        ASSERT_TRUE(test::spinUntil([&] { return panel.statusText() == "Active"; }, 10s));
        EXPECT_TRUE(switcher.aiEngineerEnabled.get()) << "the switcher feeds the director it runs";
        // Nothing on program yet: the one camera is where the director goes.
        ASSERT_TRUE(test::spinUntil([&] { return panel.holdText() == "One camera: switches only to Wide"; }));
        // With two cameras there is somewhere to cut, so the one-camera text goes. No frame is
        // published here, so there is no subject either, and the hold text turns to that.
        rig.addCamera("Stage");
        ASSERT_TRUE(test::spinUntil([&] { return panel.holdText() == "No people seen"; }));

        // The popover's switch turns the same switch off.
        auto disabling = switcher.setAIEngineerEnabled(false);
        ASSERT_TRUE(test::spinUntil([&] { return disabling.isReady(); }));
        ASSERT_TRUE(test::spinUntil([&] { return panel.statusText() == "Inactive"; }));
        EXPECT_FALSE(panel.runSwitch()->isChecked());
        EXPECT_FALSE(engine->state.isEnabled.get());
        EXPECT_TRUE(panel.holdText().isEmpty());

        // A director started behind the switcher's back gets no frames: the panel does not call it
        // active.
        QCoro::waitFor(engine->start());
        // The expected text is the one already shown, so waiting for it would succeed at once. A
        // fixed 20 ms gives a wrong change to "Active" the time to appear.
        test::spinFor(20ms);
        EXPECT_EQ(panel.statusText(), "Inactive");
        QCoro::waitFor(engine->stop());
    }
    // Locals go in reverse order, so engine goes before rig. Dropping the switcher's share here
    // lets the director end with it, while the rig's clock and notifications it was built on still
    // exist.
    switcher.aiEngineer = nullptr;
}

director::Subject personOn(const QString& sourceID)
{
    director::Subject person;
    person.label = QStringLiteral("Person");
    person.sourceID = sourceID;
    return person;
}

TEST(DirectorHoldTextTest, SaysWhatKeepsARunningDirectorFromCutting)
{
    const director::CameraConfig wide {.name = "Wide", .sourceID = "wide"};
    const director::CameraConfig stage {.name = "Stage", .sourceID = "stage"};
    const director::CameraConfig head {.name = "Head", .sourceID = "head", .isPTZ = true};
    director::CameraConfig switchedOff = stage;
    switchedOff.isEnabled = false;
    const struct {
        const char* name;
        bool running;
        QList<director::CameraConfig> cameras;
        QList<director::Subject> subjects;
        bool autoZoom;
        std::optional<QString> expected;
        // Rows that leave this out have "wide" on program. That decides the one-camera text: with
        // Wide already on program there is nothing to switch to, while with "media-clip" or
        // nothing on program the director can still go to Wide.
        std::optional<QString> program = "wide";
    } cases[] = {
        {"stopped", false, {wide}, {}, true, std::nullopt},
        {"no camera", true, {}, {}, true, "No camera: nothing to switch to"},
        {"one camera", true, {wide}, {personOn("wide")}, true, "One camera: nothing to switch to"},
        {"one camera, a clip on program", true, {wide}, {personOn("media-clip")}, true,
            "One camera: switches only to Wide", "media-clip"},
        {"one camera, nothing on program", true, {wide}, {}, true, "One camera: switches only to Wide",
            std::nullopt},
        {"the other switched off", true, {wide, switchedOff}, {personOn("wide")}, true,
            "One camera: nothing to switch to"},
        {"nobody", true, {wide, stage}, {}, true, "No people seen"},
        // The subject list shows the person on the clip: the line does not say no one is seen.
        {"someone on a clip only", true, {wide, stage}, {personOn("media-clip")}, true,
            "No people on the cameras, only on other sources"},
        {"people", true, {wide, stage}, {personOn("stage")}, true, std::nullopt},
        {"a head with nobody", true, {wide, head}, {personOn("wide")}, true, "Follow needs a person in view"},
        {"a head, follow off", true, {wide, head}, {personOn("wide")}, false, std::nullopt},
        {"a head on someone", true, {wide, head}, {personOn("head")}, true, std::nullopt},
    };
    for (const auto& entry : cases) {
        director::AIEngineerState state;
        state.isEnabled = entry.running;
        state.cameraConfigs = entry.cameras;
        state.subjects = entry.subjects;
        state.currentProgramSource = entry.program;
        director::AIEngineerSettings settings;
        settings.autoZoomEnabled = entry.autoZoom;
        state.settings = settings;
        // Both sides are optionals: nullopt means that no line is due, which is not the same as an
        // empty text.
        EXPECT_EQ(views::directorHoldText(state), entry.expected) << entry.name;
    }
}

} // namespace
