/*
 * Builds a card with one row for each stage object and carries out what a row's click and buttons
 * ask for. Changes take two paths: a change of the object list or a toggled flag asks for a
 * rebuild, which makes new rows, while a change of the selection runs followSelection(), which
 * reaches the standing rows through m_rows. A rebuild also makes a new scroll area, so the scroll
 * position is kept in m_rowsScrolled and put back by keepScrolledPlace(). Rows and buttons refer
 * to their objects weakly.
 */
#include "Views/VirtualProduction/ObjectListPanel.h"

#include "Views/VirtualProduction/ObjectListRow.h"
#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/RoundedCard.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Platform/Log/Console.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

namespace {

const char* objectListSymbol(studio::StudioTool type)
{
    using studio::StudioTool;
    // There is no default case, so a compiler that checks enum switches can point out a tool added
    // later; until it has a case, it gets the symbol after the switch.
    switch (type) {
    case StudioTool::select:
        return "cursorarrow";
    case StudioTool::ledWall:
        return "tv";
    case StudioTool::camera:
        return "video";
    case StudioTool::setPiece:
        return "cube.box";
    case StudioTool::light:
        return "lightbulb";
    case StudioTool::staging:
        break;
    }
    return "rectangle.stack";
}

QToolButton* objectListButton(const char* symbol, const QString& help, const QColor& color, const QString& objectName)
{
    constexpr QSize symbolSize(12, 12);
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(platform::SymbolIcon::tinted(symbol, symbolSize, color, button->devicePixelRatioF()));
    // An icon cannot be asked which symbol it was made from, so the name is kept as a property for
    // whoever needs to read it from the button.
    button->setProperty("symbolName", QString::fromLatin1(symbol));
    button->setIconSize(symbolSize);
    button->setFixedSize(16, 16);
    button->setToolTip(help);
    // The button has no text, so assistive technology needs the help text as its name.
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

} // namespace

ObjectListPanel::ObjectListPanel(
    studio::VirtualStudioManager& stage, platform::Published<std::set<QUuid>>& selectedObjects, QWidget* parent)
    : RebuildingPanel(parent)
    , m_stage(stage)
    , m_selectedObjects(selectedObjects)
{
    setObjectName(QStringLiteral("objectListPanel"));
    // A change of the list itself can add, remove or reorder rows, so it takes a rebuild; a change
    // of the selection below only restyles the rows that stand.
    subscriptions() += stage.studioObjects.didChange.connect(this, [this](const auto&) { requestRebuild(); });
    subscriptions() += selectedObjects.didChange.connect(this, [this](const auto&) { followSelection(); });
    rebuild();
}

void ObjectListPanel::build(QVBoxLayout& column)
{
    auto* card = new RoundedCard(8);
    column.addWidget(card);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->addWidget(symbolLabel("list.bullet.rectangle", ScreenColors::white));
    auto* title = new QLabel(tr("Scene Objects"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: 600;"));
    headerRow->addWidget(title);
    headerRow->addStretch();
    QLabel* count = badge(QString::number(m_stage.studioObjects->size()),
        TahoeDesign::withOpacity(ScreenColors::white, 0.7),
        TahoeDesign::withOpacity(ScreenColors::white, 0.1), 4, platform::font(platform::FontRole::caption));
    count->setObjectName(QStringLiteral("sceneObjectCount"));
    // The badge shows a bare number; the accessible name adds the noun, with %n choosing the
    // plural form.
    count->setAccessibleName(tr("%n object(s)", nullptr, static_cast<int>(m_stage.studioObjects->size())));
    headerRow->addWidget(count);
    card->addPart(header, TahoeDesign::withOpacity(Qt::black, 0.8));
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    card->addPart(divider, TahoeDesign::withOpacity(Qt::white, 0.2));
    // The rows are a part of their own below the header and divider, so only they scroll.
    card->addPart(rowsArea(), TahoeDesign::withOpacity(Qt::black, 0.4));
}

QScrollArea* ObjectListPanel::rowsArea()
{
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("objectListRows"));
    // The map must hold just the rows made in this pass. Entries of the previous build would
    // otherwise stay behind for objects that have left the stage.
    m_rows.clear();
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 4, 0, 4);
    rowColumn->setSpacing(1);
    for (const auto& object : m_stage.studioObjects.get())
        rowColumn->addWidget(row(object));
    // With few objects the spare height goes below the rows instead of spreading them apart.
    rowColumn->addStretch();
    QScrollArea* scroll = rowsScroll(rows, "objectListScroll", tr("Scene object list"), maximumRowsHeight);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    keepScrolledPlace(*scroll);
    // Set after keepScrolledPlace(), so value changes made while the place is first restored are
    // not taken for the operator's.
    m_rowsArea = scroll;
    return scroll;
}

void ObjectListPanel::keepScrolledPlace(QScrollArea& scroll)
{
    // Every change builds the list anew; the operator's place in a long list stays. The new list
    // may be laid out over several turns, so its place is set again until the list is long
    // enough or the operator scrolls it.
    QScrollBar* bar = scroll.verticalScrollBar();
    // A copy for this list: m_rowsScrolled may change later, while the restoring still aims at the
    // place held when the list was built.
    const int wanted = m_rowsScrolled;
    // Shared by the lambdas below, since each must be able to end the restoring. The handle also
    // serves as the flag for it: it tests true while the connection stands and false once it is
    // cut or was not made.
    auto restoring = std::make_shared<QMetaObject::Connection>();
    const auto restore = [bar, wanted, restoring](int, int maximum) {
        // The bar clamps the value to its range. With 300 wanted and a maximum of 120 it stops at
        // 120 and waits; when the range grows to 400 it reaches 300 and the connection is cut.
        bar->setValue(wanted);
        if (maximum >= wanted)
            disconnect(*restoring);
    };
    if (wanted > 0) {
        *restoring = connect(bar, &QScrollBar::rangeChanged, bar, restore);
        // The range may already be long enough, in which case no further rangeChanged would come
        // to trigger the restoring.
        restore(bar->minimum(), bar->maximum());
    }
    // Sent for the operator's own scrolling but not for setValue(), and before the new value is
    // applied, so the restoring has ended by the time that value is recorded below.
    connect(bar, &QScrollBar::actionTriggered, bar, [restoring] { disconnect(*restoring); });
    connect(bar, &QScrollBar::valueChanged, this, [this, area = &scroll, restoring](int value) {
        // Records only from the current area and only once restoring is over; a clamped value such
        // as the 120 above would otherwise replace the place still being sought.
        if (m_rowsArea == area && !*restoring)
            m_rowsScrolled = value;
    });
}

QWidget* ObjectListPanel::row(const std::shared_ptr<studio::StudioObject>& object)
{
    // A strong pointer held by the row's callbacks would keep a deleted object alive for as long
    // as its widgets exist.
    const std::weak_ptr<studio::StudioObject> weak = object;
    // Wraps an action for a button: the lock holds the object for the whole call, and if the
    // object is gone the click does nothing.
    const auto onObject = [weak](auto act) {
        return [weak, act] {
            if (const auto alive = weak.lock())
                act(alive);
        };
    };
    // Taken from the shared selection, as in followSelection(), and not from the object's own
    // flag.
    const bool isSelected = m_selectedObjects->contains(object->id);
    const QColor kind = colorForObjectType(object->type);
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("objectRowButtons"));
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(4);
    auto* row = new ObjectListRow(
        kind, isSelected,
        [this, weak] {
            if (const auto chosen = weak.lock())
                selectObject(*chosen);
        },
        buttons);
    row->setAccessibleName(object->name.get());
    // Lets followSelection() find the row by object id; the pointer held there turns null when the
    // row is destroyed.
    m_rows[object->id] = row;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    layout->addWidget(symbolLabel(objectListSymbol(object->type), kind, 14, 20));
    auto* name = new QLabel(object->name.get());
    name->setStyleSheet(QStringLiteral("color: white; font-size: 13px; font-weight: 500; background: transparent;"));
    layout->addWidget(name, 1);
    const bool visible = object->isVisible;
    const bool locked = object->isLocked;
    QToolButton* visibility = objectListButton(visible ? "eye" : "eye.slash", visible ? tr("Hide object") : tr("Show object"),
        visible ? ScreenColors::green : ScreenColors::red, QStringLiteral("objectVisibilityButton"));
    QToolButton* lock = objectListButton(locked ? "lock.fill" : "lock.open", locked ? tr("Unlock object") : tr("Lock object"),
        locked ? ScreenColors::orange : ScreenColors::gray, QStringLiteral("objectLockButton"));
    QToolButton* remove = objectListButton("trash", tr("Delete object"), ScreenColors::red, QStringLiteral("objectDeleteButton"));
    connect(visibility, &QToolButton::clicked, this, onObject([this](const auto& chosen) { toggleVisibility(*chosen); }));
    connect(lock, &QToolButton::clicked, this, onObject([this](const auto& chosen) { toggleLock(*chosen); }));
    connect(remove, &QToolButton::clicked, this, onObject([this](const auto& chosen) { deleteObject(chosen); }));
    for (QToolButton* button : {visibility, lock, remove})
        buttonRow->addWidget(button);
    layout->addWidget(buttons);
    return row;
}

