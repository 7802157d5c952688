/*
 * Tests the guide that walks a user through connecting an external display and starting
 * full-screen output on it. A fake provider holds the list of displays; a refresh, from the
 * manager or the guide's own button, carries that list into the manager and on to the guide's
 * rows, steps and buttons. Starting goes the other way, from a button in the guide to the
 * manager's selected display. The guide is shown and events are processed before its visibility is
 * checked.
 */
#include "Views/OutputMapping/ExternalDisplaySetupGuide.h"

#include "Output/FakeDisplayProvider.h"
#include "OutputMappingEditorFixture.h"

#include "Platform/Time/ManualClock.h"
#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include "Views/Style/TahoeDesign.h"
#include "Views/SymbolInk.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using tessaroy::output::DisplayInfo;
using tessaroy::output::ExternalDisplayManager;
using tessaroy::output::test::FakeDisplayProvider;
using tessaroy::views::ExternalDisplaySetupGuide;

namespace {

// Combines a real ExternalDisplayManager with fake surroundings: displays come from a list the
// test edits, time from a manual clock, and display ticks from a manual source, so no screen has
// to be attached.
class ExternalDisplaySetupGuideTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    ExternalDisplaySetupGuideTest()
    {
        displays = std::make_unique<ExternalDisplayManager>(ExternalDisplayManager::Environment {provider,
            *manager, clock, clock, notifications,
            [](const DisplayInfo&) { return std::make_unique<tessaroy::video::ManualDisplayTickSource>(); }});
        // Full-screen output gets its picture from a reader of this broadcast, so the opener is
        // set before any test starts output.
        displays->setProgramReaderOpener([this] { return program.openReader(); });
    }
    // A test may end with full-screen output still running. It is stopped here, while the
    // provider, clock and broadcast that the manager was built on still exist.
    ~ExternalDisplaySetupGuideTest() override { displays->stopFullScreenOutput(); }
    void settle() { QApplication::processEvents(); }

