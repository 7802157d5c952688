/*
 * Builds the strip as four groups in one row, with stretches between them to spread them out.
 * Controls that depend on the workspace state work in two halves: a click writes the state or
 * calls an action, and a refresher in m_refreshers reads the state back into the control. The
 * constructor builds the groups first, which fills m_refreshers, then subscribes to the state's
 * changes and runs the refreshers once. A change of one followed value runs them all, so the mode
 * buttons exclude each other without a button group. Labels are recoloured from the buttons'
 * toggled signals.
 */
#include "Views/VirtualProduction/Workspace/WorkspaceToolbar.h"

#include "Views/StudioEditing/StudioEditingStyle.h"
#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/Workspace/StudioTemplates.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceKeys.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace tessaroy::views {

namespace {

using platform::FontRole;

// The row is installed on `group` at once, so widgets added to it become children of `group` and
// are deleted with it. The zero margins replace the style's default ones, which would otherwise
// add up in nested groups.
QHBoxLayout* toolbarGroupRow(QWidget* group, int spacing)
{
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

// A push button of the edit and file groups, or a template button: its title on a tint at 20 %.
QPushButton* toolbarTintedButton(const QString& title, const QColor& tint, const QKeySequence& shortcut)
{
    auto* button = new QPushButton(title);
    button->setAccessibleName(title);
    // Set after the title, because setting a button's text replaces its shortcut. A later
    // setText() would drop this one.
    button->setShortcut(shortcut);
    button->setFont(platform::font(platform::FontRole::caption));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; padding: 4px 8px; border: none;"
                                         " border-radius: 4px; background: rgba(%1, %2, %3, 0.2); }")
                              .arg(tint.red())
                              .arg(tint.green())
                              .arg(tint.blue()));
    return button;
}

// A text of a mode button's label and whether it keeps the secondary colour in every state.
struct ToolbarLabelText {
    // Texts that leave out the last member follow the button's state; only the key hint of a
    // transform button sets it.
    QString text;
    platform::FontRole role;
    bool alwaysSecondary = false;
};

// A plain checkable button whose label is its own row or column of a symbol and texts, so that each
// part can take its state's colour (a button's own text has one). Its size is its label's.
QToolButton* toolbarModeButton(const QString& accessibleName, const char* symbol,
    platform::FontRole symbolRole, std::initializer_list<ToolbarLabelText> texts,
    QBoxLayout::Direction direction, int spacing, const QMargins& padding)
{
    auto* button = new QToolButton;
    button->setAccessibleName(accessibleName);
    button->setCheckable(true);
    button->setAutoRaise(true);
    auto* label = new QBoxLayout(direction, button);
    label->setContentsMargins(padding);
    label->setSpacing(spacing);
    const Qt::Alignment across = direction == QBoxLayout::LeftToRight ? Qt::AlignVCenter : Qt::AlignHCenter;
    auto* mark = new QLabel;
    mark->setObjectName(QStringLiteral("toolbarButtonSymbol"));
    // The symbol's name and side are kept on the label itself, so paintToolbarLabel() can draw it
    // again in another colour without a record of the button.
    mark->setProperty("symbolName", QString::fromLatin1(symbol));
    const int side = StudioEditingStyle::symbolSide(symbolRole);
    mark->setProperty("symbolSide", side);
    // The pixmap comes later, from paintToolbarLabel(). The fixed size lets the size hint below
    // count the symbol already.
    mark->setFixedSize(side, side);
    label->addWidget(mark, 0, across);
    for (const ToolbarLabelText& each : texts) {
        auto* text = new QLabel(each.text);
        text->setObjectName(
            each.alwaysSecondary ? QStringLiteral("toolbarButtonHint") : QStringLiteral("toolbarButtonText"));
        text->setFont(platform::font(each.role));
        label->addWidget(text, 0, across);
    }
    // The labels cover the button, so without this they would be the target of the clicks and
    // hovering meant for it. They are found here because adding them to the layout made them the
    // button's children.
    for (QLabel* part : button->findChildren<QLabel*>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Taken once, after the texts and fonts are set. A later change of either would need the size
    // set again.
    button->setFixedSize(label->sizeHint());
    return button;
}

// The label's symbol and texts in `color`; a key hint stays secondary.
void paintToolbarLabel(QToolButton* button, const QColor& color)
{
    // The object name tells the parts apart: the symbol is drawn anew as a pixmap, the hint keeps
    // the secondary colour, and other texts take `color`. A label added under another name would
    // be coloured as a text.
    for (QLabel* part : button->findChildren<QLabel*>()) {
        if (part->objectName() == QLatin1String("toolbarButtonSymbol")) {
            const int side = part->property("symbolSide").toInt();
            // Drawn for the label's pixel ratio at the time of the call; the symbol is not drawn
            // again until the next repaint of the label.
            part->setPixmap(
                platform::SymbolIcon::tinted(part->property("symbolName").toString().toStdString(),
                    QSize(side, side), color, part->devicePixelRatioF()));
            continue;
        }
        const bool hint = part->objectName() == QLatin1String("toolbarButtonHint");
        part->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                .arg(cssColor(hint ? ScreenColors::secondaryText : color)));
    }
}

