// The fixed look of the diagnostic views' building blocks: each text style is a role of the one font
// table in its weight and colour, and the log list writes in the monospaced caption.
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Diagnostics/DiagnosticsLogList.h"

#include "Platform/Ui/FontRole.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

using namespace tessaroy;
using platform::FontRole;
namespace style = views::diagnosticsStyle;

// Builds a real label for each row of a table and compares the font and palette role it ends up
// with, then does the same for a log list. Family and pixel size are looked up in the font table
// at run time, so resizing a role there needs no edit here, while weight and colour role are
// spelled out. These are widgets, so a QApplication must exist before the test runs.
TEST(DiagnosticsLook, TextStylesComeFromTheFontTable)
{
    struct Case {
        const char* name;
        views::DiagnosticsTextStyle style;
        FontRole role;
        QFont::Weight weight;
        QPalette::ColorRole colour;
    };
    // Some rows differ in one column only: "headline" and "secondary headline" share role and
    // weight and differ in colour.
    const Case cases[] = {
        {"large title", style::largeTitle, FontRole::largeTitle, QFont::Bold, QPalette::WindowText},
        {"title", style::title, FontRole::title, QFont::Normal, QPalette::WindowText},
        {"title 2", style::title2, FontRole::title2, QFont::Normal, QPalette::WindowText},
        {"headline", style::headline, FontRole::headline, QFont::DemiBold, QPalette::WindowText},
        {"secondary headline", style::secondaryHeadline, FontRole::headline, QFont::DemiBold,
            QPalette::PlaceholderText},
        {"body", style::body, FontRole::body, QFont::Normal, QPalette::WindowText},
        {"subheadline", style::subheadline, FontRole::subheadline, QFont::Normal, QPalette::WindowText},
        {"subheadline medium", style::subheadlineMedium, FontRole::subheadline, QFont::Medium,
            QPalette::WindowText},
        {"secondary", style::secondary, FontRole::body, QFont::Normal, QPalette::PlaceholderText},
        {"secondary callout", style::secondaryCallout, FontRole::callout, QFont::Normal,
            QPalette::PlaceholderText},
        {"caption", style::caption, FontRole::caption, QFont::Normal, QPalette::PlaceholderText},
    };
    for (const Case& c : cases) {
        // The label is given no parent, so the unique_ptr deletes it after each pass.
        const std::unique_ptr<QLabel> label(views::diagnosticsLabel(QStringLiteral("x"), c.style));
        EXPECT_EQ(label->font().family(), platform::font(c.role).family()) << c.name;
        EXPECT_EQ(label->font().pixelSize(), platform::font(c.role).pixelSize()) << c.name;
        // Compared with the row, not the role's font: subheadline is expected in both Normal and
        // Medium.
        EXPECT_EQ(label->font().weight(), c.weight) << c.name;
        EXPECT_EQ(label->foregroundRole(), c.colour) << c.name;
    }
    views::DiagnosticsLogList log(10, QStringLiteral("Log"));
    // The family is the monospaced one, but the size must match the ordinary caption's.
    EXPECT_EQ(log.font().family(), platform::monospacedFont(FontRole::caption).family());
    EXPECT_EQ(log.font().pixelSize(), platform::font(FontRole::caption).pixelSize());
}
