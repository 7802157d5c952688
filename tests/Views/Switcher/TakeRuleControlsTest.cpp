// The one take rule through every control that cuts or transitions, over a production on two synthetic
// cameras: the main window's TAKE and AUTO, the multiview's take, dissolve and double-click, the compact
// pane's TAKE and AUTO, and the director's switch. Program holds camera A with a title and a
// picture-in-picture, preview camera B, with and without a prepared preview stack.
#include "Views/Main/PreviewProgramCenterView.h"
#include "Views/Main/RatioFitBox.h"
#include "Views/Shell/LiquidGlassMonitorFrame.h"
#include "Views/Shell/StatusIndicatorLabel.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/Switcher/MultiviewViewModel.h"
#include "Views/Switcher/VJPreviewProgramPane.h"

#include "Production/ProductionTestRig.h"

#include "Devices/CameraFeed.h"
#include "Director/Model/DirectorDecision.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Production/LayerStackManager.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessaroy;
using namespace std::chrono_literals;
using production::CompositedLayer;
using production::ContentSource;
using production::LayerStackManager;

namespace {

// The layers differ only in name and z-index; placement is the same for all, a quarter of the
// frame in each direction, centred.
CompositedLayer layerNamed(const QString& name, std::int64_t zIndex)
{
    CompositedLayer layer;
    layer.name = name;
    layer.zIndex = zIndex;
    layer.centerNorm = {0.5, 0.5};
    layer.sizeNorm = {0.25, 0.25};
    return layer;
}

// Puts the main window's centre view, the multiview model and the compact pane on one production,
// so that each control acts on the same switcher and the same layer stacks.
struct TakeRuleControls : test::TwoCameraProductionTest {
    void SetUp() override
    {
        TwoCameraProductionTest::SetUp();
        // A fatal failure in the base only returns from the base's own SetUp. Without this check
        // the code below would go on with a manager that may not exist.
        if (HasFatalFailure())
            return;
        // The feeds' captures are open, so no start is still on its way when the test ends.
        ASSERT_TRUE(test::spinUntil(
            [&] { return rig.devices.cameras.isStreaming("A") && rig.devices.cameras.isStreaming("B"); }));
        centre = std::make_unique<views::PreviewProgramCenterView>(
            *manager, rig.recordingService, views::MainWindowFactory {});
        multiview = std::make_unique<views::MultiviewViewModel>(*manager);
        // The double-click case takes the tile at index 1, so both tiles must be there before a
        // test starts.
        ASSERT_TRUE(test::spinUntil([&] { return multiview->tiles->size() == 2; }));
        pane = std::make_unique<views::VJPreviewProgramPane>(*manager, rig.devices.clock);
        // With studio mode off a load to preview would go to program, and there would be nothing
        // to take.
        switcher().setStudioModeEnabled(true);
    }
    // The three surfaces refer to the manager, so they go before it is cleaned up. The manager may
    // be null if the set-up failed early.
    void TearDown() override
    {
        pane.reset();
        multiview.reset();
        centre.reset();
        if (manager)
            QCoro::waitFor(manager->cleanup());
    }

    production::PreviewProgramManager& switcher() { return manager->previewProgramManager(); }
    // Searches the running feeds and returns null if none has the ID. The tests pass its result on
    // unchecked, so they may ask only for A and B, which the set-up has waited for.
    std::shared_ptr<devices::CameraFeed> feed(const std::string& deviceID)
    {
        for (const auto& each : manager->cameraFeedManager().activeFeeds.get())
            if (each->deviceInfo.deviceID == deviceID)
                return each;
        return nullptr;
    }
    // Runs the manual clock by whole 1/60 s steps past an AUTO of `seconds`.
    void runAuto(double seconds)
    {
        // Two seconds make 120 + 6 = 126 steps, about 2.1 s. The six extra steps cover the
        // fraction that int() cuts off and carry the clock past the end.
        for (int tick = 0; tick < int(seconds * 60) + 6; ++tick) {
            rig.devices.clock.advance(std::chrono::nanoseconds(16'666'667));
            // Each step's work gets to run before the clock moves on.
            test::spinFor(1ms);
        }
    }