// A view-group button: its whole label blue while on, secondary while off.
void followInBlue(QToolButton* button)
{
    // The button is also the connection's context, so the captured pointer is not used after the
    // button is gone.
    QObject::connect(button, &QAbstractButton::toggled, button, [button](bool on) {
        paintToolbarLabel(button, on ? ScreenColors::blue : ScreenColors::secondaryText);
    });
    // toggled comes only with a change, and a new button is already off, so the first colour has
    // to be painted by hand.
    paintToolbarLabel(button, ScreenColors::secondaryText);
}

// A vertical line of fixed height; without that, the row would stretch it to its own full height.
QFrame* toolbarDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(20);
    line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.2);"));
    return line;
}

} // namespace

// Takes over the actions and only refers to the state. The actions behind the buttons must be set,
// since calling an empty std::function throws.
WorkspaceToolbar::WorkspaceToolbar(StudioWorkspaceState& state, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("workspaceToolbar"));
    setAccessibleName(tr("Workspace Toolbar"));
    setFixedHeight(stripHeight);
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The background is bound to the strip's object name so that it does not spread to child
    // widgets. The checked rule depends on the name makeTransformGroup() gives its buttons; the
    // view buttons show their state by label colour alone.
    setStyleSheet(QStringLiteral(
        "QWidget#workspaceToolbar { background: rgba(0, 0, 0, 0.9); }"
        " QToolButton { border: none; border-radius: 4px; padding: 0; background: transparent; }"
        " QToolButton#transformModeButton:checked { background: %1; }")
                      .arg(cssColor(ScreenColors::blue)));
    auto* row = toolbarGroupRow(this, 8);
    // Replaces the zero margins of toolbarGroupRow(). With a strip 50 high, 8 above and 8 below
    // leave 34 for the groups.
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(makeTemplatesGroup());
    row->addStretch();
    row->addWidget(makeTransformGroup());
    row->addStretch();
    row->addWidget(makeViewGroup());
    row->addStretch();
    row->addWidget(makeEditGroup());
    // Takes a value of any type and ignores it, so one lambda serves signals of different types;
    // the refreshers read what they need from the state. It goes through m_refreshers at the time
    // of the call.
    const auto refreshAll = [this](const auto&) {
        for (const auto& refresh : m_refreshers)
            refresh();
    };
    m_subscriptions += state.transformMode.didChange.connect(this, refreshAll);
    m_subscriptions += state.viewMode.didChange.connect(this, refreshAll);
    m_subscriptions += state.snapToGrid.didChange.connect(this, refreshAll);
    m_subscriptions += state.showingOutliner.didChange.connect(this, refreshAll);
    m_subscriptions += state.showingProperties.didChange.connect(this, refreshAll);
    m_subscriptions += state.selectedObjects.didChange.connect(this, refreshAll);
    m_subscriptions += state.canUndoTemplate.didChange.connect(this, refreshAll);
    // The first run, with a dummy argument. It must come after the groups are in the row:
    // setVisible(true) on a button that has no parent yet would open it as a window of its own.
    refreshAll(0);
}

