// The output's windows and sheets on a 1280×720 screen (the test runs on such a screen of its own,
// and is skipped on any other), in the program's font: each opens whole on the screen with every
// named control inside it, no text it shows names another platform's keys or graphics, and it
// opens again where it was left, inside the screen even when it was left beyond it.
#include "Views/OutputMapping/ExportImportView.h"
#include "Views/OutputMapping/ExternalDisplaySetupGuide.h"
#include "Views/OutputMapping/OutputMappingPanel.h"
#include "Views/OutputMapping/OutputMappingSystemView.h"
#include "Views/OutputMapping/PresetManagerView.h"
#include "Views/OutputMapping/SavePresetDialog.h"
#include "Views/Shell/WindowGeometry.h"

#include "Output/ExternalDisplayManager.h"
#include "Output/FakeDisplayProvider.h"
#include "OutputMappingEditorFixture.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Ui/FontRole.h"
#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"
#include "Views/AnotherPlatformsWords.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <functional>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Compared with the available area of the screen, so a desktop bar that takes up space makes the
// tests skip as well.
constexpr QRect smallScreen {0, 0, 1280, 720};

class OutputWindowsOnASmallScreen : public test::OutputMappingEditorFixture {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp before the display manager exists. The test body is then not run,
        // but TearDown still is, so TearDown may touch only what the constructor has already set.
        if (QGuiApplication::primaryScreen()->availableGeometry() != smallScreen)
            GTEST_SKIP() << "runs on a 1280×720 screen (views_windows_1280x720)";
        displays
            = std::make_unique<output::ExternalDisplayManager>(output::ExternalDisplayManager::Environment {
                provider, *manager, clock, clock, notifications, [](const output::DisplayInfo&) {
                    return std::make_unique<video::ManualDisplayTickSource>();
                }});
        displays->setProgramReaderOpener([this] { return program.openReader(); });
        // Parent of the three windows that are opened as sheets; it covers the screen, so a place
        // taken from the parent is also a place on the screen.
        parent.setGeometry(smallScreen);
        // The program's own font, which controls without a text style read in.
        QApplication::setFont(platform::font(platform::FontRole::body));
    }
    // The font belongs to the whole application and would otherwise stay changed for the tests
    // that follow in the same process.
    void TearDown() override { QApplication::setFont(systemFont); }

    // Each call of open makes a new window that belongs to the caller. The name only labels
    // failures.
    struct Window {
        const char* name;
        std::function<QWidget*()> open;
    };
    // The functions capture this fixture, so the list must not outlive it. Windows that have a
    // parent are still deleted by the tests' own pointers first, which takes them off the parent
    // and avoids a second deletion.
    std::vector<Window> windows()
    {
        return {
            {"output mapping panel", [this] { return new OutputMappingPanel(*manager, {}); }},
            {"output mapping system", [this] { return new OutputMappingSystemView(*manager, {}, {}); }},
            {"external display setup", [this] { return new ExternalDisplaySetupGuide(*displays); }},
            {"export and import", [this] { return new ExportImportView(*manager, &parent); }},
            {"preset manager", [this] { return new PresetManagerView(*manager, {}, &parent); }},
            {"save preset", [this] { return new SavePresetDialog(*manager, &parent); }},
        };
    }
    // Frame and layout sizes can be relied on only once the window is exposed and its pending
    // events are handled, so the tests measure nothing before this returns. EXPECT is used because
    // ASSERT cannot leave a function that returns a value.
    static QWidget* shown(QWidget* window)
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        return window;
    }

    platform::ManualClock clock {1'000'000'000};
    output::test::FakeDisplayProvider provider;
    production::CompositedFrameBroadcast program;
    std::unique_ptr<output::ExternalDisplayManager> displays;
    QWidget parent;
    // Read while the fixture is constructed, which is before SetUp changes the application's font.
    const QFont systemFont = QApplication::font();
};

using test::namesAnotherPlatform;

