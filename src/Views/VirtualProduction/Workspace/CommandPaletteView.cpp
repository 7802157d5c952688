/*
 * Builds a search field over a fixed set of command rows, narrows them by hiding, and runs one by
 * click, Return or key. The shared search text is the centre: typing and the clear button write
 * it, and its change signal leads to showSearchText, which updates the field, the rows and the
 * selected index. Return and the row keys both end in the row's click(), so a command has one
 * action however it is started. Rows are made once and known by their index, which must therefore
 * be unique.
 */
#include "Views/VirtualProduction/Workspace/CommandPaletteView.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/Workspace/CommandItem.h"
#include "Views/VirtualProduction/Workspace/CommandSection.h"
#include "Views/VirtualProduction/Workspace/DestructiveQuestion.h"
#include "Views/VirtualProduction/Workspace/StudioTemplates.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceKeys.h"

#include "Control/Hotkeys/KeyCombinationText.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Log/Console.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/DarkScrollBar.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

constexpr int paletteSpacing2 = 8;
constexpr int paletteSpacing3 = 16;
// Rows 12 to 14 are not used; the numbers stay as the palette has always given them.
constexpr int paletteFirstToolIndex = 6;

// The palette's own keys for its three template rows, in their order.
QKeySequence paletteTemplateKey(int row)
{
    // Counts up from the 1 key, so row 0 gives Ctrl+1 and row 2 gives Ctrl+3. Rows 0 to 8 stay on
    // the digits; row 9 would land on the colon key.
    return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + row));
}

} // namespace

// The studio manager, the search text, the tool and the selection are kept by reference, so they
// must outlive the palette. The two make functions create the widgets that showSearchText touches,
// which is why the subscription and the first call to it come last.
CommandPaletteView::CommandPaletteView(studio::VirtualStudioManager& studioManager,
    platform::Published<QString>& searchText, platform::Published<StudioToolType>& selectedTool,
    const platform::Published<std::set<QUuid>>& selection, LoadTemplate loadTemplate, QWidget* parent)
    : QFrame(parent)
    , m_studioManager(studioManager)
    , m_searchText(searchText)
    , m_selectedTool(selectedTool)
    , m_selection(selection)
    , m_loadTemplate(std::move(loadTemplate))
{
    setObjectName(QStringLiteral("commandPaletteView"));
    setAccessibleName(tr("Studio Command Palette"));
    setFixedWidth(600);
    setMaximumHeight(500);
    // The selector names this one object, so the border and background do not spread to the frames
    // and labels inside it.
    setStyleSheet(QStringLiteral("QFrame#commandPaletteView { background: rgba(40, 40, 44, 0.96);"
                                 " border: 1px solid rgba(142, 142, 147, 0.3); border-radius: 12px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 10);
    setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeSearchHeader());
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(120, 120, 128, 0.5);"));
    column->addWidget(divider);
    column->addWidget(makeCommandResults(), 1);
    m_subscriptions
        += searchText.didChange.connect(this, [this](const QString& text) { showSearchText(text); });
    // The shared text may already hold a search, and the signal reports later changes only, so the
    // first filtering is done by hand.
    showSearchText(searchText.get());
}

CommandPaletteView::~CommandPaletteView() = default;

// Rows come section by section and include hidden ones. The callers, showSelectedRow and
// executeSelectedCommand, test visibility themselves.
QList<CommandItem*> CommandPaletteView::items() const
{
    QList<CommandItem*> rows;
    for (CommandSection* section : m_sections)
        rows += section->findChildren<CommandItem*>();
    return rows;
}

QWidget* CommandPaletteView::makeSearchHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(paletteSpacing3, 12, paletteSpacing3, 12);
    row->setSpacing(paletteSpacing2);
    QLabel* command = symbolLabel("command", ScreenColors::blue,
        QFontMetrics(platform::font(platform::FontRole::callout, QFont::DemiBold)).height());
    command->setObjectName(QStringLiteral("commandPaletteSymbol"));
    row->addWidget(command);
    m_search = new QLineEdit(m_searchText.get());
    // Lets eventFilter see the keys typed here before the field does, so a row's key works while
    // the search has the focus.
    m_search->installEventFilter(this);
    m_search->setObjectName(QStringLiteral("commandPaletteSearchField"));
    m_search->setAccessibleName(tr("Search tools, objects, templates"));
    m_search->setPlaceholderText(tr("Search tools, objects, templates..."));
    m_search->setFrame(false);
    m_search->setFont(platform::font(platform::FontRole::body));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: transparent; }"));
    // The textEdited signal reports the user's edits but not setText, so when showSearchText fills
    // the field nothing is written back to the shared text.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_searchText = text; });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { executeSelectedCommand(); });
    row->addWidget(m_search, 1);
    m_clear = new QToolButton;
    m_clear->setObjectName(QStringLiteral("commandPaletteClearButton"));
    m_clear->setAccessibleName(tr("Clear Search"));
    const int clearSide = QFontMetrics(platform::font(platform::FontRole::caption, QFont::Medium)).height();
    m_clear->setIcon(QIcon(platform::SymbolIcon::tinted(
        "xmark.circle.fill", QSize(clearSide, clearSide), ScreenColors::secondaryText, devicePixelRatioF())));
    m_clear->setIconSize(QSize(clearSide, clearSide));
    m_clear->setAutoRaise(true);
    // Empties the shared text rather than the field; the field follows through showSearchText.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_searchText = QString(); });
    row->addWidget(m_clear);
    return header;
}

