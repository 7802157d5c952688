// The fixed look of the monitors' building blocks, read off the built widgets: the effect badge, the
// drop highlight and the placeholders of an empty bus, in their fonts, sizes and colours.
#include "Views/Monitor/BusMonitorView.h"
#include "Views/Monitor/EffectCountBadge.h"
#include "Views/Monitor/EffectDropHighlight.h"
#include "Views/Monitor/MonitorPlaceholder.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QPainter>

using namespace tessaroy;
using platform::FontRole;
using views::TahoeDesign;

namespace {

// The widget drawn on black, as the monitor's picture lies under it.
QColor colourAt(QWidget& widget, QPoint point)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(point);
}

bool near(QColor seen, QColor wanted)
{
    return std::abs(seen.red() - wanted.red()) <= 3 && std::abs(seen.green() - wanted.green()) <= 3
        && std::abs(seen.blue() - wanted.blue()) <= 3;
}

void expectFont(const QFont& seen, FontRole role, QFont::Weight weight, const char* what)
{
    EXPECT_EQ(seen.pixelSize(), platform::font(role).pixelSize()) << what;
    EXPECT_EQ(seen.weight(), weight) << what;
}

} // namespace

TEST(MonitorLook, BadgeHighlightAndPlaceholdersKeepTheirMeasures)
{
    QWidget monitor;
    monitor.resize(480, 270);
    auto* badge = new views::EffectCountBadge(&monitor);
    badge->setCount(12);
    auto* highlight = new views::EffectDropHighlight(&monitor);
    highlight->cover();
    highlight->show();
    auto* placeholder = new views::MonitorPlaceholder(&monitor);
    placeholder->setContent(views::BusMonitorView::placeholderContent(views::BusMonitorView::noPreviewText));
    placeholder->resize(monitor.size());
    monitor.ensurePolished();

    // The badge: the count alone, bold caption-2, 4 in from the bottom-right corner, solid blue.
    EXPECT_EQ(badge->text(), QStringLiteral("12"));
    expectFont(badge->font(), FontRole::caption2, QFont::Bold, "badge");
    EXPECT_EQ(badge->geometry().right(), monitor.width() - 1 - views::EffectCountBadge::insetFromEdges);
    EXPECT_EQ(badge->geometry().bottom(), monitor.height() - 1 - views::EffectCountBadge::insetFromEdges);
    EXPECT_TRUE(near(colourAt(*badge, QPoint(1, badge->height() / 2)), TahoeDesign::SystemColors::blue));
    badge->setCount(0);
    EXPECT_TRUE(badge->isHidden());

    // The drop highlight: blue at 0.3 over the whole monitor, bold caption text in white.
    EXPECT_EQ(highlight->geometry(), monitor.rect());
    expectFont(highlight->textLabel()->font(), FontRole::caption, QFont::Bold, "drop text");
    EXPECT_TRUE(near(colourAt(*highlight, QPoint(2, 2)),
        TahoeDesign::over(TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.3), Qt::black)));

    // An empty preview: "tv" 24 high over caption text, both grey at 0.5, 8 apart.
    const views::MonitorPlaceholder::Content& empty = placeholder->content();
    EXPECT_EQ(empty.symbolName, QStringLiteral("tv"));
    EXPECT_EQ(placeholder->symbolLabel()->pixmap().deviceIndependentSize().toSize(), QSize(24, 24));
    EXPECT_EQ(placeholder->layout()->spacing(), 8);
    expectFont(placeholder->textLabel()->font(), FontRole::caption, QFont::Normal, "empty preview");
    EXPECT_EQ(empty.colour, TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.5));

    // The other captions are text alone: the camera's wait in white at 0.8, the empty program in white.
    struct Caption {
        QString text;
        FontRole role;
        QColor colour;
    };
    const Caption captions[] = {
        {views::BusMonitorView::waitingForCameraText, FontRole::caption2,
            TahoeDesign::withOpacity(Qt::white, 0.8)},
        {views::BusMonitorView::programOutputText, FontRole::caption, QColor(Qt::white)},
    };
    for (const Caption& caption : captions) {
        placeholder->setContent(views::BusMonitorView::placeholderContent(caption.text));
        EXPECT_TRUE(placeholder->symbolLabel()->isHidden()) << caption.text.toStdString();
        expectFont(placeholder->textLabel()->font(), caption.role, QFont::Normal, "caption");
        EXPECT_EQ(placeholder->content().colour, caption.colour) << caption.text.toStdString();
    }
}
