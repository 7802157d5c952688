#include "Views/VirtualProduction/CommandPalette.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Control/Hotkeys/KeyCombinationText.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace tessaroy::views {

CommandPalette::CommandPalette(VirtualProductionState& state, QWidget* parent)
    : QFrame(parent)
    , m_state(state)
{
    using studio::StudioTool;
    setObjectName(QStringLiteral("commandPalette"));
    setAccessibleName(tr("Command Palette"));
    setFixedSize(450, 500);
    setStyleSheet(QStringLiteral("QFrame#commandPalette { background: rgba(28, 28, 32, 0.95); border: 1px solid rgba(255, 255, 255, 0.2);"
                                 " border-radius: 20px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 20, 24, 20);
    header->setSpacing(12);
    header->addWidget(symbolLabel("command.circle.fill", ScreenColors::white, 22));
    auto* title = new QLabel(tr("Command Palette"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: 600; background: transparent;"));
    header->addWidget(title);
    header->addStretch();
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("commandPaletteCloseButton"));
    close->setIcon(platform::SymbolIcon::icon("xmark.circle.fill"));
    close->setAutoRaise(true);
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close Command Palette"));
    connect(close, &QToolButton::clicked, this, [this] { m_state.showingCommandPalette = false; });
    header->addWidget(close);
    column->addLayout(header);

    auto* search = new QLineEdit(state.searchText);
    search->setObjectName(QStringLiteral("commandPaletteSearch"));
    search->setPlaceholderText(tr("Search commands..."));
    search->setAccessibleName(tr("Search commands"));
    search->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: rgba(255, 255, 255, 0.06); border: 0.5px solid rgba(255, 255, 255, 0.1);"
                                         " border-radius: 12px; padding: 12px 16px; }"));
    connect(search, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.searchText = text; });
    m_subscriptions += state.searchText.didChange.connect(this, [search](const QString& text) {
        if (search->text() != text)
            search->setText(text);
    });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(24, 0, 24, 16);
    searchRow->addWidget(search);
    column->addLayout(searchRow);

    struct Command {
        QString title;
        QKeySequence keys;
        const char* icon;
        std::function<void()> action;
    };
    const auto choose = [this](StudioTool tool) { return [this, tool] { m_state.selectedTool = tool; }; };
    const std::array commands {
        Command {tr("Add LED Wall"), QKeySequence(Qt::Key_L), "tv.fill", choose(StudioTool::ledWall)},
        Command {tr("Add Camera"), QKeySequence(Qt::Key_C), "video.fill", choose(StudioTool::camera)},
        Command {tr("Add Light"), QKeySequence(), "lightbulb.fill", choose(StudioTool::light)},
        Command {tr("Toggle Object Browser"), QKeySequence(Qt::Key_B), "cube.box.fill",
            [this] { m_state.showingObjectBrowser = !m_state.showingObjectBrowser.get(); }},
        Command {tr("Select Tool"), QKeySequence(Qt::Key_V), "cursorarrow", choose(StudioTool::select)},
    };
    auto* list = new QVBoxLayout;
    list->setContentsMargins(24, 0, 24, 16);
    list->setSpacing(8);
    for (const Command& command : commands) {
        auto* entry = new QPushButton(platform::SymbolIcon::icon(command.icon), command.title);
        entry->setObjectName(QStringLiteral("commandPaletteItem"));
        entry->setCursor(Qt::PointingHandCursor);
        entry->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; border-radius: 6px;"
                                            " padding: 8px 12px; text-align: left; font-size: 14px; font-weight: 500; }"
                                            " QPushButton:hover { background: rgba(255, 255, 255, 0.1); }"));
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 12, 0);
        row->addStretch();
        // The light has no key on this screen, so its row names none.
        if (!command.keys.isEmpty()) {
            QLabel* shortcut
                = badge(control::keySequenceText(command.keys), TahoeDesign::withOpacity(Qt::white, 0.5));
            shortcut->setObjectName(QStringLiteral("commandPaletteShortcut"));
            shortcut->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(shortcut);
        }
        connect(entry, &QPushButton::clicked, this, [this, action = command.action] {
            action();
            m_state.showingCommandPalette = false;
        });
        list->addWidget(entry);
    }
    column->addLayout(list);
    column->addStretch();
}

} // namespace tessaroy::views