// Makes a row that reports its index through the palette's own selected and hovered values, and
// records its key for rowForKey if it has a modifier. The row has no parent yet: the section and
// layout it is put in give it one.
CommandItem* CommandPaletteView::makeItem(const QString& icon, const QString& title, const QString& subtitle,
    const QKeySequence& keys, int index, std::function<void()> action, bool isDestructive)
{
    // A row names only a key the workspace binds, in the desktop's key names.
    const std::optional<QString> shortcut
        = keys.isEmpty() ? std::nullopt : std::optional(control::keySequenceText(keys));
    auto* item = new CommandItem({icon, title, subtitle, shortcut}, index, m_selectedIndex, m_hoveredIndex,
        isDestructive, std::move(action));
    // With the filter on the row too, its key and its FocusIn event are seen when a row, not the
    // field, has the focus.
    item->installEventFilter(this);
    // A plain key types into the search; one with a modifier runs its row while the palette has the focus.
    if (!keys.isEmpty() && keys[0].keyboardModifiers() != Qt::NoModifier)
        m_rowKeys.emplace_back(keys[0], item);
    return item;
}

CommandItem* CommandPaletteView::rowForKey(const QEvent* event) const
{
    // Qt sends ShortcutOverride before it looks for a matching shortcut, so both event types must
    // be recognised. The check also makes the cast to QKeyEvent below valid.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return nullptr;
    const QKeyCombination pressed = static_cast<const QKeyEvent*>(event)->keyCombination();
    // The whole combination must match, so Ctrl+Shift+1 does not find a row bound to Ctrl+1. Where
    // two rows have the same key, the one made first is found.
    const auto found
        = std::ranges::find_if(m_rowKeys, [&](const auto& each) { return each.first == pressed; });
    // A row hidden by the search gives up its key, which then goes on to the usual handling.
    return found == m_rowKeys.end() || found->second->isHidden() ? nullptr : found->second.data();
}

bool CommandPaletteView::eventFilter(QObject* watched, QEvent* event)
{
    // The row's key wins over a window's shortcut with the same key and over the field's own editing.
    if (CommandItem* row = rowForKey(event)) {
        // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing
        // a shortcut. The row is clicked on that second event alone, so one press does not run it
        // twice.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            row->click();
        // Stops the event here; otherwise the field would also act on the key.
        return true;
    }
    // A row the keyboard reaches is scrolled into view, however it got the focus.
    if (event->type() == QEvent::FocusIn)
        if (auto* item = qobject_cast<CommandItem*>(watched))
            m_results->ensureWidgetVisible(item, 0, 0);
    return QFrame::eventFilter(watched, event);
}

