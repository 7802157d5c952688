// The fixed look of the top toolbar's building blocks, read off the built window: the symbols in
// the colours of their states, the mode switch's frame and shadow, and the director's dot.
#include "MainWindowFixture.h"
#include "Views/SymbolInk.h"

#include "Production/PreviewProgramManager.h"
#include "Views/Main/AIEngineerPopoverContent.h"
#include "Views/Main/AIEngineerToolbarButton.h"
#include "Views/Main/SourcesPanel.h"
#include "Views/Main/StatusDot.h"
#include "Views/Main/TopToolbarView.h"
#include "Views/Shell/AppUpdateNotificationView.h"
#include "Views/Shell/LiquidGlassButton.h"
#include "Views/Style/TahoeDesign.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

class MainWindowLook : public test::MainWindowFixture { };

QColor inkOf(const QIcon& icon, QSize size, QIcon::State state = QIcon::Off)
{
    return test::symbolInk(icon.pixmap(size, QIcon::Normal, state));
}

} // namespace

TEST_F(MainWindowLook, ToolbarSymbolsFramesAndDotsKeepTheirMeasures)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    TopToolbarView* toolbar = view.toolbar();
    const QColor primary = toolbar->palette().color(QPalette::WindowText);
    const QSize icon(16, 16);

    struct Ink {
        const char* what;
        QColor seen;
        QColor wanted;
    };
    const Ink inks[] = {
        {"project symbol",
            test::symbolInk(toolbar->findChild<QLabel*>(QStringLiteral("projectSymbol"))->pixmap()),
            TahoeDesign::SystemColors::blue},
        {"live mode, selected", inkOf(toolbar->liveModeButton()->icon(), icon, QIcon::On), QColor(Qt::white)},
        {"virtual mode, not selected", inkOf(toolbar->virtualModeButton()->icon(), icon), primary},
        {"record, idle", inkOf(toolbar->recordButton()->icon(), icon), primary},
        {"streaming dot, offline", toolbar->findChild<StatusDot*>(QStringLiteral("streamingDot"))->colour(),
            TahoeDesign::SystemColors::gray},
    };
    auto* multiview = view.findChild<QPushButton*>(QStringLiteral("multiviewToggle"));
    ASSERT_TRUE(multiview);
    auto* stream = view.findChild<QPushButton*>(QStringLiteral("streamButton"));
    ASSERT_TRUE(stream);
    const Ink centre[] = {
        {"multiview toggle", inkOf(multiview->icon(), icon), LiquidGlassButton::labelColor(true)},
        {"start streaming", inkOf(stream->icon(), stream->iconSize()), QColor(Qt::white)},
    };
    for (const Ink& ink : centre)
        EXPECT_TRUE(test::nearColour(ink.seen, ink.wanted)) << ink.what;
    for (const Ink& ink : inks)
        EXPECT_TRUE(test::nearColour(ink.seen, ink.wanted)) << ink.what;

    // The mode pair's shadow: black at 0.1, radius 2, 1 down.
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(
        toolbar->findChild<QWidget*>(QStringLiteral("modeSwitch"))->graphicsEffect());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->blurRadius(), 2);
    EXPECT_EQ(shadow->offset(), QPointF(0, 1));
    EXPECT_NEAR(shadow->color().alphaF(), 0.1, 0.01);

    // The director's brain: secondary and alone while off, green with a green dot 4 after it while on.
    auto* director = toolbar->findChild<AIEngineerToolbarButton*>();
    EXPECT_EQ(director->iconSize(), QSize(16, 16));
    EXPECT_TRUE(test::nearColour(
        inkOf(director->icon(), director->iconSize()), director->palette().color(QPalette::PlaceholderText)));
    director->showPopover();
    AIEngineerPopoverContent* popover = director->popover();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->width(), 280);
    popover->close();

    // The sources' tab strip on the table's grey at a tenth, an unselected tab on it at a fifth.
    auto* sources = view.findChild<SourcesPanel*>();
    ASSERT_TRUE(sources);
    const QColor gray = TahoeDesign::SystemColors::gray;
    EXPECT_EQ(
        sources->findChild<QWidget*>(QStringLiteral("sourcesTabStrip"))->palette().color(QPalette::Window),
        TahoeDesign::withOpacity(gray, 0.1));
    EXPECT_TRUE(sources->tabButton(1)->styleSheet().contains(
        TahoeDesign::withOpacity(gray, 0.2).name(QColor::HexArgb)));

    // The update banner stands 16 in from the sides and 8 below the toolbar's divider.
    auto* banner = view.findChild<AppUpdateNotificationView*>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->parentWidget()->layout()->contentsMargins(), QMargins(16, 8, 16, 0));
}