// Ties a button to a value in the state. Qt flips a checkable button before it sends clicked, so
// after `onClick` the button is set from `isOn` again. Clicking the mode already in use shows
// this: Qt unchecks the button, the same mode is written, and show() checks it again, whether or
// not the state reports a change. setChecked() does not send clicked, so a refresh cannot run
// `onClick`.
void WorkspaceToolbar::follow(
    QAbstractButton* button, std::function<bool()> isOn, std::function<void()> onClick)
{
    const auto show = [button, isOn] { button->setChecked(isOn()); };
    connect(button, &QAbstractButton::clicked, this, [show, onClick = std::move(onClick)] {
        onClick();
        show();
    });
    m_refreshers.push_back(show);
}

QWidget* WorkspaceToolbar::makeTemplatesGroup()
{
    auto* group = new QWidget;
    auto* row = toolbarGroupRow(group, 6);
    QLabel* caption = panelText(
        tr("Templates:"), ScreenColors::secondaryText, platform::font(platform::FontRole::caption));
    caption->setObjectName(QStringLiteral("templatesCaption"));
    row->addWidget(caption);
    for (const QString& name : studioTemplateNames()) {
        QPushButton* button = toolbarTintedButton(name, ScreenColors::blue, keyForTemplate(name));
        button->setObjectName(QStringLiteral("templateButton"));
        // The name is captured by value, as the loop's reference ends with the loop.
        connect(button, &QPushButton::clicked, this, [this, name] { m_actions.loadTemplate(name); });
        row->addWidget(button);
    }
    QPushButton* undo = toolbarTintedButton(tr("Undo Template"), ScreenColors::orange, QKeySequence::Undo);
    undo->setObjectName(QStringLiteral("undoTemplateButton"));
    connect(undo, &QPushButton::clicked, this, [this] { m_actions.undoTemplate(); });
    // While no template can be undone the button is hidden, and its shortcut is off with it.
    m_refreshers.push_back([this, undo] { undo->setVisible(m_state.canUndoTemplate.get()); });
    row->addWidget(undo);
    return group;
}

QWidget* WorkspaceToolbar::makeTransformGroup()
{
    auto* group = new QWidget;
    auto* row = toolbarGroupRow(group, 6);
    for (TransformMode mode : allTransformModes) {
        const QString name = transformModeName(mode);
        // The system font at 12 points is the callout size of the font table.
        QToolButton* button = toolbarModeButton(name, transformModeIcon(mode), FontRole::callout,
            {{name, FontRole::caption},
                {QStringLiteral("(") + transformModeShortcut(mode) + QStringLiteral(")"), FontRole::caption2,
                    true}},
            QBoxLayout::LeftToRight, 4, QMargins(8, 4, 8, 4));
        button->setObjectName(QStringLiteral("transformModeButton"));
        // On a checked button the label turns white to stand out from the blue background of the
        // style sheet.
        connect(button, &QAbstractButton::toggled, button, [button](bool on) {
            paintToolbarLabel(button, on ? ScreenColors::white : ScreenColors::primaryText);
        });
        paintToolbarLabel(button, ScreenColors::primaryText);
        // Both lambdas hold their own copy of `mode`. Writing the new mode makes the refreshers
        // uncheck the button of the old one.
        follow(
            button, [this, mode] { return m_state.transformMode.get() == mode; },
            [this, mode] { m_state.transformMode = mode; });
        row->addWidget(button);
    }
    return group;
}