// Clears the flag on every object before setting it on this one, then replaces the shared set with
// this single id. Flags and set are separate records of the selection, so both have to be written;
// the change of the set is what restyles the rows.
void ObjectListPanel::selectObject(studio::StudioObject& object)
{
    for (const auto& each : m_stage.studioObjects.get())
        each->setSelected(false);
    object.setSelected(true);
    m_selectedObjects = std::set<QUuid> {object.id};
    platform::console(QStringLiteral("✅ Selected object from list: ") + object.name.get());
}

void ObjectListPanel::followSelection()
{
    for (const auto& [id, row] : m_rows)
        if (row)
            row->setSelected(m_selectedObjects->contains(id));
}

void ObjectListPanel::toggleVisibility(studio::StudioObject& object)
{
    object.isVisible = !object.isVisible.get();
    object.updateNodeTransform();
    platform::console(QStringLiteral("👁️ Toggled visibility for %1: %2").arg(object.name.get(), object.isVisible ? u"true" : u"false"));
    // The panel listens to the object list and the selection, not to the flags of single objects,
    // so the new icon and tooltip have to be asked for here. toggleLock() does the same.
    requestRebuild();
}

void ObjectListPanel::toggleLock(studio::StudioObject& object)
{
    object.isLocked = !object.isLocked.get();
    platform::console(QStringLiteral("🔒 Toggled lock for %1: %2").arg(object.name.get(), object.isLocked ? u"true" : u"false"));
    requestRebuild();
}

void ObjectListPanel::deleteObject(const std::shared_ptr<studio::StudioObject>& object)
{
    // Copied before the deletion for the console line at the end.
    const QString name = object->name;
    // An empty result counts as nothing deleted: the method leaves before the selection is edited
    // or a deletion is reported.
    if (m_stage.deleteUnlockedObjects({object}, &m_selectedObjects).empty())
        return;
    // Edited as a copy and assigned back as one value; erasing an id that is not in the set has no
    // effect.
    std::set<QUuid> ids = m_selectedObjects.get();
    ids.erase(object->id);
    m_selectedObjects = std::move(ids);
    platform::console(QStringLiteral("🗑️ Deleted object: ") + name);
}

} // namespace tessaroy::views