TEST_F(OutputWindowsOnASmallScreen, EachOpensWholeWithEveryNamedControlInsideAndLinuxWords)
{
    for (const Window& each : windows()) {
        SCOPED_TRACE(each.name);
        // The pointer ends with each turn of the loop, so one window is gone before the next one
        // opens.
        std::unique_ptr<QWidget> window(shown(each.open()));
        // The frame includes the title bar, which could lie beyond the screen while the content
        // still fits.
        EXPECT_TRUE(smallScreen.contains(window->frameGeometry()))
            << window->frameGeometry().width() << "×" << window->frameGeometry().height();
        // No text is cut off: a label is as wide as its text, or as tall as its wrapped lines.
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            // Labels that are hidden, empty or hold a picture have no text to cut off.
            if (!label->isVisibleTo(window.get()) || label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            // A wrapping label may be narrower than its text and grows downwards instead, so its
            // height is compared with the height its lines need at the present width.
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString();
            else
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const QString name = control->accessibleName();
            if (name.isEmpty() || !control->isVisibleTo(window.get()))
                continue;
            EXPECT_FALSE(namesAnotherPlatform(name)) << name.toStdString();
            EXPECT_FALSE(namesAnotherPlatform(control->toolTip())) << control->toolTip().toStdString();
            // Texts to read may scroll, as a guide's do; what the operator works must be in sight.
            if (control->focusPolicy() == Qt::NoFocus)
                continue;
            // A control's own position is relative to its direct parent, so it is mapped to the
            // window before being compared with the window's rectangle.
            const QRect placed(control->mapTo(window.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(window->rect().contains(placed))
                << name.toStdString() << " lies at " << placed.x() << "," << placed.y() << " "
                << placed.width() << "×" << placed.height();
            if (const auto* label = qobject_cast<QLabel*>(control)) {
                EXPECT_FALSE(namesAnotherPlatform(label->text())) << label->text().toStdString();
            }
            if (const auto* button = qobject_cast<QAbstractButton*>(control)) {
                EXPECT_FALSE(namesAnotherPlatform(button->text())) << button->text().toStdString();
            }
        }
    }
}

TEST_F(OutputWindowsOnASmallScreen, EachOpensAgainWhereItWasLeftAndNeverOffTheScreen)
{
    for (const Window& each : windows()) {
        SCOPED_TRACE(each.name);
        // Set by the first window and compared with both that come after it.
        QRect left;
        {
            std::unique_ptr<QWidget> window(shown(each.open()));
            // Moved to a chosen place and made ten pixels smaller each way, so a window that
            // merely opened at its usual size would not pass.
            window->setGeometry(QRect(QPoint(40, 30), window->size() - QSize(10, 10)));
            // Read back instead of reusing the rectangle asked for, since a minimum size may have
            // held the window larger.
            left = window->geometry();
            window->hide();
        }
        {
            // A new object, so the place must have been kept somewhere outside the window.
            std::unique_ptr<QWidget> window(shown(each.open()));
            EXPECT_EQ(window->geometry(), left) << "as it was left";
            // Past the right and the bottom edge of a 1280×720 screen, so both directions need
            // correcting.
            window->move(2000, 1500);
            window->hide();
        }
        std::unique_ptr<QWidget> window(shown(each.open()));
        EXPECT_TRUE(smallScreen.contains(window->geometry())) << "left beyond the screen, opened on it";
        // Only the place is corrected; a size that fits the screen is kept.
        EXPECT_EQ(window->size(), left.size());
        // Made as large as the screen, it keeps its frame on it, then and when it opens again.
        window->setGeometry(smallScreen);
        // The window is brought back within the screen while events are handled, not inside
        // setGeometry.
        QApplication::processEvents();
        EXPECT_TRUE(smallScreen.contains(window->frameGeometry())) << "made as large as the screen";
        window->hide();
        // The new window is opened before reset destroys the old one, so the place has to be
        // stored by the hide and not by the destructor.
        window.reset(shown(each.open()));
        EXPECT_TRUE(smallScreen.contains(window->frameGeometry())) << "left as large as the screen";
    }
}

// Works on plain rectangles without a window, so it runs on a screen of any size.
TEST(WindowGeometryClamp, ShrinksToTheAreaAndMovesInside)
{
    const QRect area {0, 0, 1280, 720};
    struct Case {
        QRect wanted;
        QRect expected;
    };
    // The size is cut to the area first and the place is moved afterwards. A 400×300 window wanted
    // at 2000,1500 goes to 1280−400=880 and 720−300=420, and one at negative coordinates goes to
    // 0,0. At 1600×900 it shrinks to 1280×720, which leaves 0,0 as the only place.
    const Case cases[] {{{100, 100, 400, 300}, {100, 100, 400, 300}},
        {{2000, 1500, 400, 300}, {880, 420, 400, 300}}, {{-500, -20, 400, 300}, {0, 0, 400, 300}},
        {{300, 200, 1600, 900}, {0, 0, 1280, 720}}, {{1000, 600, 400, 300}, {880, 420, 400, 300}}};
    for (const Case& each : cases)
        EXPECT_EQ(WindowGeometry::clamped(each.wanted, area), each.expected)
            << each.wanted.x() << "," << each.wanted.y();
}

} // namespace
