/*
 * Shows one shared effect as a row whose header reflects the effect and whose parameter section
 * exists only while expanded. Edits to the enabled state go straight to the effect, and its
 * `changed` signal brings the row up to date through `showValues`. Moves, removal and duplication
 * are left to the callbacks in `actions_`, which `setPosition` replaces as a set. `buildSection`
 * is the one place where the parameter section is created or dismissed.
 */
#include "Views/Effects/EffectListItemView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Controls/IconButton.h"
#include "Views/Effects/EffectParameterSection.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// A symbol of the row as tall as `role`'s text, in one colour.
QIcon rowSymbol(std::string_view symbolName, platform::FontRole role, const QColor& colour, qreal pixelRatio)
{
    // The side is the font's line height, so the square symbol scales with the text beside it.
    const int side = QFontMetrics(platform::font(role)).height();
    return QIcon(platform::SymbolIcon::tinted(symbolName, QSize(side, side), colour, pixelRatio));
}

QColor rowSecondaryColour(const QWidget& widget)
{
    return widget.palette().color(QPalette::PlaceholderText);
}

} // namespace

EffectListItemView::EffectListItemView(effects::SharedBaseVideoEffect effect, EffectOutputType outputType,
    platform::ScreenColorSampler& colorSampler, QWidget* parent)
    : QWidget(parent)
    , effect_(std::move(effect))
    , outputType_(outputType)
    , colorSampler_(colorSampler)
    , header_(new QWidget)
    , badge_(HubLabel::make({}, platform::FontRole::caption2, HubLabel::Colour::primary, QFont::Bold))
    , icon_(new QLabel)
    , name_(HubLabel::make({}, platform::FontRole::caption, HubLabel::Colour::primary, QFont::Medium))
    , moveUp_(IconButton::make("chevron.up", tr("Move Up"), "effectMoveUp"))
    , moveDown_(IconButton::make("chevron.down", tr("Move Down"), "effectMoveDown"))
    , expand_(IconButton::make("chevron.right", tr("Expand"), "effectExpand"))
    , enabled_(new QCheckBox)
    , menu_(new QMenu(this))
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("effectRow"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    header_->setObjectName(QStringLiteral("effectRowHeader"));
    header_->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    badge_->setObjectName(QStringLiteral("effectPosition"));
    // A fixed 20 by 20 square with the 10 pixel radius set below makes the badge a circle.
    badge_->setFixedSize(20, 20);
    badge_->setAlignment(Qt::AlignCenter);
    // The bus doesn't change during the row's life, so the badge is coloured once here; only its
    // number is set later.
    const QColor badgeFill = effectOutputColor(outputType_);
    badge_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; }")
                              .arg(TahoeDesign::textOn(badgeFill).name(), badgeFill.name()));
    row->addWidget(badge_);
    icon_->setObjectName(QStringLiteral("effectIcon"));
    icon_->setFixedWidth(16);
    row->addWidget(icon_);
    name_->setObjectName(QStringLiteral("effectName"));
    name_->setWordWrap(true);
    row->addWidget(name_, 1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(4);
    // The callback is looked up at the click, so the button uses the set given by the latest
    // `setPosition`. An empty one makes the click do nothing.
    connect(moveUp_, &QToolButton::clicked, this, [this] {
        if (actions_.onMoveUp)
            actions_.onMoveUp();
    });
    connect(moveDown_, &QToolButton::clicked, this, [this] {
        if (actions_.onMoveDown)
            actions_.onMoveDown();
    });
    connect(expand_, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
    enabled_->setObjectName(QStringLiteral("effectEnabled"));
    enabled_->setAccessibleName(tr("Enabled"));
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) { effect_->isEnabled = on; });
    QToolButton* remove = IconButton::make("xmark.circle.fill", tr("Remove"), "effectRemove");
    remove->setIcon(rowSymbol("xmark.circle.fill", platform::FontRole::caption,
        TahoeDesign::SystemColors::red, devicePixelRatioF()));
    // The arrows get the muted colour at caption size in place of the icons they were made with.
    // The expand arrow starts as "chevron.right" because a new row is collapsed.
    for (auto [button, symbolName] : {std::pair {moveUp_, "chevron.up"},
             std::pair {moveDown_, "chevron.down"}, std::pair {expand_, "chevron.right"}})
        button->setIcon(rowSymbol(
            symbolName, platform::FontRole::caption2, rowSecondaryColour(*this), devicePixelRatioF()));
    connect(remove, &QToolButton::clicked, this, [this] {
        if (actions_.onRemove)
            actions_.onRemove();
    });
    // The casts give the list a single element type; the mixed pointer types would not deduce one.
    for (QWidget* control : {static_cast<QWidget*>(moveUp_), static_cast<QWidget*>(moveDown_),
             static_cast<QWidget*>(expand_), static_cast<QWidget*>(enabled_), static_cast<QWidget*>(remove)})
        controls->addWidget(control);
    row->addLayout(controls);
    column_->addWidget(header_);

    subscriptions_ += effect_->changed.connect(this, [this] { showValues(); });
    // Fills the row for the first time: badge "1", and both arrows hidden because no actions are
    // set yet. It has to come after all the widgets exist, since it ends in `showValues`.
    setPosition(0, 1, {});
}