void CommandPaletteView::showSelectedRow()
{
    // The test with isVisibleTo asks whether the row would show if the palette did, so it holds
    // before the palette itself is on screen and fails for rows the search has hidden.
    for (CommandItem* item : items())
        if (item->index() == m_selectedIndex.get() && item->isVisibleTo(this))
            m_results->ensureWidgetVisible(item, 0, 0);
}

QWidget* CommandPaletteView::makeCommandResults()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("commandResults"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, paletteSpacing2, 0, paletteSpacing2);
    column->setSpacing(2);

    // Both helpers return an action that holds its own copy of the argument, since the parameter
    // is gone long before the row is clicked.
    const auto setTool = [this](StudioToolType tool) { return [this, tool] { m_selectedTool = tool; }; };
    const auto templateLoader = [this](const QString& name) { return [this, name] { loadTemplate(name); }; };
    std::vector<QWidget*> tools;
    for (StudioToolType tool : allStudioToolTypes) {
        // The cast carries the number over, so StudioToolType and studio::StudioTool must give the
        // same value to the same tool. That value also sets the row's index: a tool with value 2
        // gets 6 + 2 = 8.
        const auto kind = static_cast<studio::StudioTool>(tool);
        const QString name = studio::studioToolName(kind);
        tools.push_back(
            makeItem(studio::studioToolIcon(kind), name, tr("Switch to %1 tool").arg(name.toLower()),
                studioWorkspaceToolKey(tool), paletteFirstToolIndex + static_cast<int>(tool), setTool(tool)));
    }
    // The order here is the order on screen and the order in which showSearchText looks for its
    // first match. The tool rows were made above, before the rows written out here, so they come
    // first in m_rowKeys as well. A new row needs an index that no other row has.
    m_sections = {
        new CommandSection(tr("Recent"),
            {makeItem(QStringLiteral("tv"), tr("Add LED Wall"), tr("Place a new LED wall in the scene"),
                 studioWorkspaceToolKey(StudioToolType::ledWall), 0, [this] { addLEDWall(); }),
                makeItem(QStringLiteral("cube"), tr("Add Set Piece"), tr("Browse and place set pieces"),
                    studioWorkspaceToolKey(StudioToolType::setPiece), 1, setTool(StudioToolType::setPiece)),
                makeItem(QStringLiteral("video"), tr("Add Camera"), tr("Place a virtual camera"),
                    studioWorkspaceToolKey(StudioToolType::camera), 2, [this] { addCamera(); })}),
        new CommandSection(tr("Studio Actions"),
            {makeItem(QStringLiteral("square.grid.3x3"), tr("Load News Template"),
                 tr("Pre-built news studio layout"), paletteTemplateKey(0), 3,
                 templateLoader(QStringLiteral("News"))),
                makeItem(QStringLiteral("mic.circle"), tr("Load Podcast Template"),
                    tr("Intimate podcast studio setup"), paletteTemplateKey(1), 4,
                    templateLoader(QStringLiteral("Podcast"))),
                makeItem(QStringLiteral("music.note"), tr("Load Concert Template"),
                    tr("Large concert stage layout"), paletteTemplateKey(2), 5,
                    templateLoader(QStringLiteral("Concert")))}),
        new CommandSection(tr("Tools"), tools),
        new CommandSection(tr("Scene Management"),
            {makeItem(
                QStringLiteral("trash"), tr("Clear Scene"), tr("Remove all objects from scene"),
                QKeySequence(Qt::CTRL | Qt::Key_Backspace), 15, [this] { clearScene(); }, true)}),
    };
    m_filteredResults = panelText(QString(), ScreenColors::secondaryText, 14);
    m_filteredResults->setObjectName(QStringLiteral("commandPaletteSearchResults"));
    m_filteredResults->setContentsMargins(16, 16, 16, 16);
    column->addWidget(m_filteredResults);
    for (CommandSection* section : m_sections)
        column->addWidget(section);
    // Takes up the spare height, so the few rows a search leaves stay at the top instead of
    // spreading out.
    column->addStretch();

    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    m_results = scroll;
    scroll->setObjectName(QStringLiteral("commandPaletteResults"));
    scroll->setAccessibleName(tr("Commands"));
    // Lets the list take the width of the viewport, and its height too when the rows are fewer
    // than would fill it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    list->setStyleSheet(QStringLiteral("QWidget#commandResults { background: transparent; }"));
    scroll->setWidget(list);
    return scroll;
}