    std::unique_ptr<views::PreviewProgramCenterView> centre;
    std::unique_ptr<views::MultiviewViewModel> multiview;
    std::unique_ptr<views::VJPreviewProgramPane> pane;
};

TEST_F(TakeRuleControls, EveryControlKeepsTheProgramLayersUnlessAPreparedStackReplacesThem)
{
    struct Control {
        const char* name;
        // Must carry the change to its end, running the clock if need be, because the results are
        // checked right after it returns.
        std::function<void()> cut;
        // The director loads program directly: the stacks stay as they are.
        bool takes = true;
    };
    const auto clicked = [&](QPushButton& button) {
        // A disabled button ignores click(), and the buttons may be enabled only some time after
        // the sources load. A failed assertion here leaves just this lambda, not the test.
        ASSERT_TRUE(test::spinUntil([&] { return button.isEnabled(); }));
        button.click();
    };
    const Control controls[] = {
        {"TAKE", [&] { clicked(*centre->takeButton()); }},
        {"AUTO end",
            [&] {
                clicked(*centre->autoButton());
                // The duration is read from the switcher, so the clock runs long enough whatever
                // the setting is.
                runAuto(switcher().autoTransitionDurationSeconds.get());
            }},
        {"multiview take", [&] { multiview->take(); }},
        {"multiview dissolve end",
            [&] {
                multiview->dissolve();
                runAuto(switcher().autoTransitionDurationSeconds.get());
            }},
        {"multiview double-click", [&] { QCoro::waitFor(multiview->doubleClick(multiview->tiles->at(1))); }},
        {"compact pane TAKE", [&] { clicked(pane->takeButton()); }},
        {"compact pane AUTO end",
            [&] {
                clicked(pane->autoButton());
                // The compact pane's AUTO is given a fixed two seconds here, not the switcher's
                // setting.
                runAuto(2.0);
            }},
        {"director switch",
            [&] {
                // Switched on, and waited for, before the request is posted, so that the switcher
                // is ready to receive it.
                QCoro::waitFor(switcher().setAIEngineerEnabled(true));
                director::DirectorDecision decision {
                    ContentSource::camera(feed("B")).id(), director::DirectorDecision::Reason::motionSwitch};
                platform::NotificationCenter::shared().post(
                    platform::NotificationNames::aiEngineerSwitchRequest, nullptr,
                    {{director::DirectorDecision::userInfoKey, QVariant::fromValue(decision)}});
                // The request is given time to act before the engineer is switched off again,
                // which keeps later rounds free of it.
                test::spinFor(5ms);
                QCoro::waitFor(switcher().setAIEngineerEnabled(false));
            },
            false},
    };

    LayerStackManager& layers = manager->layerStackManager();
    // Both stacks are built once and then copied into each round, so they can be compared whole
    // afterwards.
    const LayerStackManager::Layers onAir {layerNamed("Title", 1), layerNamed("PiP", 2)};
    const LayerStackManager::Layers preparedStack {layerNamed("Lower third", 1)};
    for (const Control& control : controls) {
        for (const bool prepared : {false, true}) {
            SCOPED_TRACE(std::string(control.name) + (prepared ? ", a prepared preview stack" : ""));
            // Each round loads both buses and sets both stacks anew, so no control inherits what
            // the one before it left behind. The stacks come after the loads, so nothing a load
            // does to them can count.
            switcher().loadToProgram(ContentSource::camera(feed("A")));
            switcher().loadToPreview(ContentSource::camera(feed("B")));
            // The second argument picks the stack: false for the one on air, true for the one
            // prepared for preview.
            layers.setLayers(onAir, false);
            layers.setLayers(prepared ? preparedStack : LayerStackManager::Layers {}, true);

            control.cut();

            ASSERT_TRUE(switcher().programSource->asCamera());
            EXPECT_EQ(switcher().programSource->asCamera()->feed->deviceInfo.deviceID, "B");
            // Also guards the AUTO and dissolve cases: had the clock stopped short, the transition
            // would still be running.
            EXPECT_FALSE(switcher().isTransitioning.get());
            // TAKE with a prepared stack puts Lower third on air; without one, Title and PiP stay.
            // The director's switch keeps Title and PiP in both rounds.
            const bool replaced = control.takes && prepared;
            EXPECT_EQ(layers.layers.get(), replaced ? preparedStack : onAir);
            // A take uses the prepared stack up; a cut that takes nothing leaves it prepared.
            EXPECT_EQ(layers.previewLayers.get(),
                prepared && !control.takes ? preparedStack : LayerStackManager::Layers {});
        }
    }
}

TEST_F(TakeRuleControls, EachBusMonitorIsFramedAndTitledInItsColour)
{
    struct Bus {
        const char* name;
        QColor colour;
        QString title;
    };
    for (const Bus& bus : {Bus {"preview", views::TahoeDesign::Colors::preview, QStringLiteral("PREVIEW")},
             Bus {"program", views::TahoeDesign::Colors::program, QStringLiteral("PROGRAM")}}) {
        SCOPED_TRACE(bus.name);
        const QString name = QString::fromLatin1(bus.name);
        // Object names start with the bus name, giving previewMonitorBox and programMonitorBox.
        const auto* box = centre->findChild<views::RatioFitBox*>(name + QStringLiteral("MonitorBox"));
        ASSERT_TRUE(box);
        // Both frames carry the same object name, so the search has to start from this bus's box
        // and not from the whole view.
        const auto* frame = box->findChild<views::LiquidGlassMonitorFrame*>(QStringLiteral("monitorFrame"));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->look().borderColor, bus.colour);
        EXPECT_EQ(frame->look().cornerRadius, 12);
        EXPECT_EQ(frame->look().glowIntensity, 0.4);
        // This test loads neither bus, so the frame counts as active even without a source.
        EXPECT_TRUE(frame->look().isActive);
        // The title is looked up from the whole view, as its name already contains the bus.
        const auto* title = centre->findChild<views::StatusIndicatorLabel*>(name + QStringLiteral("Label"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->accessibleName(), bus.title);
        EXPECT_EQ(title->indicator().color, bus.colour);
        EXPECT_TRUE(title->indicator().isActive);
    }
}

} // namespace