    tessaroy::platform::ManualClock clock {1'000'000'000};
    FakeDisplayProvider provider;
    tessaroy::production::CompositedFrameBroadcast program;
    // Declared last so that it is destroyed first, ahead of the members it refers to.
    std::unique_ptr<ExternalDisplayManager> displays;
};

TEST_F(ExternalDisplaySetupGuideTest, WithNoDisplaysTheListAndTheStartButtonAreAbsent)
{
    provider.displays.clear();
    // Changing the provider's list has no effect on the guide by itself; the manager takes it up
    // on a refresh.
    displays->refreshDisplays();
    ExternalDisplaySetupGuide guide(*displays);
    guide.show();
    settle();
    EXPECT_EQ(guide.size(), QSize(600, 700));
    // Step 3 is left out when there is nothing to choose from, and the other steps keep their
    // numbers instead of closing the gap.
    EXPECT_EQ(guide.shownSteps(),
        QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_FALSE(guide.startButton()->isVisible());
    EXPECT_TRUE(guide.lastScan()->text().startsWith(QStringLiteral("Last scan: ")));
    // Goes through the buttons by their base class, so one added later is also required to have an
    // accessible name.
    for (const QAbstractButton* button : guide.findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty());
    guide.closeButton()->click();
    EXPECT_FALSE(guide.isVisible());
}

// The guide's symbol is blue; each step's is drawn in the step's colour from the one table, the number
// on a circle of it.
TEST_F(ExternalDisplaySetupGuideTest, EachStepTakesItsColourFromTheTable)
{
    // The guide is not shown: findChild also finds hidden widgets, and the pixmaps can be read
    // from the labels directly.
    ExternalDisplaySetupGuide guide(*displays);
    using Colours = tessaroy::views::TahoeDesign::SystemColors;
    EXPECT_TRUE(tessaroy::test::nearColour(
        tessaroy::test::symbolInk(guide.findChild<QLabel*>(QStringLiteral("guideSymbol"))->pixmap()),
        Colours::blue));
    const std::pair<QString, QColor> steps[] = {{QStringLiteral("1"), Colours::blue},
        {QStringLiteral("2"), Colours::green}, {QStringLiteral("3"), Colours::purple},
        {QStringLiteral("4"), Colours::orange}, {QStringLiteral("5"), Colours::yellow}};
    for (const auto& [number, colour] : steps) {
        const auto* step = guide.findChild<QWidget*>(QStringLiteral("guideStep") + number);
        ASSERT_TRUE(step) << number.toStdString();
        // The symbol has the same object name in each step, so the search starts from the step and
        // not from the guide.
        const auto* symbol = step->findChild<QLabel*>(QStringLiteral("guideStepSymbol"));
        ASSERT_TRUE(symbol);
        EXPECT_TRUE(tessaroy::test::nearColour(tessaroy::test::symbolInk(symbol->pixmap()), colour))
            << number.toStdString();
        bool circled = false;
        // The circle is recognised by a label whose text is the step's number and whose style
        // sheet contains the colour in the #rrggbb form that QColor::name gives.
        for (const QLabel* label : step->findChildren<QLabel*>())
            circled |= label->text() == number && label->styleSheet().contains(colour.name());
        EXPECT_TRUE(circled) << number.toStdString();
    }
}

TEST_F(ExternalDisplaySetupGuideTest, ListsTheDisplaysAndStartsOnTheChosenOne)
{
    provider.displays = {FakeDisplayProvider::display(1, true, {0, 0, 1920, 1080})};
    displays->refreshDisplays();
    ExternalDisplaySetupGuide guide(*displays);
    guide.show();
    settle();
    EXPECT_EQ(guide.displayRows().size(), 1);
    // The built-in display is listed as a row but offers no button, and with no external display
    // there is nothing for the footer to start.
    EXPECT_TRUE(guide.useDisplayButtons().isEmpty());
    EXPECT_FALSE(guide.startButton()->isVisible());
    EXPECT_EQ(guide.connectionStatus()->text(), displays->displayConnectionStatus.get());

    // The second display turns up while the guide is open. It must appear after the guide's own
    // refresh button is clicked, without the guide being built again.
    provider.displays.push_back(FakeDisplayProvider::display(2, false, {1920, 0, 1280, 720}));
    guide.refreshButton()->click();
    settle();
    // With an external display present, step 3 is back and all five steps are shown.
    EXPECT_EQ(guide.shownSteps().size(), 5);
    ASSERT_EQ(guide.useDisplayButtons().size(), 1);
    EXPECT_TRUE(guide.startButton()->isVisible());
    guide.useDisplayButtons().front()->click();
    // The click starts output and closes the guide before it returns, so no events are processed
    // first.
    EXPECT_TRUE(displays->isFullScreenActive);
    EXPECT_EQ(displays->selectedDisplay.get()->id, 2u);
    EXPECT_FALSE(guide.isVisible());
}

TEST_F(ExternalDisplaySetupGuideTest, TheFooterStartsOnTheFirstExternalDisplay)
{
    // Two external displays are needed to tell the first from the rest: the footer must pick 3,
    // which comes before 4 in the list, and pass over the built-in 1.
    provider.displays = {FakeDisplayProvider::display(1, true, {0, 0, 1920, 1080}),
        FakeDisplayProvider::display(3, false, {1920, 0, 1280, 720}),
        FakeDisplayProvider::display(4, false, {3200, 0, 1280, 720})};
    displays->refreshDisplays();
    ExternalDisplaySetupGuide guide(*displays);
    guide.show();
    settle();
    EXPECT_EQ(guide.useDisplayButtons().size(), 2);
    guide.startButton()->click();
    EXPECT_EQ(displays->selectedDisplay.get()->id, 3u);
    EXPECT_FALSE(guide.isVisible());
}

} // namespace
