/*
 * Builds the whole palette in its constructor: a header, a search row and a scrolling list of
 * commands, stacked in one fixed-size card. The controls hold no state of their own that matters;
 * they write to the shared VirtualProductionState. Closing means setting showingCommandPalette to
 * false, and nothing here hides the widget itself. The search text runs both ways, from the field
 * to the state and back.
 */
#include "Views/VirtualProduction/CommandPalette.h"

#include "Views/VirtualProduction/CommandPaletteItem.h"
#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/RoundedCard.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Control/Hotkeys/KeyCombinationText.h"

#include "Platform/Ui/SymbolIcon.h"

#include "Views/Controls/DropShadow.h"

#include <QGraphicsDropShadowEffect>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace tessaroy::views {

namespace {

const TahoeDesign::ShadowStyle paletteShadow {TahoeDesign::withOpacity(Qt::black, 0.3), 24, 0, 12};
// Room around the card for its shadow, the same on every side so the card stays centred.
constexpr int paletteShadowRoom = 36;

// Describes the leading symbol of a header or search row; the font serves just to derive the
// symbol's height and draws no text.
struct PaletteSymbol {
    const char* name;
    QColor color;
    QFont font; // the symbol is as tall as a line of it
};

// A card of the palette holding one row, 12 apart, that starts with `symbol`; the caller fills the rest.
RoundedCard* paletteRowCard(const char* objectName, double radius, TahoeDesign::Material material,
    const QMargins& padding, const PaletteSymbol& symbol, QHBoxLayout*& row)
{
    // The card is made without a parent, so the caller has to place it in a layout, which then
    // takes ownership. The row comes back through the reference parameter, already holding the
    // symbol and already part of the card.
    auto* card = new RoundedCard(radius, material, 0.5);
    card->setObjectName(QString::fromLatin1(objectName));
    row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(symbolLabel(symbol.name, symbol.color, QFontMetrics(symbol.font).height()));
    card->addPaddedPart(padding, 0)->addLayout(row);
    return card;
}

} // namespace