void CommandPaletteView::showSearchText(const QString& text)
{
    // Calling setText puts the cursor at the end. While the user types, the field already holds
    // this text, and skipping the call keeps the cursor in the middle of a word.
    if (m_search->text() != text)
        m_search->setText(text);
    // Judged on the text as typed, while the rows are matched on the trimmed text. Spaces alone
    // thus show the clear button and the heading but leave every row in place.
    const bool searching = !text.isEmpty();
    m_clear->setVisible(searching);
    // A row stays while its title or subtitle holds the text, whatever the case; a section while it
    // has a row left.
    const QString wanted = text.trimmed();
    // Holds the index of the topmost match. With the untranslated texts, "podcast" fits just the
    // row with index 4, so that becomes the selected one and the other sections disappear. Without
    // a match the selected index stays as it was, but its row is hidden and Return finds nothing
    // to run.
    std::optional<int> firstMatch;
    for (CommandSection* section : m_sections) {
        bool anyShown = false;
        for (CommandItem* item : section->findChildren<CommandItem*>()) {
            const bool matches = item->title().contains(wanted, Qt::CaseInsensitive)
                || item->subtitle().contains(wanted, Qt::CaseInsensitive);
            item->setVisible(matches);
            // Gathered from the matches rather than asked of the rows, since a row inside a hidden
            // section reports itself as not visible.
            anyShown = anyShown || matches;
            if (matches && !firstMatch)
                firstMatch = item->index();
        }
        section->setVisible(anyShown);
    }
    // While a search narrows the rows, the first one left is the one Return runs.
    m_selectedIndex = wanted.isEmpty() ? 0 : firstMatch.value_or(m_selectedIndex.get());
    m_filteredResults->setText(tr("Search results for '%1'").arg(text));
    m_filteredResults->setVisible(searching);
    // The row Return would run comes into view once the narrowed list is laid out.
    QMetaObject::invokeMethod(
        this, [this] { showSelectedRow(); }, Qt::QueuedConnection);
}

void CommandPaletteView::addLEDWall()
{
    // Takes the first predefined wall; with none defined the command does nothing.
    if (const auto& walls = studio::LEDWallAsset::predefinedWalls(); !walls.empty())
        m_studioManager.addLEDWall(walls.front(), {0, 2, 0});
}

void CommandPaletteView::addCamera()
{
    // Numbered from the present count, so with two cameras in the list the new one is "Camera 3".
    const auto number = m_studioManager.virtualCameras.get().size() + 1;
    auto camera = std::make_shared<studio::VirtualCamera>(
        QStringLiteral("Camera %1").arg(number), osg::Vec3d(0, 1.5, 5));
    // Copies the list, appends and assigns it back, so the change goes through the published value
    // and not past it.
    auto cameras = m_studioManager.virtualCameras.get();
    cameras.push_back(camera);
    m_studioManager.virtualCameras = std::move(cameras);
    // The list and the scene graph are separate, so the camera's node has to be added to the scene
    // as well.
    platform::SceneNode(m_studioManager.scene()).addChild(camera->node);
}