void EffectListItemView::setPosition(int index, int totalCount, Actions actions)
{
    Q_UNUSED(totalCount);
    index_ = index;
    actions_ = std::move(actions);
    // Positions count from 0 and the badge from 1, so index 2 shows "3".
    badge_->setText(QString::number(index + 1));
    // A missing move callback marks the end of the list, so the arrow is hidden rather than
    // disabled.
    moveUp_->setVisible(bool(actions_.onMoveUp));
    moveDown_->setVisible(bool(actions_.onMoveDown));
    showValues();
}

void EffectListItemView::setExpanded(bool expanded)
{
    expanded_ = expanded;
    expand_->setIcon(rowSymbol(expanded_ ? "chevron.down" : "chevron.right", platform::FontRole::caption2,
        rowSecondaryColour(*this), devicePixelRatioF()));
    // The old section is dismissed and, when expanding, a new one is made, so calling this with
    // the current state also rebuilds the section.
    buildSection(true);
}

QMenu* EffectListItemView::contextMenu()
{
    // Filled anew on each call because the moves on offer depend on the present actions: the first
    // row gets no "Move Up" and the last no "Move Down".
    menu_->clear();
    menu_->addAction(tr("Duplicate"), this, [this] {
        if (actions_.onDuplicate)
            actions_.onDuplicate();
    });
    if (actions_.onMoveUp)
        menu_->addAction(tr("Move Up"), this, [this] { actions_.onMoveUp(); });
    if (actions_.onMoveDown)
        menu_->addAction(tr("Move Down"), this, [this] { actions_.onMoveDown(); });
    menu_->addSeparator();
    menu_->addAction(tr("Remove"), this, [this] {
        if (actions_.onRemove)
            actions_.onRemove();
    });
    return menu_;
}

void EffectListItemView::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenu()->popup(event->globalPos());
}

void EffectListItemView::showValues()
{
    const QColor tint = effects::categoryColor(effect_->category);
    // The effect announces every parameter change: the symbol is drawn again only when it changes.
    if (const auto shown = std::pair(effect_->icon.get(), tint); shown != shownIcon_) {
        // Starts as a null string with an invalid colour, so the first call with a valid tint
        // draws the symbol.
        shownIcon_ = shown;
        const int side = QFontMetrics(platform::font(platform::FontRole::caption)).height();
        icon_->setPixmap(platform::SymbolIcon::tinted(
            effect_->icon->toStdString(), QSize(side, side), tint, devicePixelRatioF()));
    }
    name_->setText(effect_->name);
    const bool on = effect_->isEnabled;
    {
        // This runs while the effect is announcing a change. Without the blocker, `setChecked`
        // would emit `toggled` and write the state back into the effect.
        const QSignalBlocker blocker(enabled_);
        enabled_->setChecked(on);
    }
    // The header is dimmed for a disabled effect: the fill falls from 0.1 to 0.05 opacity and the
    // border, in the category colour, from 0.3 to 0.1.
    header_->setStyleSheet(
        QStringLiteral("#effectRowHeader { background: %1; border: 1px solid %2; border-radius: 6px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, on ? 0.1 : 0.05)
                     .name(QColor::HexArgb),
                TahoeDesign::withOpacity(tint, on ? 0.3 : 0.1).name(QColor::HexArgb)));
    // An effect whose parameters come or go gains or loses its section.
    if (expanded_ && (section_ == nullptr) != effect_->parameters->isEmpty())
        buildSection(false);
}

// Called with animation when the user expands or collapses, and without it from `showValues` when
// an expanded row's parameters appear or vanish. There, no section with parameters present
// compares true against false and builds one; a section with no parameters left compares false
// against true and drops it; in the matching cases an existing section is left alone.
void EffectListItemView::buildSection(bool animated)
{
    // The member is cleared before `leave` runs, so from here on the row no longer refers to the
    // departing section.
    if (EffectParameterSection* leaving = std::exchange(section_, nullptr))
        leaving->leave(animated);
    // A collapsed row or an effect without parameters ends with `section_` null, the state
    // `showValues` tests for.
    if (!expanded_ || effect_->parameters->isEmpty())
        return;
    // The section works on the same shared effect as the row, so its edits reach the row through
    // `changed`.
    section_ = new EffectParameterSection(effect_, colorSampler_);
    section_->setContentsMargins(12, 0, 12, 8);
    // The section joins the column below the header before it enters, so it already has its place
    // in the row.
    column_->addWidget(section_);
    section_->enter(animated);
}

} // namespace tessaroy::views
