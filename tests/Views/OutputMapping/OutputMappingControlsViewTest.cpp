#include "Views/OutputMapping/OutputMappingControlsView.h"

#include "Output/FakeDisplayProvider.h"
#include "OutputMappingEditorFixture.h"

#include "Platform/Time/ManualClock.h"
#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using tessaroy::output::DisplayInfo;
using tessaroy::output::ExternalDisplayManager;
using tessaroy::output::test::FakeDisplayProvider;
using tessaroy::views::OutputMappingControlsView;

namespace {

class OutputMappingControlsViewTest : public tessaroy::views::test::OutputMappingEditorFixture {
protected:
    std::unique_ptr<ExternalDisplayManager> makeDisplays()
    {
        auto made = std::make_unique<ExternalDisplayManager>(ExternalDisplayManager::Environment {provider,
            *manager, clock, clock, notifications,
            [](const DisplayInfo&) { return std::make_unique<tessaroy::video::ManualDisplayTickSource>(); }});
        made->setProgramReaderOpener([this] { return program.openReader(); });
        return made;
    }
    QPushButton* preset(OutputMappingControlsView& view, const QString& name)
    {
        for (QPushButton* button : view.presetButtons())
            if (button->accessibleName() == name)
                return button;
        return nullptr;
    }

    tessaroy::platform::ManualClock clock {1'000'000'000};
    FakeDisplayProvider provider;
    tessaroy::production::CompositedFrameBroadcast program;
};

} // namespace

TEST_F(OutputMappingControlsViewTest, StartsOnTheFirstExternalDisplayAndStops)
{
    auto displays = makeDisplays();
    OutputMappingControlsView view(*manager, *displays, {});
    EXPECT_FALSE(view.startButton()->isEnabled());
    EXPECT_EQ(view.outputStatus()->text(), QStringLiteral("No Output"));

    provider.displays.push_back(FakeDisplayProvider::display(2, false, {0, 0, 1280, 720}));
    displays->refreshDisplays();
    QApplication::processEvents();
    ASSERT_TRUE(view.startButton()->isEnabled());
    view.startButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(displays->isFullScreenActive);
    EXPECT_EQ(view.outputStatus()->text(), QStringLiteral("Live Output Active"));
    EXPECT_FALSE(view.stopButton()->isHidden());
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("externalOutputDisplay"))->text(),
        QStringLiteral("1280×720 @ 60Hz"));

    view.stopButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(displays->isFullScreenActive);
    EXPECT_EQ(view.outputStatus()->text(), QStringLiteral("No Output"));
}

TEST_F(OutputMappingControlsViewTest, APresetAppliesWithOneClickAndShowsSelected)
{
    auto displays = makeDisplays();
    OutputMappingControlsView view(*manager, *displays, {});
    ASSERT_EQ(view.presetButtons().size(), 6);
    QPushButton* topHalf = preset(view, QStringLiteral("Top Half"));
    ASSERT_TRUE(topHalf);
    topHalf->click();
    QApplication::processEvents();
    EXPECT_EQ(manager->currentMapping->size, QSizeF(1, 0.5));
    EXPECT_TRUE(topHalf->property("selected").toBool());
    EXPECT_EQ(view.processing()->text(), QStringLiteral("GPU Active"));

    manager->saveCurrentAsPreset(QStringLiteral("Stage"), std::nullopt);
    QApplication::processEvents();
    EXPECT_TRUE(preset(view, QStringLiteral("Stage")));

    view.enabledToggle()->click();
    QApplication::processEvents();
    EXPECT_FALSE(manager->isEnabled);
    EXPECT_EQ(view.processing()->text(), QStringLiteral("Bypassed"));
}