// Hands the name to the callback given at construction. The names are untranslated, unlike the row
// titles, so the callback gets the same ones in any language.
void CommandPaletteView::loadTemplate(const QString& name)
{
    platform::console(QStringLiteral("Loading template: ") + name);
    m_loadTemplate(name);
}

// Ends in one of three ways: an empty scene does nothing, a scene of locked objects goes straight
// to the manager, and otherwise the user is asked and the removal waits for the answer.
void CommandPaletteView::clearScene()
{
    const auto& objects = m_studioManager.studioObjects.get();
    if (objects.empty())
        return;
    // Weak pointers, so a question left open does not keep alive an object that has been removed
    // elsewhere.
    std::vector<std::weak_ptr<studio::StudioObject>> counted;
    for (const auto& object : objects)
        if (!object->isLocked.get())
            counted.push_back(object);
    if (counted.empty()) {
        // Nothing may go: the refusal says why, as it does for any deletion of locked objects.
        m_studioManager.deleteUnlockedObjects(objects, &m_selection);
        return;
    }
    // With five objects, two of them locked, counted holds 3 and the text is built from 3 and 5 -
    // 2 - 0 = 3 to go and 5 - 3 = 2 to stay. The callback gets its own copy of counted, as this
    // function's locals may be gone when the answer comes.
    askDestructiveQuestion(*this,
        {.title = tr("Clear the Scene"),
            .text = clearSceneQuestionText(counted.size(), objects.size() - counted.size()),
            .actionTitle = tr("Clear Scene"),
            .objectName = QStringLiteral("clearSceneQuestion"),
            .actionObjectName = QStringLiteral("clearSceneButton"),
            .cancelObjectName = QStringLiteral("keepSceneButton")},
        [this, counted] {
            // Only what the question counted goes: objects added meanwhile, here or on the other
            // screen, stay, and one taken away meanwhile is not taken twice.
            std::vector<std::shared_ptr<studio::StudioObject>> going;
            // The list is read afresh at the answer. An object can outlive its removal if
            // something else still holds it, so a successful lock is not enough and it must also
            // be found in the list.
            const auto& now = m_studioManager.studioObjects.get();
            for (const auto& weak : counted)
                if (const auto object = weak.lock(); object && std::ranges::find(now, object) != now.end())
                    going.push_back(object);
            m_studioManager.deleteUnlockedObjects(going, &m_selection);
        });
}

// One and many have separate sentences so that both can be translated whole. For 3 and 2 it reads
// "Remove 3 objects from the scene? 2 locked objects stay. This cannot be undone."; with nothing
// locked the middle sentence is left out.
QString CommandPaletteView::clearSceneQuestionText(std::size_t removed, std::size_t locked)
{
    QString text = removed == 1 ? tr("Remove 1 object from the scene?")
                                : tr("Remove %1 objects from the scene?").arg(removed);
    if (locked == 1)
        text += QLatin1Char(' ') + tr("1 locked object stays.");
    else if (locked > 1)
        text += QLatin1Char(' ') + tr("%1 locked objects stay.").arg(locked);
    return text + QLatin1Char(' ') + tr("This cannot be undone.");
}

void CommandPaletteView::executeSelectedCommand()
{
    // Return runs a row only during a search. With a blank field the selected index is 0, yet
    // pressing Return does not set off that first row.
    if (m_searchText.get().trimmed().isEmpty())
        return;
    const QList<CommandItem*> rows = items();
    // Hidden rows are passed over, which is what makes Return do nothing when the search matches
    // no row and the selected index is a leftover.
    const auto selected = std::ranges::find_if(
        rows, [&](CommandItem* item) { return item->index() == m_selectedIndex.get() && !item->isHidden(); });
    if (selected == rows.end())
        return;
    platform::console(QStringLiteral("Executing command at index: %1").arg(m_selectedIndex.get()));
    (*selected)->click();
}

} // namespace tessaroy::views