QWidget* WorkspaceToolbar::makeViewGroup()
{
    auto* group = new QWidget;
    auto* row = toolbarGroupRow(group, 8);
    auto* modes = new QWidget;
    auto* modesRow = toolbarGroupRow(modes, 4);
    for (ViewMode mode : allViewModes) {
        const QString name = viewModeName(mode);
        // The caption is the first letter of the mode's name, so a mode called "Front" would read
        // "F"; the full name remains as the accessible name.
        QToolButton* button = toolbarModeButton(name, viewModeIcon(mode), FontRole::callout,
            {{name.left(1), FontRole::caption2}}, QBoxLayout::TopToBottom, 2, QMargins());
        button->setObjectName(QStringLiteral("viewModeButton"));
        followInBlue(button);
        follow(
            button, [this, mode] { return m_state.viewMode.get() == mode; },
            [this, mode] { m_state.viewMode = mode; });
        modesRow->addWidget(button);
    }
    row->addWidget(modes);
    row->addWidget(toolbarDivider());
    // Holds a reference to the state's flag, not a copy, so the click handlers write to the
    // workspace itself.
    struct Toggle {
        QString accessibleName;
        const char* symbol;
        QString caption;
        platform::Published<bool>& flag;
    };
    const Toggle toggles[] {{tr("Snap to Grid"), "grid", tr("Grid"), m_state.snapToGrid},
        {tr("Show Outliner"), "sidebar.left", QStringLiteral("L"), m_state.showingOutliner},
        {tr("Show Properties"), "sidebar.right", QStringLiteral("R"), m_state.showingProperties}};
    for (const Toggle& toggle : toggles) {
        QToolButton* button = toolbarModeButton(toggle.accessibleName, toggle.symbol, FontRole::body,
            {{toggle.caption, FontRole::caption2}}, QBoxLayout::TopToBottom, 2, QMargins());
        button->setObjectName(QStringLiteral("panelToggleButton"));
        followInBlue(button);
        // Refers to the flag inside the state, not to the local array, so the lambdas below may
        // keep it after this method returns. Capturing `toggle` by reference instead would leave
        // them dangling.
        platform::Published<bool>& flag = toggle.flag;
        // The new value comes from the flag and not from the button, which Qt has already flipped.
        // With the flag off, a click stores true and show() leaves the button checked.
        follow(
            button, [&flag] { return flag.get(); }, [&flag] { flag = !flag.get(); });
        row->addWidget(button);
        // Recognises the grid entry by its flag's address, so the divider stays between snapping
        // and the two column toggles even if the entries are reordered with the grid still first.
        if (&flag == &m_state.snapToGrid)
            row->addWidget(toolbarDivider());
    }
    return group;
}

QWidget* WorkspaceToolbar::makeEditGroup()
{
    auto* group = new QWidget;
    auto* row = toolbarGroupRow(group, 6);
    QPushButton* selectAll
        = toolbarTintedButton(tr("Select All"), ScreenColors::gray, QKeySequence(Qt::CTRL | Qt::Key_A));
    QPushButton* remove
        = toolbarTintedButton(tr("Delete"), ScreenColors::red, QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    QPushButton* duplicate
        = toolbarTintedButton(tr("Duplicate"), ScreenColors::green, QKeySequence(Qt::CTRL | Qt::Key_D));
    // The actions get no ids; the receiver has to look up the selection itself. "Select All" has
    // no refresher and stays visible with nothing selected.
    connect(selectAll, &QPushButton::clicked, this, [this] { m_actions.selectAll(); });
    connect(remove, &QPushButton::clicked, this, [this] { m_actions.deleteSelected(); });
    connect(duplicate, &QPushButton::clicked, this, [this] { m_actions.duplicateSelected(); });
    // A hidden button's shortcut does not fire, so the two go together with the buttons.
    m_refreshers.push_back([this, remove, duplicate] {
        const bool hasSelection = !m_state.selectedObjects.get().empty();
        remove->setVisible(hasSelection);
        duplicate->setVisible(hasSelection);
    });
    for (QPushButton* button : {selectAll, remove, duplicate})
        row->addWidget(button);
    return group;
}

} // namespace tessaroy::views