CommandPalette::CommandPalette(VirtualProductionState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    using studio::StudioTool;
    setObjectName(QStringLiteral("commandPalette"));
    setAccessibleName(tr("Command Palette"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The shadow's room lets clicks through to what lies behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* outer = new QVBoxLayout(this);
    // Ties the widget's size to the layout's hint: the card's 450 x 500 plus 36 on each side gives
    // 522 x 572. Resizing the palette from outside has no lasting effect.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(paletteShadowRoom, paletteShadowRoom, paletteShadowRoom, paletteShadowRoom);
    auto* card = new RoundedCard(20, TahoeDesign::Material::ultraThin, 1);
    card->setObjectName(QStringLiteral("commandPaletteCard"));
    card->setOutlineColor(TahoeDesign::withOpacity(Qt::white, 0.2));
    card->setFixedSize(450, 500);
    // The effect paints outside the card's own rectangle, into the outer margins. With smaller
    // margins the shadow would be cut off at the palette's edge.
    card->setGraphicsEffect(dropShadow(paletteShadow, card));
    outer->addWidget(card);

    // The column is centred in the card's fixed frame.
    card->addStretch();
    const QFont titleFont = platform::font(platform::FontRole::title2, QFont::DemiBold);
    QHBoxLayout* headerRow = nullptr;
    RoundedCard* header = paletteRowCard("commandPaletteHeader", 16, TahoeDesign::Material::ultraThin,
        QMargins(24, 20, 24, 20), {"command.circle.fill", Qt::white, titleFont}, headerRow);
    QLabel* title = panelText(tr("Command Palette"), Qt::white, titleFont);
    title->setObjectName(QStringLiteral("commandPaletteTitle"));
    headerRow->addWidget(title);
    // Takes the spare width, so the title stays at the left and the close button goes to the right
    // end.
    headerRow->addStretch();
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("commandPaletteCloseButton"));
    // The button's symbol is as tall as a line of the title3 font, the same way the row symbols
    // get their size.
    const int closeSide = QFontMetrics(platform::font(platform::FontRole::title3, QFont::Medium)).height();
    close->setIcon(platform::SymbolIcon::tinted("xmark.circle.fill", QSize(closeSide, closeSide),
        TahoeDesign::withOpacity(Qt::white, 0.7), close->devicePixelRatioF()));
    close->setIconSize(QSize(closeSide, closeSide));
    close->setProperty("symbolName", QStringLiteral("xmark.circle.fill"));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close Command Palette"));
    connect(close, &QToolButton::clicked, this, [this] { m_state.showingCommandPalette = false; });
    headerRow->addWidget(close);
    card->addPart(header);

    QHBoxLayout* searchRow = nullptr;
    RoundedCard* searchCard = paletteRowCard("commandPaletteSearchRow", 12, TahoeDesign::Material::regular,
        QMargins(16, 12, 16, 12),
        {"magnifyingglass", ScreenColors::secondaryText,
            platform::font(platform::FontRole::callout, QFont::Medium)},
        searchRow);
    // Starts with the text already in the state, so a search typed earlier is still there when a
    // palette is built anew.
    auto* search = new QLineEdit(state.searchText);
    search->setObjectName(QStringLiteral("commandPaletteSearch"));
    search->setPlaceholderText(tr("Search commands..."));
    search->setAccessibleName(tr("Search commands"));
    search->setFont(platform::font(platform::FontRole::body));
    search->setFrame(false);
    search->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: transparent; border: none; }"));
    // textEdited is emitted for the user's edits but not for setText, so text written by the
    // subscription below does not come back here as a new edit.
    connect(search, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.searchText = text; });
    // The comparison matters while typing: the field's own edit returns through the state with
    // equal text, and calling setText then would move the cursor to the end. Someone inserting a
    // letter in the middle of a word would lose their place.
    m_subscriptions += state.searchText.didChange.connect(this, [search](const QString& text) {
        if (search->text() != text)
            search->setText(text);
    });
    searchRow->addWidget(search, 1);
    auto* searchPlace = new QWidget;
    auto* searchPadding = new QVBoxLayout(searchPlace);
    // The same side and bottom margins as the list's below, so the search card and the entries
    // line up.
    searchPadding->setContentsMargins(24, 0, 24, 16);
    searchPadding->addWidget(searchCard);
    card->addPart(searchPlace);

    // The keys are there to be shown as a hint; nothing in this constructor binds them.
    struct Command {
        QString title;
        QKeySequence keys;
        const char* icon;
        std::function<void()> action;
    };
    // Makes the action for a tool: the tool is captured by value, because the action runs long
    // after this constructor has returned.
    const auto choose = [this](StudioTool tool) { return [this, tool] { m_state.selectedTool = tool; }; };
    // The order here is the order shown. Each element names Command, as the array's type and
    // length are deduced from the elements.
    const std::array commands {
        Command {tr("Add LED Wall"), QKeySequence(Qt::Key_L), "tv.fill", choose(StudioTool::ledWall)},
        Command {tr("Add Camera"), QKeySequence(Qt::Key_C), "video.fill", choose(StudioTool::camera)},
        // The light has no key on this screen, so its entry names none.
        Command {tr("Add Light"), QKeySequence(), "lightbulb.fill", choose(StudioTool::light)},
        Command {tr("Toggle Object Browser"), QKeySequence(Qt::Key_B), "cube.box.fill",
            [this] { m_state.showingObjectBrowser = !m_state.showingObjectBrowser.get(); }},
        Command {tr("Select Tool"), QKeySequence(Qt::Key_V), "cursorarrow", choose(StudioTool::select)},
    };
    auto* entries = new QWidget;
    entries->setObjectName(QStringLiteral("commandPaletteEntries"));
    entries->setAttribute(Qt::WA_TranslucentBackground);
    auto* list = new QVBoxLayout(entries);
    list->setContentsMargins(24, 0, 24, 16);
    list->setSpacing(8);
    // An entry without keys passes an empty hint, which gives it no badge, as with Add Light.
    for (const Command& command : commands) {
        auto* entry = new CommandPaletteItem(command.title,
            command.keys.isEmpty() ? QString() : control::keySequenceText(command.keys), command.icon);
        // The action is copied into the connection because the commands array is gone once the
        // constructor ends. It runs before the palette is closed: Add Camera first sets
        // selectedTool to camera, then showingCommandPalette to false.
        connect(entry, &QAbstractButton::clicked, this, [this, action = command.action] {
            action();
            m_state.showingCommandPalette = false;
        });
        list->addWidget(entry);
    }
    // Spare height gathers below the last entry instead of spreading the entries apart.
    list->addStretch();
    auto* scroll = rowsScroll(entries, "commandPaletteList", tr("Commands"), listMaximumHeight);
    // A scroll view takes all the height it may have.
    scroll->setFixedHeight(listMaximumHeight);
    // Hides the bar without stopping the scrolling, so entries beyond the fixed height can still
    // be brought into view.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    card->addPart(scroll);
    card->addStretch();
    // Its size is known before it is first shown, so the screen can centre it.
    adjustSize();
}

} // namespace tessaroy::views
