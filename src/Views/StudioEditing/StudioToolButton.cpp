/*
 * Lays out a symbol, a name and a shortcut inside a flat push button and restyles all of them when
 * the selection changes. The constructor builds the labels once and then calls setSelected() for
 * the first look, the same path the host uses later. A click runs the action and leaves the
 * selection alone, so the blue state follows the host and not the press.
 */
#include "Views/StudioEditing/StudioToolButton.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

constexpr int toolSymbolSize = 24;

} // namespace

StudioToolButton::StudioToolButton(
    StudioToolType tool, bool isSelected, std::function<void()> action, QWidget* parent)
    : QPushButton(parent)
    , m_tool(tool)
{
    setObjectName(QStringLiteral("studioToolButton"));
    const QString name = studioToolTypeName(tool);
    setAccessibleName(name);
    setToolTip(name + QStringLiteral(" (") + studioToolTypeShortcut(tool) + u')');
    setFlat(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 12, 4, 12);
    column->setSpacing(8);
    m_symbol = new QLabel;
    m_symbol->setObjectName(QStringLiteral("toolSymbol"));
    m_symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(m_symbol);
    m_name = new QLabel(name);
    m_name->setAlignment(Qt::AlignCenter);
    m_shortcut = new QLabel(studioToolTypeShortcut(tool));
    m_shortcut->setObjectName(QStringLiteral("toolShortcut"));
    m_shortcut->setAlignment(Qt::AlignCenter);
    m_shortcut->setFont(platform::font(platform::FontRole::caption2));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_name);
    texts->addWidget(m_shortcut);
    column->addLayout(texts);
    // The labels sit in a layout, which a push button ignores when it works out its own size, so
    // the height is taken from the layout.
    setMinimumHeight(column->sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The action must hold a function; calling an empty one throws.
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    // This has to come after the three labels exist, since it writes to each of them.
    setSelected(isSelected);
}

// Calling it again with the same value repeats the styling and changes nothing else.
void StudioToolButton::setSelected(bool selected)
{
    m_selected = selected;
    setProperty("selected", selected);
    const QColor blue = TahoeDesign::SystemColors::blue;
    // Both looks have a border of the same width and radius, so selecting a tool does not shift
    // its contents.
    setStyleSheet(selected
            ? QStringLiteral("QPushButton { background: %1; border: 1px solid %1; border-radius: 8px; }")
                  .arg(blue.name())
            : QStringLiteral(
                "QPushButton { background: transparent; border: 1px solid %1; border-radius: 8px; }")
                  .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.3).name(QColor::HexArgb)));
    QFont font = platform::font(platform::FontRole::caption);
    font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    m_name->setFont(font);
    // The symbol is a pixmap and cannot follow a palette change, so it is drawn anew in the colour
    // the name gets.
    const QColor text = selected ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    StudioEditingStyle::setSymbol(m_symbol, studioToolTypeIcon(m_tool), toolSymbolSize, text);
    StudioEditingStyle::setTextColor(m_name, text);
    // The shortcut stays fainter than the name in both states: white at 80% on blue, otherwise the
    // palette's placeholder colour.
    StudioEditingStyle::setTextColor(m_shortcut,
        selected ? QColor::fromRgbF(1, 1, 1, 0.8f) : StudioEditingStyle::secondaryTextColor(this));
}

} // namespace tessaroy::views
