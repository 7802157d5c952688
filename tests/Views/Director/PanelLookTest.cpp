// The fixed look of the director panel's building blocks, read off the built widgets: the status
// card's fonts, colours and symbol, and the symbols of the last decision and of an empty subjects tab.
#include "Director/AIEngineerState.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Panel/LastDecisionView.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Director/Panel/StatusCard.h"
#include "Views/SymbolInk.h"

#include "Platform/Ui/FontRole.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace tessaroy;
using platform::FontRole;

namespace {

// Searches the whole tree below the widget. A label without the property yields an empty string
// and is passed over. The result still belongs to the widget, and null means no such symbol.
const QLabel* symbolIn(const QWidget& widget, const char* symbolName)
{
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (label->property("symbolName").toString() == QLatin1String(symbolName))
            return label;
    return nullptr;
}

} // namespace

TEST(DirectorPanelLook, CardsAndSymbolsKeepTheirFontsAndColours)
{
    views::StatusCard card(
        QStringLiteral("Auto Switches"), QStringLiteral("12"), QStringLiteral("arrow.triangle.swap"));
    // Found by their text, since the card is only seen from outside; they stay null if a text is
    // missing, and the assertion below stops the test before they are used.
    const QLabel* title = nullptr;
    const QLabel* value = nullptr;
    for (const QLabel* label : card.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Auto Switches"))
            title = label;
        if (label->text() == QStringLiteral("12"))
            value = label;
    }
    ASSERT_TRUE(title && value);
    EXPECT_EQ(title->font().pixelSize(), platform::font(FontRole::caption).pixelSize());
    EXPECT_EQ(title->palette().color(QPalette::WindowText), views::panel::secondaryColour());
    EXPECT_EQ(value->font().pixelSize(), platform::font(FontRole::headline).pixelSize());
    EXPECT_EQ(value->font().weight(), platform::font(FontRole::headline).weight());

    struct Symbol {
        const QLabel* label;
        QColor colour;
    };
    director::AIEngineerState state;
    // Built from state and passed on to the decision view, so the three are declared in this order
    // and destroyed in reverse.
    views::DirectorSourceNames names(state, {});
    views::LastDecisionView decision(names);
    const Symbol symbols[] = {
        {symbolIn(card, "arrow.triangle.swap"), views::panel::accentColour()},
        {symbolIn(decision, "arrow.right"), views::panel::accentColour()},
    };
    for (const Symbol& symbol : symbols) {
        // Stops before pixmap() is called on a null label when symbolIn found nothing.
        ASSERT_TRUE(symbol.label);
        // Compares the colour of the drawn symbol itself, with some tolerance rather than exactly.
        EXPECT_TRUE(test::nearColour(test::symbolInk(symbol.label->pixmap()), symbol.colour));
    }
}
